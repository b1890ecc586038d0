#include "timer/main/startup.h"

#include "support/appinfo.h"
#include "support/clog.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/main/favourites.h"
#include "timer/main/frmmain.h"
#include "timer/main/instanceguard.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

bool isOn(const char *section, const char *key) {
    return ReadINI(SettingsFile(), QString::fromLatin1(section), QString::fromLatin1(key)).trimmed() ==
           QLatin1String("1");
}

// The switches the finish actions follow.
void readFinishOptions() {
    modTimer::FinishOptions &o = modTimer::Options();
    o.repeatSound =
        !ReadINI(SettingsFile(), QStringLiteral("sound"), QStringLiteral("RepeatSound")).isEmpty();
    o.launchMinimized = isOn("general", "LaunchMinimized");
    o.flashTimers = isOn("general", "FlashTimers");
    o.closeFinishedTimers = isOn("general", "CloseFinishedTimers");
    o.hideNotClosed = isOn("general", "HideNotClosed");
}

// The main window is made when it is first needed: at once on a normal start, after a start from
// the command line when that timer finishes or a timer window closes.
QPointer<frmMain> &mainWindow() {
    static QPointer<frmMain> window;
    return window;
}

frmMain *ensureMainWindow() {
    if (!mainWindow()) {
        mainWindow() = new frmMain;
        InitDiary(SettingsFile());
        LoadSecondCsvFile();
        readFinishOptions();
    }
    return mainWindow();
}

void bringMainWindowForward() {
    frmMain *window = ensureMainWindow();
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void startTimerNamed(const QString &argumentText) {
    QString path = TimerFilePath(argumentText);
    StartTimerFile(path);
}

} // namespace

void PrepareTimerSettings() {
    SetSettingsFile(AppInfo::inProgramFolder(QStringLiteral("timer.ini")));

    QString logFile = AppInfo::inProgramFolder(QStringLiteral("timer.log"));
    QString errorFile = AppInfo::inProgramFolder(QStringLiteral("timer_err.log"));
    QString tempFile;
    Log::shared().init(logFile, errorFile, tempFile, true, 1);

    EnsureSettingsFile(SettingsFile());
}

int RunTimerProgram(const QStringList &arguments) {
    const QString argumentText = arguments.join(QLatin1Char(' '));

    // One program per program folder: a second one hands its timer name over and ends.
    InstanceGuard guard;
    if (!guard.becomePrimary())
        return guard.sendToPrimary(argumentText, 5000) ? 0 : 1;
    QObject::connect(&guard, &InstanceGuard::received, &guard, [](const QString &text) {
        if (text.trimmed().isEmpty())
            bringMainWindowForward();
        else
            startTimerNamed(text);
    });

    PrepareTimerSettings();
    SetCsvFile(ReadCsvFileSetting());
    if (!QFileInfo(FavouritesFolder()).isDir())
        CreateDefaultFavourites();
    readFinishOptions();
    modTimer::SetShowMainWindow([] { ensureMainWindow()->show(); });
    // After a start from the command line, the first rebuild of the Window menu (a timer window
    // closing) is when the main window comes.
    TimerCollection::SetCollectionHooks({[](const QList<TimerCollection::TimerMenuEntry> &entries) {
                                             const bool isNew = !mainWindow();
                                             frmMain *window = ensureMainWindow();
                                             window->showTimerList(entries);
                                             if (isNew)
                                                 window->show();
                                         },
                                         &frmTimerStatus::ShowReportIfOpen});

    if (!argumentText.isEmpty()) {
        QString path = TimerFilePath(argumentText);
        WriteLog(QStringLiteral("STARTING TIMER FROM COMMAND LINE = ") + path, 0);
        if (!StartTimerFile(path))
            return 0;
    } else {
        ensureMainWindow()->show();
    }
    const int code = QApplication::exec();
    delete mainWindow();
    return code;
}
