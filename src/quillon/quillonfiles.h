#pragma once

#include "support/clspath.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The timer-file work of the editor, kept apart from its window so it can be checked line by line.

// The three kinds a new timer file can be made as, in the order of the "Add New Timer" menu.
enum class NewTimerKind { Alarm = 0, Timer = 1, Stopwatch = 2 };

// Where new timer files go and where the editor looks first: data folder + "/MyTimers/".
QString DefaultTimerFolder();

// The lines of a new timer file of `kind` titled `title`, without line ends. CR and LF in the title
// become blanks, so the title cannot add lines of its own.
QStringList NewTimerLines(NewTimerKind kind, const QString &title);

// The path a new timer named `answer` is written to: in DefaultTimerFolder(), with ".TMR" appended
// unless the name already ends in it (any letter case). A file whose name differs only in letter
// case is the same file: its spelling on disk is kept.
QString NewTimerPath(const QString &answer);

// Writes `lines`, each followed by CR LF, as the whole file `path` (atomic replace). Creates
// DefaultTimerFolder() when the file belongs there and it is missing. False with `error` filled
// when the file could not be written; the old file, if any, then stays as it was.
bool WriteTimerLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The names of the timer files ("*.TMR", any letter case) in `folder`, sorted without regard to
// letter case. A missing folder gives none and is not created.
QStringList TimerFileNames(const QString &folder);

// The timer files of `folder` as TimerFileNames lists them, each with the bytes of its name, so that
// a name that is not UTF-8 (shown with U+FFFD) still reaches its file.
QList<ListedFile> TimerFiles(const QString &folder);

// The timer folder the user's answer to "Change Path" names, ending in "/": trimmed, a leading "~/"
// standing for the home folder, a final "\" taken as a final "/". Nothing for a blank answer.
std::optional<QString> TimerFolderFromAnswer(const QString &answer);
