#pragma once

#include <QString>
#include <QStringList>

// Everything the timer program keeps program-wide, in one object. The start routine owns it for
// the life of the program; the rest reach it through Program(), NextTimer(), modTimer::Options()
// and the collection's functions. A test begins each case from a fresh one with Reset().

// The values read at start and when the main window loads (the finish switches are the options
// below, the next timer's run files NextTimerValues).
struct ProgramValues {
    // Read by the start routine, before any window exists.
    QString categoryListFile;
    QString favouritesListFile;
    QString alarmReloadTime = QStringLiteral("00:00:00");
    // Read by the main window's load (off and empty until then).
    QString startupListFile;
    bool loadPrevious = false;
    bool launchStartupList = false;
    bool reloadAlarmsMidnight = false;
    bool loadAlarmsAtStartup = false;
    // The previous-timer files this run has written, for the next save to replace or remove.
    QStringList previousTimerFiles;
};

// What the next timer begun from the panel (or the tray) takes besides the panel's controls: the
// start routine, the Advanced dialog and Begin change it.
struct NextTimerValues {
    QString glbRunEXE;   // program to run when the next timer finishes
    QString glbRunTMR;   // full path of the timer file launched when the next timer finishes
    QString glbCategory; // category of the next timer
    bool clearRunFileOnStart = false;
};

namespace modTimer {
// The switches the finish actions follow, read from the settings when the main window loads and
// replaced when the options are confirmed.
struct FinishOptions {
    bool repeatSound = false;         // "sound", "RepeatSound"
    bool launchMinimized = false;     // "general", "LaunchMinimized"
    bool flashTimers = false;         // "general", "FlashTimers"
    bool closeFinishedTimers = false; // "general", "CloseFinishedTimers"
    bool hideNotClosed = false;       // "general", "HideNotClosed"
    // "general", "DesktopNotification": "1" posts a desktop notification with the caption when a
    // timer finishes, besides its other actions. Off ("0" or missing) by default.
    bool desktopNotification = false;
};
} // namespace modTimer

// What the collection of timer windows keeps about itself.
struct CollectionFlags {
    int timerCount = 0;      // open timer windows, recounted by the main window's tick
    int killing = 0;         // bulk closes in progress
    int killingFinished = 0; // closes of finished timers in progress
    bool alarmsLoaded = false;
};

class TimerProgram {
public:
    ProgramValues program;
    NextTimerValues next;
    modTimer::FinishOptions options;
    CollectionFlags collection;

    // The one in force: the start routine's while it runs, otherwise one kept for the library's own
    // use (tests, benchmarks).
    static TimerProgram &Current();
    // Puts fresh values into the one in force.
    static void Reset();

    // Makes `owned` the one in force while the owner lives.
    class Owner {
    public:
        explicit Owner(TimerProgram &owned);
        ~Owner();
        Owner(const Owner &) = delete;
        Owner &operator=(const Owner &) = delete;

    private:
        TimerProgram *m_previous;
    };
};
