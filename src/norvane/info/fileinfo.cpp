/*
 * Lists folders and files along two paths. ReadFolderEntries reads a directory with readdir and
 * describes each entry that is not a folder from one fstatat, without following links.
 * ReadFolderFiles, ListFilesInFolder and the path overloads go through QDir and QFileInfo instead.
 * Every listing is sorted with nameLess, and walkFolder sorts subfolders the same way, so trees
 * and listings share one case-folded order. ListFilesInFolder filters ReadFolderFiles by the
 * regexes patternList builds and by FileDateInRange, and FileInfoRow turns one entry into a row in
 * which each part ends with the separator.
 */
#include "norvane/info/fileinfo.h"

#include "support/pathtext.h"
#include "support/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without regard to case first; the exact text breaks ties so that names differing only in case
// always come in the same order.
bool nameLess(const QString &a, const QString &b) {
    // Example: "a" and "A" fold equal, so the exact compare decides and "A" (U+0041) comes before
    // "a"; "b" and "A" are decided by the folded compare alone.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// Keeps at least one character, so "/" stays "/" while "/data//" becomes "/data"; both "/" and "\"
// count as separators.
QString withoutTrailingSeparator(const QString &folder) {
    QString path = folder;
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// A folder reached twice (a bind mount of one of its parents) is not walked again.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId &) const = default;
};
size_t qHash(const FolderId &id, size_t seed = 0) {
    return qHashMulti(seed, quint64(id.device), quint64(id.inode));
}

// Deep enough for any real tree, shallow enough that a pathological one cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// stat follows links, so a top folder given as a link is walked, and a path that is missing or not
// a folder returns before anything is added. The folder is listed before the depth and seen
// checks, so a folder reached again or too deep still appears, but its subfolders are not read.
void walkFolder(QStringList &entries, const QString &folder, QSet<FolderId> &seen, int depth) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    // Only the directly preceding entry is compared, so a caller's list that already ends in this
    // folder gets no duplicate.
    if (entries.isEmpty() || entries.last() != folder)
        entries << folder;
    // Depth counts from 0 at the top folder; at 200 the folder is listed and its subfolders are
    // not.
    if (depth >= kMaxDepth || seen.contains({st.st_dev, st.st_ino}))
        return;
    seen.insert({st.st_dev, st.st_ino});
    const QDir dir(folder);
    QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(subfolders.begin(), subfolders.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return nameLess(a.fileName(), b.fileName()); });
    for (const QFileInfo &sub : std::as_const(subfolders)) {
        const QString path = JoinPath(folder, sub.fileName());
        if (sub.isSymLink()) {
            // Listed, but a link can lead back up the tree: its contents are not walked.
            if (entries.last() != path)
                entries << path;
            continue;
        }
        walkFolder(entries, path, seen, depth + 1);
    }
}

// Splits on ";", trims each part and drops empty ones, so " ;*.INI; " yields one pattern. Runs of
// ordinary characters are escaped, "*" becomes ".*" and "?" becomes ".", and the result is
// anchored at both ends: "*.TMR" gives "^.*\.TMR$".
QList<QRegularExpression> patternList(const QString &patterns) {
    QList<QRegularExpression> result;
    for (const QString &part : patterns.split(QLatin1Char(';'))) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // "*.*" means every file, names without a dot included. Only "*" and "?" are wild.
        const QString glob = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
        QString regex = QStringLiteral("^");
        QString literal;
        for (const QChar c : glob) {
            if (c != QLatin1Char('*') && c != QLatin1Char('?')) {
                literal += c;
                continue;
            }
            regex += QRegularExpression::escape(literal) +
                     (c == QLatin1Char('*') ? QStringLiteral(".*") : QStringLiteral("."));
            literal.clear();
        }
        regex += QRegularExpression::escape(literal) + QLatin1Char('$');
        // DotMatchesEverything lets "*" and "?" match a line break inside a name too.
        result << QRegularExpression(regex, QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    }
    return result;
}

// Year, month and day as digits, so integer order is date order because month and day both stay
// below 100; an invalid date gives 0.
int dateKey(const QDate &date) {
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

// An invalid time becomes the fixed day-zero date here, which FileDateInRange and FileInfoRow then
// treat as an ordinary date.
QDateTime modifiedOrDayZero(const QDateTime &modified) {
    return modified.isValid() ? modified : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// For a missing file the size stays -1 and the time invalid, the FileEntry defaults.
FileEntry entryOf(const QFileInfo &info, const QString &path) {
    FileEntry entry;
    entry.path = path;
    entry.name = info.fileName();
    if (info.exists()) {
        entry.size = info.size();
        entry.modified = info.lastModified();
    }
    return entry;
}

// Closes the folder on every way out.
struct DirCloser {
    DIR *dir;
    ~DirCloser() {
        if (dir)
            ::closedir(dir);
    }
};

} // namespace

QList<FileEntry> ReadFolderEntries(const QString &folder) {
    QList<FileEntry> entries;
    if (folder.isEmpty())
        return entries;
    const QString base = withoutTrailingSeparator(folder);
    // O_DIRECTORY makes the open fail on anything that is not a folder; the descriptor then
    // anchors every fstatat and readlinkat, so names are resolved inside the folder opened rather
    // than by path again.
    const int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    DirCloser dir{::fdopendir(fd)};
    // fdopendir failed, so the descriptor is still held here and is closed; once it succeeds,
    // DirCloser's closedir releases it.
    if (!dir.dir) {
        ::close(fd);
        return entries;
    }
    while (const dirent *e = ::readdir(dir.dir)) {
        const char *name = e->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW describes a link itself, so a link to a folder is kept as a link,
        // while real subfolders and names gone since readdir are skipped.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        FileEntry entry;
        entry.name = QFile::decodeName(name);
        entry.path = JoinPath(base, entry.name);
        entry.kind = RegularFile::kindOf(st.st_mode);
        entry.size = qint64(st.st_size);
        // Millisecond precision: seconds times 1000 plus the nanoseconds divided by one million.
        entry.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                        qint64(st.st_mtim.tv_nsec) / 1000000);
        if (S_ISLNK(st.st_mode))
            entry.linkTarget = LinkTarget(fd, name, qint64(st.st_size));
        entries << entry;
    }
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry &a, const FileEntry &b) { return nameLess(a.name, b.name); });
    return entries;
}

QList<FileEntry> ReadFolderFiles(const QString &folder) {
    QList<FileEntry> files;
    if (folder.isEmpty())
        return files;
    const QString base = withoutTrailingSeparator(folder);
    const QDir dir(base);
    // Without QDir::System the listing leaves out FIFOs, sockets, devices and broken links; the
    // QFileInfo it hands back keeps the one stat it took.
    const QFileInfoList infos = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    files.reserve(infos.size());
    for (const QFileInfo &info : infos) {
        // isFile follows a link, so a link that leads to a regular file is kept.
        if (info.isFile())
            files << entryOf(info, JoinPath(base, info.fileName()));
    }
    std::sort(files.begin(), files.end(),
              [](const FileEntry &a, const FileEntry &b) { return nameLess(a.name, b.name); });
    return files;
}

// Each call starts its own seen set, so folders walked by an earlier call are walked again.
void AddFolderTree(QStringList &entries, const QString &folder) {
    if (folder.isEmpty())
        return;
    QSet<FolderId> seen;
    walkFolder(entries, withoutTrailingSeparator(folder), seen, 0);
}

QStringList ListFilesInFolder(const QString &folder, const QDate &first, const QDate &last,
                              const QString &pattern, bool fullPaths, bool stripExtension) {
    const QList<QRegularExpression> patterns = patternList(pattern);
    QStringList result;
    // An empty or all-blank pattern yields no regexes and returns before the folder is read.
    if (patterns.isEmpty())
        return result;
    for (const FileEntry &file : ReadFolderFiles(folder)) {
        const bool matches =
            std::any_of(patterns.begin(), patterns.end(),
                        [&file](const QRegularExpression &re) { return re.match(file.name).hasMatch(); });
        // A name is kept if any one pattern matches it, then only if its modification date is in
        // range.
        if (!matches || !FileDateInRange(file.modified, first, last))
            continue;
        QString text = fullPaths ? file.path : file.name;
        if (stripExtension) {
            const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
            // A name starting with its only dot, such as ".ini", truncates to empty.
            text.truncate(dot >= 0 ? dot : std::max<qsizetype>(text.size() - 1, 0));
        }
        result << text;
    }
    return result;
}

// Compares dateKey integers, inclusive at both ends; when first is after last no date matches.
bool FileDateInRange(const QDateTime &modified, const QDate &first, const QDate &last) {
    const int day = dateKey(modifiedOrDayZero(modified).date());
    const int from = dateKey(first);
    const int to = dateKey(last);
    if (from == to)
        return day == from;
    return day >= from && day <= to;
}

bool FileDateInRange(const QString &path, const QDate &first, const QDate &last) {
    const QFileInfo info(path);
    // A missing path passes an invalid time, which counts as the day-zero date.
    return FileDateInRange(info.exists() ? info.lastModified() : QDateTime(), first, last);
}

// Every selected part, the last included, ends with the separator: with name and size selected and
// ";" as separator, a 12-byte "a.txt" gives "a.txt;12;".
QString FileInfoRow(const FileEntry &entry, const QString &separator, const FileInfoParts &parts) {
    QString row;
    if (parts.fullPath)
        row += entry.path + separator;
    // The listing's own name: "\" is an ordinary character of a name here.
    const QString name = entry.name.isEmpty() ? FileNamePart(entry.path) : entry.name;
    if (parts.name)
        row += name + separator;
    if (parts.folder)
        row += FolderPart(entry.path) + separator;
    if (parts.extension)
        row += GetExtension(name) + separator;
    if (parts.size)
        row += QString::number(entry.size) + separator;
    if (parts.time)
        row += modifiedOrDayZero(entry.modified).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + separator;
    return row;
}

QString FileInfoRow(const QString &path, const QString &separator, const FileInfoParts &parts) {
    const QFileInfo info(path);
    FileEntry entry = entryOf(info, path);
    // Anything that is not a regular file (a folder, a missing path) gets size -1, whatever
    // entryOf read.
    if (!info.isFile())
        entry.size = -1;
    return FileInfoRow(entry, separator, parts);
}

qint64 GetFileSize(const QString &path) {
    struct stat st {};
    // stat follows links, so a link to a regular file gives its target's length; every other kind,
    // and an empty path, gives -1.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

QString GetExtension(const QString &nameOrPath) {
    // The whole text is searched, so "dir.d/file" yields "d/file", and a trailing dot yields
    // empty.
    const qsizetype dot = nameOrPath.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : nameOrPath.mid(dot + 1);
}

QString LinkTarget(int dirFd, const char *name, qint64 size) {
    // The size lstat gives is the target's length; a link rewritten meanwhile may be longer, so the
    // buffer grows until the text fits.
    QByteArray buffer(qsizetype(std::clamp<qint64>(size + 1, 64, qint64(1) << 20)), Qt::Uninitialized);
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t n = ::readlinkat(dirFd, name, buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return {};
        if (n < buffer.size())
            return QFile::decodeName(QByteArray(buffer.constData(), n));
        // At most eight tries, doubling each time; a target that still fills the buffer then gives
        // empty, as a read error does.
        buffer.resize(buffer.size() * 2);
    }
    return {};
}
