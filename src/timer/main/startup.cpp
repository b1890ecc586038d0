#include "timer/main/startup.h"

#include "support/appinfo.h"
#include "support/clog.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/programabort.h"
#include "support/sound.h"
#include "support/userdata.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/traymenu.h"
#include "timer/main/favourites.h"
#include "timer/main/frmmain.h"
#include "timer/main/instanceguard.h"
#include "timer/main/programvalues.h"
#include "timer/main/sessionend.h"
#include "timer/main/startuplists.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// The main window is made when it is first needed: at once on a normal start, after a start from
// the command line when that timer finishes or a timer window closes.
QPointer<frmMain> &mainWindow() {
    static QPointer<frmMain> window;
    return window;
}

frmMain *ensureMainWindow() {
    if (!mainWindow()) {
        mainWindow() = new frmMain;
        mainWindow()->Form_Load();
    }
    return mainWindow();
}

// A second `timer` without a name: the window comes back from the tray (its icon goes) or from
// behind other windows.
void bringMainWindowForward() {
    RestoreFromTray(ensureMainWindow());
}

void startTimerNamed(const QString &argumentText) {
    QString path = CommandLineTimerPath(argumentText);
    StartTimerFile(path);
}

// Logout, shutdown or SIGTERM: what Exit saves is saved, without a question, and the program ends.
void endSession() {
    WriteLog(QStringLiteral("SESSION ENDING - SAVING AND CLOSING"), 1);
    if (mainWindow()) {
        mainWindow()->EndSession();
    } else {
        SaveRunningTimers(ExistingFile::Replace);
        if (modTimer::Options().repeatSound)
            PlaySoundFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("silence.wav"))));
    }
    QCoreApplication::exit(0);
}

} // namespace

void PrepareTimerSettings() {
    SetSettingsFile(AppInfo::inDataFolder(QStringLiteral("timer.ini")));

    QString logFile = AppInfo::inDataFolder(QStringLiteral("timer.log"));
    QString errorFile = AppInfo::inDataFolder(QStringLiteral("timer_err.log"));
    QString tempFile;
    Log::shared().init(logFile, errorFile, tempFile, true, 1);

    EnsureSettingsFile(SettingsFile());
}

int RunTimerProgram(const QStringList &arguments) {
    // The program-wide values live as long as the program runs.
    TimerProgram program;
    const TimerProgram::Owner owner(program);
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
    WarnWhenNothingCanBeSaved();
    ReadStartValues();
    if (!QFileInfo(FavouritesFolder()).isDir())
        CreateDefaultFavourites();
    // Read now, not with the main window: a timer from the command line may finish before it exists.
    ReadMainWindowSwitches();
    modTimer::SetShowMainWindow([] { ShowOutOfTray(ensureMainWindow()); });
    // After a start from the command line, the first rebuild of the Window menu (a timer window
    // closing) is when the main window comes; it is made from the event loop, not inside the close.
    TimerCollection::SetCollectionHooks({[](const QList<TimerCollection::TimerMenuEntry> &entries) {
                                             if (mainWindow()) {
                                                 mainWindow()->showTimerList(entries);
                                                 return;
                                             }
                                             QTimer::singleShot(0, [] { ensureMainWindow(); });
                                         },
                                         &frmTimerStatus::ShowReportIfOpen,
                                         [] {
                                             if (mainWindow())
                                                 mainWindow()->refreshStatusLine();
                                         }});
    SessionEnd sessionEnd(endSession);
    ProgramAbort::setSaveBeforeEnd(endSession);

    if (!argumentText.isEmpty()) {
        QString path = CommandLineTimerPath(argumentText);
        WriteLog(QStringLiteral("STARTING TIMER FROM COMMAND LINE = ") + path, 0);
        if (!StartTimerFile(path) && PendingTimerFileQuestions() == 0)
            return 0;
        // A file from another folder is asked about first; left unstarted with nothing else open,
        // the program ends as if it had started nothing.
        SetTimerFileAnsweredHook([] {
            if (!mainWindow() && PendingTimerFileQuestions() == 0 &&
                TimerCollection::CountTimers().total == 0)
                QCoreApplication::exit(0);
        });
    } else {
        ensureMainWindow();
        if (Settings::readBool(SettingKey::StartMinimized))
            MinimiseToTray(mainWindow(), AppInfo::title());
    }
    const int code = QApplication::exec();
    delete mainWindow();
    return code;
}
