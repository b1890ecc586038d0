#pragma once

#include <QString>

class cLog;

// Writes `text` to the program's log (data folder + program name + ".log") when `level` is at
// most the level in force, as "yyyymmdd,hh:mm:ss,program,user,computer,text"; falls back to
// "error.log" when that fails. Never shows a box and never fails its caller.
void WriteLog(const QString &text, int level);

// "v5.0   (build 1)": the version text of the About box.
QString GetVersionText();

// True when `path` can be appended to. Leaves no trace: a file it had to create is removed again
// (at the end of a dangling symbolic link: the link stays).
// A file counts as in use (false) when a "~lock" file of an office program lies beside it or another
// process holds a record lock on it.
bool CanAppendToFile(const QString &path);

namespace Log {

// The level in force: a line is written when its level is at most this (1 in timer and quillon).
int levelInForce();
void setLevelInForce(int level);

// The program's one shared cLog.
cLog &shared();

// Whether the failure box for `file` has been shown since its last successful write.
bool failureReported(const QString &file);
void noteOutcome(const QString &file, bool written);

// The folder WriteLog writes "<program>.log" and "error.log" into: the data folder unless a
// program whose folder cannot be written has moved it (empty: the data folder again).
QString folder();
void setFolder(const QString &folder);

// Forgets the per-run state (failure boxes shown, the shared log's paths, the level in force).
void resetForTest();

// `text` as it goes into a log, where each entry must stay one line: whatever a text holds (a
// caption, a file name), it cannot end its entry and write one that looks like the program's own.
// CR, LF and TAB become \r, \n and \t; the other C0 controls, DEL and the C1 controls become \xHH
// (two upper-case hex digits of the character); the Unicode line and paragraph separators become
// \u2028 and \u2029; a backslash becomes \\, so a backslash in the log always starts an escape
// and an escape can be told from the same characters typed. Any other text is left as it is.
QString escaped(const QString &text);

} // namespace Log
