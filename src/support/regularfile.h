#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// Files that come from others: a name in a folder may be a FIFO, a device or a socket, and opening
// one of those for reading blocks or never ends. Everything the programs read or append to is
// opened here: without blocking, then checked to be a regular file on the descriptor itself (so a
// file swapped in between the check and the open is no concern), then set back to blocking.
namespace RegularFile {

// The kind of what is at `path`, without following a last symbolic link: "file", "folder",
// "link", "FIFO", "socket", "character device", "block device", "missing".
QString kindAt(const QString &path);
// The same word for a stat mode.
QString kindOf(unsigned mode);

// Opens `file` (its file name already set) on a regular file only. `mode` is ReadOnly, or WriteOnly
// with Append (the file is made when missing, mode 0666 less the umask). Anything else at the path
// fails, `error` (when given) saying why: "Not a regular file (FIFO)" for what is no file.
// The file is opened on the checked descriptor, so it no longer knows its name afterwards: a caller
// that needs the path again keeps it.
bool open(QFile &file, QIODevice::OpenMode mode, QString *error = nullptr);

// A descriptor open for reading on the regular file at `path`, or -1 (errno set; EINVAL for a
// special file). Following a last symbolic link only when `followLinks`.
int openForReading(const QString &path, bool followLinks = true);

// At most `maxBytes` of the regular file at `path`. `ok` tells whether it could be read at all;
// `truncated` whether there was more.
QByteArray read(const QString &path, qint64 maxBytes, bool *ok = nullptr, bool *truncated = nullptr);

} // namespace RegularFile
