#pragma once

#include <QString>

// Where a program writes its own files (reports, scratch lists, logs) when its program folder
// cannot be written, as in an installed package's folder.

// "$XDG_DATA_HOME/kestrix", or "~/.local/share/kestrix" when XDG_DATA_HOME is unset or not an
// absolute path. Not created here.
QString PerUserDataFolder();

// Whether a new file can be created in `folder` (tried, then removed again).
bool CanWriteInFolder(const QString &folder);

// Whether `folder` is an installed program folder: one under /opt or /usr (links followed). Such a
// folder belongs to the package that put it there and never holds the user's files, for root
// either: removing the package would leave them behind.
bool IsInstalledProgramFolder(const QString &folder);

// `preferred` when files can be written there and it is not an installed program folder, otherwise
// the per-user data folder (created when missing) when they can be written there, otherwise the
// empty text.
QString WritableFolderFor(const QString &preferred);

// When neither the program folder nor the per-user folder can be written, nothing the program
// writes is kept: says so once, in a box shown from the event loop, naming both folders. The
// program goes on. Returns whether the data folder can be written.
bool WarnWhenNothingCanBeSaved();
