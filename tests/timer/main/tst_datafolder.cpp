#include "fakes.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "timer/main/favourites.h"
#include "timer/main/programvalues.h"
#include "timer/main/startup.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QtTest>

// A first start whose program folder cannot be written (an installed package): everything the
// start writes lands in the per-user folder, and the defaults name files there.
class tst_DataFolder : public QObject {
    Q_OBJECT
private slots:
    void firstStartInThePerUserFolder();
};

void tst_DataFolder::firstStartInThePerUserFolder() {
    FakePlatform platform;
    const QDir base(platform.folder());
    // Root writes anywhere on a disk, so a path that cannot be a folder stands in for a read-only one.
    QVERIFY(writeAll(base.filePath(QStringLiteral("plain")), "x"));
    const QString program = base.filePath(QStringLiteral("plain/prog"));
    AppInfo::setProgramFolder(program);
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("xdg")).toUtf8());
    const QString own = base.filePath(QStringLiteral("xdg/kestrix"));

    PrepareTimerSettings();
    ReadStartValues();
    if (!QFileInfo(FavouritesFolder()).isDir())
        CreateDefaultFavourites();

    QCOMPARE(SettingsFile(), own + QStringLiteral("/timer.ini"));
    QVERIFY(QFileInfo(own + QStringLiteral("/timer.ini")).isFile());
    QVERIFY(QFileInfo(own + QStringLiteral("/timer.log")).isFile());
    QVERIFY(QFileInfo(own + QStringLiteral("/cat.txt")).isFile());
    QVERIFY(QFileInfo(own + QStringLiteral("/favorite.txt")).isFile());
    QCOMPARE(FavouritesFolder(), own + QStringLiteral("/MyTimers"));
    QVERIFY(
        QDir(own + QStringLiteral("/MyTimers")).entryList({QStringLiteral("*.TMR")}, QDir::Files).size() >=
        2);

    const QString ini = own + QStringLiteral("/timer.ini");
    QCOMPARE(ReadINI(ini, QStringLiteral("logging"), QStringLiteral("csvfile")),
             own + QStringLiteral("/timerlog.csv"));
    QCOMPARE(ReadINI(ini, QStringLiteral("diary"), QStringLiteral("dataPath")), own + QStringLiteral("/"));
    QCOMPARE(ReadINI(ini, QStringLiteral("diary"), QStringLiteral("categoryList")),
             own + QStringLiteral("/cat.txt"));
    QCOMPARE(ReadINI(ini, QStringLiteral("general"), QStringLiteral("FavoriteFile")),
             own + QStringLiteral("/favorite.txt"));
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(tst_DataFolder)
#include "tst_datafolder.moc"
