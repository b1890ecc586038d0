#pragma once

#include "support/clock.h"
#include "timer/engine/timerstate.h"

#include <QDateTime>
#include <QString>

// The timer's arithmetic and transitions, on its state alone: no window, no clock, no sound. The
// window calls these with a reading of the Clock and shows what changed.
//
// Stopwatches and counters measure on the elapsed clock: what they show, when a counter finishes
// and the span recorded for them do not move when someone sets the wall clock, the zone changes or
// summer time begins or ends. An alarm is due when the local clock's face shows its time: after a
// change of the clock or the zone it goes off at once when the change jumped over its time, and
// waits when the change moved its time further away. The times of day shown ("Started at", a
// counter's "Stop at", the time of a pause) are those of the zone in force, worked out again when
// the zone or the wall clock moves. Times of day wrap around midnight.
namespace TimerLogic {

constexpr int kDay = 86400;
constexpr int kFinishWindowSeconds = 20;

// Seconds of the day of a time text (a text that does not parse counts as 00:00:00 field by field).
int SecondsOfDay(const QString &time);

// The distance forward from `from` to `to`, both times of day, in seconds (0 to 86399).
int Forward(const QString &from, const QString &to);

// "hh:mm:ss" of a time of day.
QString TimeOfDayText(const QDateTime &now);

// Whether the alarm with stop time `stop` finishes at `now`: "0" never does; a stop time reached
// within the last 20 seconds (across midnight too) does, and so does one passed since
// `lastUpdate` when there was one (a machine that slept, a program that stalled, a clock set
// forward or a zone further east). With `armedAt` valid, only a stop time reached after that moment
// counts. All three are read as the clock's face shows them (ClockFace): a time of day that comes
// twice when summer time ends counts once, one skipped when it begins is passed over at once.
bool FinishTest(const QString &stop, const QDateTime &now, const QDateTime &lastUpdate,
                const QDateTime &armedAt = QDateTime());

// The title: "(FINISHED) " while finished, characters 2-5 of the display, a blank, the caption.
QString Title(const TimerState &s);

// Opening the window: the kind word and the display colours of the kind.
void SetUp(TimerState &s, TimerKind kind, int fore, int back);

// One clock update. Returns true when the timer has just finished: the clock is then stopped and
// the caller runs the finish actions. With `testFinish` off the display is updated only.
bool UpdateTimer(TimerState &s, const Moment &now, bool testFinish = true);

// A tick of the window's clock: an update, or the flashing of a finished timer. Returns true when
// the timer has just finished.
bool Tick(TimerState &s, const Moment &now);

// The shown times of day again, when the zone or the wall clock has moved since they were worked
// out (a running timer does this on its own update; a paused or finished one is told).
void FollowClock(TimerState &s, const Moment &now);

// Whether an alarm for the time of day `stop`, begun at `now`, goes off only tomorrow: the time has
// passed today, longer ago than an alarm that goes off at once.
bool AlarmWaitsForTomorrow(const QTime &stop, const QDateTime &now);

// When a running counter or alarm will finish, with its date; invalid for a stopwatch and for a
// timer that is not running.
QDateTime StopMoment(const TimerState &s, const Moment &now);

// Whole seconds counted: from the start to now while running, to the last update otherwise.
qint64 CountedSeconds(const TimerState &s, const Moment &now);

// How often the window's clock needs a tick, in ms. Everything a running timer shows or tests
// changes only as a second of the wall clock begins (Tick passes over the rest of a second), so it
// is ticked once a second, in the first round of each; a finished timer flashes every half second.
int TickInterval(const TimerState &s);

// Start, Stop: the buttons (and menu items) of a stopwatch; Start also starts a reset counter.
// The caller plays "soft.wav" after each.
void Start(TimerState &s, const Moment &now, int stopwatchFore, int stopwatchBack);
void Stop(TimerState &s, const Moment &now);

// The Restart button: a stopwatch goes back to zero (running on, or staying paused); a counter is
// reset (ResetCounter, after the caller's question when finished); an alarm cannot be reset.
enum class RestartOutcome { StopwatchZeroed, ResetCounter, CannotResetAlarm };
RestartOutcome RestartButton(TimerState &s, const Moment &now);

// A counter or alarm starting again with its own span. A span of zero never schedules a stop at
// or before now: it keeps the day-long span instead.
void RestartCounter(TimerState &s, const Moment &now);

// The seconds of the day of the first point after `now` on the grid `stop` + k x `span` (k >= 1;
// a span of zero or less is a day). A finish that came late, even by several spans (a suspended
// machine, a stopped program), is thus followed by the next due one, never by one at or before now.
int NextGridPoint(const QString &stop, int span, const QDateTime &now);

// An alarm starting again with its own span (a whole day when that is zero): it keeps to its grid
// of stop times, the new span running from the grid point at or before now to the one after it, so
// a late finish neither pushes the following ones later nor skips the day.
void RestartAlarm(TimerState &s, const Moment &now);

// A counter starting again for its duration from now, running and no longer finished.
void ResetCounter(TimerState &s, const Moment &now);

// A caption typed into the window (the title follows at once, without the blank).
void SetCaption(TimerState &s, const QString &caption);

// The timer has finished and does not restart.
void MarkFinished(TimerState &s);

// The "Properties" window: its title and its text (CR LF line ends).
QString PropertiesTitle(const TimerState &s, const QString &timeNow);
QString PropertiesText(const TimerState &s);

// The values CreateTimerWindow takes, in its order.
struct CreateArgs {
    // What the window opens as: its kind word and colours. Its times below decide how it counts.
    TimerKind kind = TimerKind::Counter;
    QString caption;
    QString start;
    QString stop = QStringLiteral("0");
    QString duration = QStringLiteral("0");
    bool sound = false;
    bool popup = false;
    bool restart = false;
    bool diary = false;
    QString category;
    bool autostart = false;
    QString program;
    bool hidden = false;
    bool countDown = false;
    bool lockCaption = false;
    QString launchTimer;
    QString saveAs;
    // The file the sound plays; empty: the sound setting's.
    QString soundFile;
    // The timer file it was started from, and whether that lay outside MyTimers.
    QString sourceFile;
    bool fromElsewhere = false;
};

// Steps 2 to 13 of creating a timer, on the state: kind, times, finish actions, caption. The
// window shows the result, presses Start when asked, hides itself and saves itself. The finish
// test is not run here: the caller runs it once everything is in place.
void ApplyCreate(TimerState &s, const CreateArgs &a, const Moment &now, const QString &defaultSound);

} // namespace TimerLogic
