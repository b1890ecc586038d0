#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What every writer of timer files shares: timer writes them for its favourites and running
// timers, quillon for the files it creates and edits.

// A value as it may stand in a timer file: CR and LF become blanks, so a pasted text can never add
// a line of its own (a second "RunEXE=" would otherwise win over the first).
QString TimerFileValue(QString text);

// The file's bytes: each line as UTF-8 followed by CR LF.
QByteArray TimerFileBytes(const QStringList &lines);

// Replaces the file at `path` with `lines` in one step (a crash or a full disk never leaves half a
// file). On failure returns false and, when `error` is given, the system's reason.
bool WriteTimerFileLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The question asked before a new timer file replaces an existing one, with OK and Cancel.
QString TimerFileOverwriteTitle();
QString TimerFileOverwriteQuestion(const QString &path);
