#include "timer/main/favourites.h"

#include "support/appinfo.h"
#include "support/cfileio.h"
#include "support/clspath.h"

#include <QStringList>

namespace {

void appendLines(const QString &path, const QStringList &lines) {
    cFileIO file;
    file.init(ResolvePath(path));
    if (file.openFile(QStringLiteral("APPEND"))) {
        for (const QString &line : lines)
            file.printLine(line);
        file.closeFile();
    }
}

} // namespace

QString FavouritesFolder() {
    return AppInfo::inProgramFolder(QStringLiteral("MyTimers"));
}

void CreateDefaultFavourites() {
    clsPath folder;
    QString path = FavouritesFolder();
    folder.initFull(path, true);
    appendLines(FavouritesFolder() + QStringLiteral("/Time a Phone Call (Stopwatch).tmr"),
                {QStringLiteral("Title=Time a Phone Call (Stopwatch)"), QStringLiteral("Start=22:44:21"),
                 QStringLiteral("Stop=0"), QStringLiteral("Category=Sales"), QStringLiteral("logDiary=1"),
                 QStringLiteral("CURRENT=22:44:21"), QStringLiteral("Running=1"), QStringLiteral("Popup=0"),
                 QStringLiteral("Restart=0"), QStringLiteral("RunEXE="), QStringLiteral("RunWAV="),
                 QStringLiteral("Sound=1"), QStringLiteral("Time=00:00:00"),
                 QStringLiteral("TimerType=Stopwatch"), QStringLiteral("Type=Stopwatch"),
                 QStringLiteral("countDown=0")});
    appendLines(FavouritesFolder() + QStringLiteral("/15 Minute Coffee Break.tmr"),
                {QStringLiteral("Title=15 Minute Coffee Break"), QStringLiteral("Start=22:00:00"),
                 QStringLiteral("Stop=22:15:00"), QStringLiteral("Category=Coffee"),
                 QStringLiteral("logDiary=1"), QStringLiteral("CURRENT="), QStringLiteral("Running=1"),
                 QStringLiteral("Popup=0"), QStringLiteral("Restart=0"), QStringLiteral("RunEXE="),
                 QStringLiteral("RunWAV="), QStringLiteral("Sound=1"), QStringLiteral("Time=00:00:00"),
                 QStringLiteral("TimerType=Counter"), QStringLiteral("Type=Timer - 00:15:00"),
                 QStringLiteral("countDown=0")});
}

void LoadFavMenu(QMenu *favourites) {
    Q_UNUSED(favourites);
}
