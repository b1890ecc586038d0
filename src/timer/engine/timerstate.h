#pragma once

#include "support/clock.h"
#include "support/storedcolour.h"
#include "support/timerkind.h"

#include <QDateTime>
#include <QString>

// What a timer is: the fields its window shows and the other parts of the program read and change.
// Times are "hh:mm:ss" texts of a time of day (a duration for lblCountExactly), "0" meaning none.
// Colours are 0xBBGGRR numbers as the settings file stores them.

namespace TimerColours {
inline constexpr int kActionOn = 0xC0FFC0;
inline constexpr int kActionOff = 0xC0C0FF;
inline constexpr int kPausedFore = 0x0000FF;
inline constexpr int kPausedBack = 0x404080;
inline constexpr int kCounterFore = int(DesignedColours::kCounter.fore);
inline constexpr int kCounterBack = int(DesignedColours::kCounter.back);
inline constexpr int kFlashFore = 0x0000FF;
inline constexpr int kFlashBack = 0x000000;
} // namespace TimerColours

struct TimerState {
    QString caption = QStringLiteral("Text1");           // RichTextBox1
    QString time = QStringLiteral("00:00:00");           // lblTime: elapsed or remaining
    QString typeCaption = QStringLiteral("STOPWATCH");   // lblType
    QString timerType = QStringLiteral("TimeType");      // lblTimerType: "Stopwatch", "Counter", "Alarm"
    QString start = QStringLiteral("0");                 // lblStart
    QString stop = QStringLiteral("0");                  // lblStop
    QString elapsed = QStringLiteral("0");               // lblElapsed: time of day of the last update
    QString countExactly = QStringLiteral("0");          // lblCountExactly: a counter's duration
    QString category = QStringLiteral("Label2");         // lblCat
    QString runTMR = QStringLiteral("RunTMR");           // lblrunTMR: timer file started at the finish
    QString stateText = QStringLiteral("Time Now  :");   // Label1(1)
    QString stopLabel = QStringLiteral("Will Stop at "); // Label1(2)

    bool logDiary = false; // chkLogDiary
    bool soundOn = false;  // lblSound; soundFile is its tooltip
    QString soundFile;
    bool popupOn = false; // lblPopup
    bool runOn = false;   // lblRun; runProgram is its tag and tooltip
    QString runProgram;
    bool restartOn = false; // lblRestart

    bool countDown = false;            // "Count Down" checked rather than "Count Up"
    bool countDirectionEnabled = true; // both menu items (stopwatches always count up)
    bool running = false;              // Timer1 enabled
    int interval = 100;                // Timer1's interval in ms: 500 while flashing
    bool finished = false;             // the title carries "(FINISHED) "
    bool hidden = false;
    bool captionLocked = false; // RichTextBox1 read-only: a daily alarm
    bool alwaysOnTop = false;
    QString tag = liveTag(); // closedTag() from the moment it closes

    // What the window shows besides the fields.
    bool pushButtonsVisible = true; // framePushButtons: Restart, Start, Stop
    bool remindersVisible = true;   // frameReminders: the finish-action indicators
    bool stopLineVisible = true;    // Label1(2) and lblStop
    bool categoryVisible = false;   // Label1(4) and lblCat

    int displayFore = 0; // lblTime and lblType
    int displayBack = 0;
    int savedFore = 0; // the display's colours when the window opened, for flashing
    int savedBack = 0;

    QString title = QStringLiteral("Timer");

    // The timer file this timer was started from (links resolved; empty when it was begun otherwise),
    // and whether that file lay outside MyTimers: its program then never runs a script through the
    // shell.
    QString sourceFile;
    bool fromElsewhere = false;

    // When the clock last updated this timer, with its date: a stop time passed while the machine
    // slept is noticed on the first tick after.
    QDateTime lastUpdate;

    // Spans are measured on the elapsed clock (Clock::elapsedMs), which no one sets and which goes
    // on through a suspend: the moment the count stood at zero (a timer that goes on from a shown
    // time started that much earlier) and the moment of the last update (the finish, a stopwatch's
    // pause). The times of day shown for them are worked out from these.
    qint64 originMs = 0;
    qint64 lastElapsedMs = 0;
    // A counter's length; an alarm's period when it restarts (0: a whole day). In seconds.
    qint64 spanSeconds = 0;
    // The clock's setting the shown times of day were worked out with: when it moves (a zone,
    // summer time, someone setting the clock), they are worked out again.
    ClockSetting shownWith;

    // After a restart, only a stop time reached after this moment finishes the timer: a span of a
    // whole day does not finish again on the next tick.
    QDateTime armedAt;

    // Counts the clock updates, so the window can tell a tick that changed nothing.
    quint64 updates = 0;

    // The facts the rest of the program asks about a timer, each answered here only.
    // Its kind, from the kind word it shows.
    TimerKind kind() const;
    // Finished and not restarted since: the title then begins with "(FINISHED) ".
    bool isFinished() const { return finished; }
    // Open and not closing: a window that has begun to close is no longer counted, listed or asked.
    bool isLive() const { return tag == liveTag(); }
    static QString liveTag() { return QStringLiteral("frmTimer"); }
    static QString closedTag() { return QStringLiteral("FINISHED TIMER"); }
};
