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
    // How much of a log ahead of its newest lines is scanned to count them.
    static constexpr qint64 kMaxCountBytes = 64 * 1024 * 1024;
};

// Appends the lines of `path` to `out`, escaped for the page when `escape` is set. Only a regular
// file is opened, and never through a symbolic link at `path` itself (a FIFO or device is never
// waited on); nothing on a kernel file system (/proc, /sys) is read. Returns false, appending
// nothing and logging "Cant load the file " + path, when it cannot be read. A file with more than
// kMaxReadBytes ends with "WARNING - FILE NOT FULLY LOADED (more than 1 MB)".
// `note` (when given) says why the report shows less than the file: "permission denied", "not a
// regular file", "no longer there" (or the system's word) when it could not be read, "cut at 1 MB"
// when there was more; empty otherwise.
bool AppendFileLines(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape,
                     QString *note = nullptr);

// The newest lines of a log: the last `maxLines` (0 counts as 500, 1 means all that are read) of the
// last kMaxReadBytes of `path`, copied as AppendFileLines copies them, after a line saying how many
// came before them ("(1234 earlier lines not shown)"; "(more than 1234 ...)" when the file is too
// long to count them all). What a report shows of one file stays within kMaxFileBytes: older lines
// give way first. Opened, refused and noted as AppendFileLines does.
bool AppendFileTail(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape,
                    QString *note = nullptr);

// What the note of a file that could not be opened says for the error `code` (an errno value).
QString UnreadableReason(int code);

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
