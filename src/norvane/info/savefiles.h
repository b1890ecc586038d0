#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

// The report tool's small writers. Both replace the file whole and report a failure with a
// message box and a level-0 log line.

// Writes `entries` from `first` on (a negative one counts as 0), one per line; `count` gets the
// number written. An empty path logs at level 3 "Cant save listbox because a filename wasnt
// specified" and writes nothing. (A list view's entry is passed as its text, "," and its first
// sub-item when that is not empty.)
bool SaveListboxToFile(const QStringList &entries, const QString &path, int *count, int first = 0);

// Writes `text` followed by one line end.
bool SaveStringToFile(const QString &path, const QString &text);

// The files the report tool writes lie in a folder others may write in too, and what it finds
// there by its own file names is never followed: a new file is made beside the name and renamed
// over it, so a link, a FIFO or a file in its place is replaced, and what a link pointed to is
// left as it was. `sync` puts the new file on the disk before it takes the name. A folder of that
// name fails with "Filename refers to a directory"; `error` and `code` say why it failed.
bool ReplaceOwnFile(const QString &path, const QByteArray &bytes, bool sync, QString *error = nullptr,
                    QFileDevice::FileError *code = nullptr);

// Removes what is at `path` when it is a link, a FIFO, a socket or a device, so that a file the
// tool appends to afterwards (its log) is made anew there instead of written through a link or
// waited on. A regular file, a folder or nothing there is left alone. False when something of
// those kinds stays.
bool ClearOwnFileName(const QString &path);
