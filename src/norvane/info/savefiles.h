#pragma once

#include <QString>
#include <QStringList>

// The report tool's two small writers. Both replace the file whole and report a failure with a
// message box and a level-0 log line.

// Writes `entries` from `first` on (a negative one counts as 0), one per line; `count` gets the
// number written. An empty path logs at level 3 "Cant save listbox because a filename wasnt
// specified" and writes nothing. (A list view's entry is passed as its text, "," and its first
// sub-item when that is not empty.)
bool SaveListboxToFile(const QStringList &entries, const QString &path, int *count, int first = 0);

// Writes `text` followed by one line end.
bool SaveStringToFile(const QString &path, const QString &text);
