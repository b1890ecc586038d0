#pragma once

#include "timer/engine/timerfile.h"

#include <QString>
#include <QStringList>

// Timers started by themselves at start-up: those of a startup list, and those that were open when
// the program last ended (previous-timer files, caption + ".STARTUP.TMR" in MyTimers).

// The suffix of a previous-timer file's name before ".TMR".
inline constexpr char kPreviousTimerSuffix[] = ".STARTUP";

// Starts every timer the list file names, in file order: a name in MyTimers or a full path in the
// program folder, with or without ".TMR". Empty lines and names of missing files are skipped.
void LoadTimersFromList(const QString &listFile);

// Starts each previous-timer file in MyTimers, then deletes it (also when it could not be started,
// so it never comes back twice).
void LoadPreviousTimers();

// The names (without ".TMR") SaveRunningTimers gives to `captions`, newest first: caption +
// ".STARTUP", made fit to be a file name; a caption met again gets " (2)", " (3)" ... so two
// timers never share one file. Names are compared without regard to letter case, as the folder
// matches them.
QStringList PreviousTimerNames(const QStringList &captions);

// Saves every open timer that is still going as a previous-timer file, newest first. Finished
// timers stay behind, and so do daily alarms when the alarm list is loaded at start-up anyway.
// An existing file is replaced after the overwrite question, or without it (`existing` Replace)
// when nobody can answer; a file an earlier save of this run wrote is replaced without a question,
// and removed when its timer has gone since, so it cannot bring that timer back.
void SaveRunningTimers(ExistingFile existing = ExistingFile::Ask);
