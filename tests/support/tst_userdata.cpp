#include "fakes.h"

#include "support/appinfo.h"
#include "support/modlog.h"
#include "support/prompter.h"
#include "support/userdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The per-user folder a program writes to when its own folder cannot be written, and the log
// following it there.
class tst_UserData : public QObject {
    Q_OBJECT
private slots:
    void perUserFolder_data();
    void perUserFolder();
    void writableFolder();
    void logFollowsTheFolder();
    void dataFolderRule();
    void nothingCanBeSaved();
    void installedProgramFolder_data();
    void installedProgramFolder();
    void installedFolderIsNeverTheDataFolder();
};

void tst_UserData::perUserFolder_data() {
    QTest::addColumn<QByteArray>("xdg"); // "-": unset
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("set") << QByteArray("/data/me/") << "/data/me/kestrix";
    QTest::newRow("unset") << QByteArray("-") << home + "/.local/share/kestrix";
    QTest::newRow("empty") << QByteArray("") << home + "/.local/share/kestrix";
    QTest::newRow("relative is ignored") << QByteArray("rel/dir") << home + "/.local/share/kestrix";
}

void tst_UserData::perUserFolder() {
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    if (xdg == "-")
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
    const QString got = PerUserDataFolder();
    if (had)
        qputenv("XDG_DATA_HOME", old);
    else
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(got, expected);
}

void tst_UserData::writableFolder() {
    FakePlatform platform;
    const QDir base(platform.folder());
    QVERIFY(writeAll(base.filePath(QStringLiteral("file")), "x"));
    const QString stuck = base.filePath(QStringLiteral("file/prog")); // a path under a regular file
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("xdg")).toUtf8());
    QCOMPARE(WritableFolderFor(platform.folder()), platform.folder());
    QVERIFY(!QFile::exists(base.filePath(QStringLiteral("xdg"))));
    QCOMPARE(WritableFolderFor(stuck), base.filePath(QStringLiteral("xdg/kestrix")));
    QVERIFY(QFileInfo(base.filePath(QStringLiteral("xdg/kestrix"))).isDir());
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("file/xdg")).toUtf8());
    QCOMPARE(WritableFolderFor(stuck), QString());
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(base.entryList(QDir::Files | QDir::Hidden), QStringList{"file"}); // no probe left behind
}

void tst_UserData::logFollowsTheFolder() {
    FakePlatform platform;
    AppInfo::setProgramName(QStringLiteral("norvane"));
    Log::setLevelInForce(0);
    const QDir base(platform.folder());
    QVERIFY(base.mkdir(QStringLiteral("own")));
    Log::setFolder(base.filePath(QStringLiteral("own")));
    WriteLog(QStringLiteral("moved"), 0);
    QVERIFY(readAll(base.filePath(QStringLiteral("own/norvane.log"))).contains(",moved\r\n"));
    QVERIFY(!QFile::exists(platform.path(QStringLiteral("norvane.log"))));
    Log::setFolder(QString());
    WriteLog(QStringLiteral("home again"), 0);
    QVERIFY(readAll(platform.path(QStringLiteral("norvane.log"))).contains(",home again\r\n"));
}

// Written files follow the data folder; shipped files stay in the program folder.
void tst_UserData::dataFolderRule() {
    FakePlatform platform;
    const QDir base(platform.folder());
    const QString own = base.filePath(QStringLiteral("xdg/kestrix"));
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("xdg")).toUtf8());

    QCOMPARE(AppInfo::dataFolder(), platform.folder());
    QVERIFY(!AppInfo::usesPerUserFolder());
    QVERIFY(!QFile::exists(own)); // not made while the program folder serves

    QVERIFY(writeAll(base.filePath(QStringLiteral("file")), "x"));
    const QString stuck = base.filePath(QStringLiteral("file/prog"));
    AppInfo::setProgramFolder(stuck);
    QCOMPARE(AppInfo::dataFolder(), own);
    QVERIFY(AppInfo::usesPerUserFolder());
    QVERIFY(QFileInfo(own).isDir());
    QCOMPARE(AppInfo::inDataFolder(QStringLiteral("timer.ini")), own + QStringLiteral("/timer.ini"));
    QCOMPARE(AppInfo::inProgramFolder(QStringLiteral("soft.wav")), stuck + QStringLiteral("/soft.wav"));

    // The log goes with it unless told otherwise.
    AppInfo::setProgramName(QStringLiteral("timer"));
    Log::setLevelInForce(0);
    WriteLog(QStringLiteral("installed"), 0);
    QVERIFY(readAll(own + QStringLiteral("/timer.log")).contains(",installed\r\n"));

    // Another user folder, then a writable program folder again: the choice follows both.
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("other")).toUtf8());
    QCOMPARE(AppInfo::dataFolder(), base.filePath(QStringLiteral("other/kestrix")));
    AppInfo::setProgramFolder(platform.folder());
    QCOMPARE(AppInfo::dataFolder(), platform.folder());

    // Nowhere to write: the program folder, so writes fail where they always did.
    AppInfo::setProgramFolder(stuck);
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("file/xdg")).toUtf8());
    QCOMPARE(AppInfo::dataFolder(), stuck);
    qunsetenv("XDG_DATA_HOME");
}

// With neither folder writable the program is told once, naming both; otherwise nothing is said.
void tst_UserData::nothingCanBeSaved() {
    FakePlatform platform;
    const QDir base(platform.folder());
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("xdg")).toUtf8());
    QVERIFY(WarnWhenNothingCanBeSaved());
    AppInfo::setProgramFolder(base.filePath(QStringLiteral("file/prog")));
    QVERIFY(WarnWhenNothingCanBeSaved()); // the per-user folder serves
    platform.prompter.drain();
    QVERIFY(platform.prompter.asked.isEmpty());

    QVERIFY(writeAll(base.filePath(QStringLiteral("file")), "x"));
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("file/xdg")).toUtf8());
    QVERIFY(!WarnWhenNothingCanBeSaved());
    platform.prompter.drain();
    QCOMPARE(platform.prompter.asked.size(), 1);
    const Prompter::Box box = platform.prompter.asked.first();
    QCOMPARE(box.icon, Prompter::Icon::Warning);
    QCOMPARE(box.text,
             QStringLiteral("Nothing can be saved: neither the program folder ") +
                 base.filePath("file/prog") + QStringLiteral(" nor the folder ") +
                 base.filePath("file/xdg/kestrix") +
                 QStringLiteral(" can be written.\n\nThe program goes on, but its settings, logs, timer "
                                "files and records are not kept."));
    qunsetenv("XDG_DATA_HOME");
}

// A folder under /opt or /usr is an installed one, also when reached through a link; a built or
// unpacked copy elsewhere is not.
void tst_UserData::installedProgramFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the package's") << "/opt/kestrix" << true;
    QTest::newRow("under /usr") << "/usr/lib/kestrix" << true;
    QTest::newRow("/usr itself") << "/usr" << true;
    QTest::newRow("a name that begins alike") << "/optional/kestrix" << false;
    QTest::newRow("another like it") << "/usrdata/kestrix" << false;
    QTest::newRow("a build") << "/home/me/src/timer/build/bin" << false;
    QTest::newRow("dots that lead into /opt") << "/tmp/../opt/kestrix" << true;
    QTest::newRow("none") << "" << false;
}
void tst_UserData::installedProgramFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, installed);
    QCOMPARE(IsInstalledProgramFolder(folder), installed);
}

// Run as root an installed folder can be written, and it is still not where the user's files go:
// removing the package would leave them behind. A link to it counts as it.
void tst_UserData::installedFolderIsNeverTheDataFolder() {
    QTemporaryDir installed(QStringLiteral("/opt/kestrix-test-XXXXXX"));
    if (!installed.isValid() || !CanWriteInFolder(installed.path()))
        QSKIP("/opt cannot be written here");
    FakePlatform platform;
    const QDir base(platform.folder());
    qputenv("XDG_DATA_HOME", base.filePath(QStringLiteral("xdg")).toUtf8());
    const QString link = base.filePath(QStringLiteral("prog"));
    QVERIFY(QFile::link(installed.path(), link));
    for (const QString &folder : {installed.path(), link}) {
        AppInfo::setProgramFolder(folder);
        QCOMPARE(AppInfo::dataFolder(), base.filePath(QStringLiteral("xdg/kestrix")));
        QVERIFY(AppInfo::usesPerUserFolder());
    }
    qunsetenv("XDG_DATA_HOME");
}

QTEST_GUILESS_MAIN(tst_UserData)
#include "tst_userdata.moc"
