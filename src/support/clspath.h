#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class clsArray;

// One folder: its full path, creating it with its missing parents, and listing the files in it.
//
// "/" separates folders. "\" is an ordinary character of a file name here, so names taken from a
// listing are used as listed and never split; only a trailing "\" on a folder given by a caller is
// dropped, because older settings and callers still write folders that way.
class clsPath {
public:
    // Trims `pth` (the caller's text is trimmed too) and takes it, without one trailing "/" or "\",
    // as the folder. With `createIfNotThere` a missing folder is created with its parents.
    void initFull(QString &pth, bool createIfNotThere = false);
    void initFull(const QString &pth, bool createIfNotThere = false);

    // The folder, followed by "/" when `addTrailingSlash` is on. Before initFull a box says that no
    // path has been given, and the result is empty.
    QString getFullName(bool addTrailingSlash = false) const;

    // Whether a folder of that path exists.
    bool Exists() const;

    // Creates every missing folder along `strDirName`, one level at a time. The text before the
    // first "/" (the root, or a relative path's first folder) is never created. Failures are
    // ignored: Exists() tells whether it worked. The working folder is left alone. Always true.
    bool MakePathAux(const QString &strDirName);

    // Empties `arr` and fills it with folder + "/" + name for every file ListFileNames finds for
    // `fileSpec`. Returns the number of entries added.
    int GetListOFiles(clsArray &arr, const QString &fileSpec) const;

private:
    QString m_path;
};

// The path to use for a file the user or a settings file named: `path` itself when it exists,
// otherwise the entry of its folder whose name differs only in letter case (the first in sorted
// order when there are several), otherwise `path` unchanged. Only the last name is looked up.
QString ResolvePath(const QString &path);

// The names of the regular files (or links to regular files) in `folder` that match one of the
// ";"-separated wildcard `patterns` ("*" and "?"), regardless of letter case; hidden names included.
// Sorted by name regardless of letter case. A missing or empty folder gives none. The old pattern
// for programs to run keeps working: "*.EXE" also matches executable files, "*.BAT" shell scripts.
QStringList ListFileNames(const QString &folder, const QString &patterns);

// A file of a folder: its name as shown (bytes that are not UTF-8 shown as U+FFFD) and the name's
// bytes as the folder holds them, which open, rename and delete the file whatever they are.
struct ListedFile {
    QString name;
    QByteArray bytes;
};

// The regular files (or links to regular files) of `folder` whose shown name matches one of the
// ";"-separated wildcard `patterns` regardless of letter case, hidden names included, sorted as
// ListFileNames sorts them; names that are not UTF-8 among them.
QList<ListedFile> ListFiles(const QString &folder, const QString &patterns);

// `folder` + "/" + `bytes` as the bytes of a path for the system's calls.
QByteArray FilePathBytes(const QString &folder, const QByteArray &bytes);
