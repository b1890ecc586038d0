#pragma once

#include "norvane/info/fileinfo.h"

#include <QByteArray>
#include <QString>

// A text file copied into the report line by line, as the text viewer loads it: each line
// followed by "<BR>" (with `htmlBreaks`) and CR LF; once more than `maxLines` lines have been copied
// (0 counts as 500, 1 means no limit) a warning line without a line end closes the text. The file is
// read in blocks, never whole, and never more than kMaxReadBytes of it: a single line keeps at most
// kMaxLineBytes bytes and one file adds at most kMaxFileBytes to the report (escaping makes the text
// longer than the bytes read), so a huge log or a file without line ends cannot swamp the report or
// hold up the window.
struct ContentLimits {
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    static constexpr qsizetype kMaxFileBytes = 2 * 1024 * 1024;
    static constexpr qint64 kMaxReadBytes = 1024 * 1024;
};

// Appends the lines of `path` to `out`, escaped for the page when `escape` is set. Only a regular
// file is opened, and never through a symbolic link at `path` itself (a FIFO or device is never
// waited on); nothing on a kernel file system (/proc, /sys) is read. Returns false, appending
// nothing and logging "Cant load the file " + path, when it cannot be read. A file with more than
// kMaxReadBytes ends with "WARNING - FILE NOT FULLY LOADED (more than 1 MB)".
bool AppendFileLines(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape);

// `folder` with its links, "." and ".." resolved; empty when it does not exist.
QString CanonicalFolder(const QString &folder);

// Whether the canonical path `canonicalPath` lies inside `canonicalFolder` (the folder itself does
// not count).
bool LiesInside(const QString &canonicalPath, const QString &canonicalFolder);

// Where the report may read the contents of `entry`, an entry of the folder whose canonical path is
// `canonicalFolder`: a regular file is read at its own path; a link only when what it leads to is a
// regular file inside that folder, read at its canonical path. Empty for everything else: a link
// that leads out of the folder, a dangling link or a loop of links, a FIFO, a socket, a device, and
// anything in /proc or /sys.
QString ContentPath(const QString &canonicalFolder, const FileEntry &entry);
