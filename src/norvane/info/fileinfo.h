#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Folder trees, file listings and the one-line description of a file.

// One entry of a folder, described by one stat.
struct FileEntry {
    QString path; // full path
    QString name;
    qint64 size = -1;   // -1 when it cannot be read
    QDateTime modified; // invalid when it cannot be read
    // What the entry is, in RegularFile::kindAt's words: "file", "link", "FIFO", "socket",
    // "character device", "block device".
    QString kind = QStringLiteral("file");
    QString linkTarget; // a link's target as the link holds it
};

// The regular files directly in `folder` (a link to a regular file counts; folders, FIFOs,
// sockets and devices do not), sorted by name without regard to case: one directory read and one
// stat per entry.
QList<FileEntry> ReadFolderFiles(const QString &folder);

// Every entry of `folder` but its subfolders, sorted as ReadFolderFiles sorts them, each described
// by what the folder holds without following it: a symbolic link is a "link" with its own size and
// time and its target's text, whatever it leads to; FIFOs, sockets and devices are named as such.
// Nothing is opened.
QList<FileEntry> ReadFolderEntries(const QString &folder);

// Appends `folder` and every folder below it in pre-order (subfolders sorted by name without
// regard to case) to `entries`; a folder equal to the last entry is not added again, a folder that
// does not exist adds nothing, and linked folders below it are listed but not descended into (no
// loops; `folder` itself may be a link).
void AddFolderTree(QStringList &entries, const QString &folder);

// The files of `folder` matching `pattern` ("*.*", "*.TMR;*.INI", letter case ignored) whose date
// lies in the range; full paths or names, with the extension stripped on request (a name without
// "." loses its last character). An empty pattern gives nothing.
QStringList ListFilesInFolder(const QString &folder, const QDate &first, const QDate &last,
                              const QString &pattern, bool fullPaths, bool stripExtension);

// Whether the date of `modified` (an invalid one counts as 30 December 1899) is in [first, last];
// with first == last, whether it is that day.
bool FileDateInRange(const QDateTime &modified, const QDate &first, const QDate &last);
bool FileDateInRange(const QString &path, const QDate &first, const QDate &last);

// Which parts a file's row holds, each followed by the separator, in this order.
struct FileInfoParts {
    bool fullPath = false;
    bool name = false;
    bool folder = false;
    bool extension = false;
    bool size = false;
    bool time = false; // "yyyy/MM/dd HH:mm:ss"
};
QString FileInfoRow(const FileEntry &entry, const QString &separator, const FileInfoParts &parts);
QString FileInfoRow(const QString &path, const QString &separator, const FileInfoParts &parts);

// The length in bytes (64-bit), -1 when it cannot be read.
qint64 GetFileSize(const QString &path);
// The text after the last "."; empty without one.
// The target of the symbolic link `name` in the folder `dirFd` (AT_FDCWD: `name` is a path) as the
// kernel stores it; empty when it cannot be read. `size` is what lstat gave, a first guess.
QString LinkTarget(int dirFd, const char *name, qint64 size = 0);

QString GetExtension(const QString &nameOrPath);
