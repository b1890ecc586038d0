#pragma once

#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

// The open timer windows and reminder boxes, in the order they were opened, and what the program
// does with all of them at once. The program keeps no list of timers of its own: the windows are
// the timers. Every walk goes over a snapshot of guarded pointers taken when it starts, newest
// first, because closing one window can close or delete others (its reminder boxes, a window
// watching it) and can open new ones before the walk is over.
namespace TimerCollection {

struct Counts {
    int total = 0;
    int finished = 0;
    int unfinished = 0;
    int hidden = 0;
};

// A live timer: a frmTimer whose tag is still "frmTimer" (a closing window no longer counts).
bool IsLiveTimer(const frmTimer *window);

// Snapshots, newest first.
QList<QPointer<frmTimer>> TimerWindows();
QList<QPointer<frmStickyNote>> ReminderBoxes();

// Counts the live timers and stores the total as modTimer::TimerCount.
Counts CountTimers();

void HideAllTimers();
void UnhideAllTimers();
void RestoreAllTimers();
void MinimiseAllTimers();

void KillAllTimers();
// Finished timers close keeping their reminder boxes.
void KillFinishedTimers();
// Unfinished timers close, daily alarms or not; the daily alarm loader passes false because it
// rebuilds the lists itself once the new alarms are open.
void KillUnfinishedTimers(bool rebuild);
// Unfinished daily alarms (the timers whose caption is locked) close; the user's own timers stay.
// The daily alarm loader passes false for the same reason as above.
void KillUnfinishedDailyAlarms(bool rebuild);
// Timers whose caption can be edited (not daily alarms) close whatever their state, then every
// reminder box.
void KillTimersExceptDailyAlarms();
void KillAllReminders();
void KillAllTimersAndReminders();
// The menu entries that combine kills.
void KillFinishedTimersAndReminders();
void KillAllExceptDailyAlarms();

// Set while finished timers are killed: the closing rule then leaves their reminder boxes open.
// A counter, so a window opened in the middle of the walk cannot clear it for the others.
bool KillingFinished();
class KillingFinishedScope {
public:
    KillingFinishedScope();
    ~KillingFinishedScope();
    KillingFinishedScope(const KillingFinishedScope &) = delete;
    KillingFinishedScope &operator=(const KillingFinishedScope &) = delete;
};

// The daily alarms are loaded. Every bulk kill of timers and an empty Window-menu list clear it.
bool AlarmsLoaded();
void SetAlarmsLoaded(bool loaded);

// The newest live timer whose caption text equals `text` exactly, or null.
frmTimer *FindTimerByText(const QString &text);

// The title without its clock part: what follows the first ":" and the two characters after it;
// the title itself when it has no ":". Callers trim the result.
QString StripClockPrefix(const QString &title);

// "Timer" and the smallest number, from the number of open timers + 1 on, that no open timer
// carries as its caption, so two timers begun without a caption never share one.
QString DefaultCaption();

// One item of the Window menu's timer list.
struct TimerMenuEntry {
    QString caption;
    QPointer<frmTimer> window;
};
// The timer list of the Window menu, newest first; empty when "<no timers running>" shows.
QList<TimerMenuEntry> TimerMenuEntries();

// One line of the Timer Status list for a timer in state `s`.
QString StatusLine(const TimerState &s, bool hidden);
// The lines of every live timer, newest first.
QStringList StatusListLines();
// The captions of the status window's lblInfo and lblhidden.
QString StatusSummary(const Counts &counts);
QString HiddenLabel(const Counts &counts);

// What the status window shows: its list (hidden when there is no timer) and its two labels.
struct StatusReport {
    QStringList lines;
    QList<QPointer<frmTimer>> windows; // the timer of each line

    Counts counts;
    QString summary;
    QString hiddenLabel;
    bool listVisible = false;
};
StatusReport BuildStatusReport();

// The tray tooltip's counts part ("3 timers [ 1 finished]"), and the tooltip of the main window
// sent to the tray by "Hide All".
QString TrayTipText(const Counts &counts);
QString MainToTrayTip(const QString &mainTitle, const Counts &counts);
// Sets the tray tooltip from the counts, only while the icon is shown.
void UpdateTrayTip();

// What the main window and the status window install to show the two lists; until they do, the
// rebuilds only keep the counts, the daily-alarm flag and the tray tooltip right.
struct CollectionHooks {
    // The Window menu's timer list; an empty list shows "<no timers running>".
    std::function<void(const QList<TimerMenuEntry> &)> showTimerMenu;
    // The status window, when it is open.
    std::function<void(const StatusReport &)> showStatusList;
    // The main window's status line, so a timer opening, finishing or closing shows in its count
    // at once rather than with the next second.
    std::function<void()> countsChanged;
};
void SetCollectionHooks(CollectionHooks hooks);

// The zone or the wall clock has moved: every timer window works out the times of day it shows
// again, and the lists follow.
void FollowClock(const Moment &now);

// Rebuilds the Window menu's timer list, then the status list.
void RefreshTimerMenu();
// Rebuilds the status list and its labels, then the tray tooltip.
void FillStatusList();
// The bookkeeping of one timer window that closes: one timer fewer and both lists rebuilt, the
// closing window still listed. The closing rule calls FillStatusList once more after the tag has
// become "FINISHED TIMER".
void TimerWindowClosed();

} // namespace TimerCollection
