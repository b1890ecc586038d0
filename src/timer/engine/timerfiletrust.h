#pragma once

#include <QString>
#include <QStringList>

class clsTimer;

// Timer files are documents: the desktop opens "*.TMR" files from mail and downloads with `timer`,
// and one can name a program to run. The user's own timers are the files in MyTimers; what a file
// from anywhere else would do besides counting is shown to the user before it starts.
namespace TimerFileTrust {

// How many windows of one timer file may run at once. A file that restarts and starts itself
// would otherwise double its windows with every period.
inline constexpr int kMaxWindowsPerFile = 20;

// Whether `path` is one of the user's own timer files: an entry directly in MyTimers, symbolic
// links resolved (a link in MyTimers to a file elsewhere is elsewhere).
bool IsOwnTimerFile(const QString &path);

// One text per file however it is named (symbolic links resolved), to count its windows by.
QString SameFileKey(const QString &path);

// What a timer file would do besides counting.
struct Actions {
    QString program;   // run at the finish
    QString nextTimer; // started at the finish
    bool hidden = false;
    bool restart = false;
    bool any() const { return !program.isEmpty() || !nextTimer.isEmpty() || hidden || restart; }
};
Actions ActionsOf(const clsTimer &timer);

// The question asked before a file from elsewhere with any of those actions starts. Its buttons
// are Yes (start as it is), No (start without program and next timer, shown) and Cancel.
QString QuestionTitle();
QString QuestionText(const QString &path, const Actions &actions);
QStringList QuestionButtons();

// The timer file a finish starts for a RunTMR value: a name in MyTimers, or a full path whose
// folder is MyTimers (as the timer windows save it). Anything else, a ".." or a folder elsewhere,
// gives an empty text and `why` says so.
QString ChainTarget(const QString &runTMR, QString *why);

} // namespace TimerFileTrust
