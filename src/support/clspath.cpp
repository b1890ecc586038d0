/*
 * Keeps one folder path, can create that folder with its missing parents, and lists the files in a
 * folder. Name matching folds letter case and takes ";"-separated "*"/"?" patterns, and listings
 * are sorted case-insensitively with exact order breaking ties. initFull must run before
 * getFullName, Exists or GetListOFiles, because all three read the stored path and treat an empty
 * one as uninitialised. ListFileNames works on decoded names through QDir. ListFiles reads raw
 * directory entries so each name keeps its on-disk bytes, which FilePathBytes turns back into a
 * system path.
 */
#include "support/clspath.h"

#include "support/clsarray.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1Char kSeparator('/');

// Case-insensitive first, so "b.TMR" sorts before "Zed.tmr"; exact order breaks ties so that
// names differing only in case always come in the same order.
bool nameLess(const QString &a, const QString &b) {
    const int byFold = QString::compare(a, b, Qt::CaseInsensitive);
    // For "a" and "A" the folded comparison gives 0, so exact order decides and "A" (U+0041) comes
    // first.
    return byFold != 0 ? byFold < 0 : a < b;
}

// "*" any run of characters, "?" any one character, everything else itself. Both texts come
// case-folded.
bool wildcardMatch(QStringView name, QStringView pattern) {
    qsizetype n = 0;
    qsizetype p = 0;
    // starAt is the latest "*" and starName is where the name stood when it was met. On a mismatch
    // that star takes one more character and matching resumes after it. Example: "ab.tmr" against
    // "*.tmr" retries from n=1, then n=2, where "." matches.
    qsizetype starAt = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "abc" matches "abc*". An empty pattern matches only an
    // empty name.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

QStringList foldedPatterns(const QString &patterns) {
    QStringList result;
    for (const QString &part : patterns.split(QLatin1Char(';'))) {
        // Empty parts such as those in "*.txt;;" are dropped. If nothing is left, both listers
        // return no files.
        const QString pattern = part.trimmed().toCaseFolded();
        if (pattern.isEmpty())
            continue;
        // Users write "*.*" to mean every file, names without a dot included.
        result << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return result;
}

bool matchesAny(const QString &name, const QStringList &patterns) {
    const QString folded = name.toCaseFolded();
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QString &pattern) { return wildcardMatch(folded, pattern); });
}

// Hidden and system entries are listed too, and only "." and ".." are left out.
constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

} // namespace

void clsPath::initFull(QString &pth, bool createIfNotThere) {
    try {
        pth = pth.trimmed();
        QString path = pth;
        // The root keeps its "/": without it the object would count as never initialised.
        if ((path.endsWith(kSeparator) || path.endsWith(QLatin1Char('\\'))) && path != QLatin1String("/"))
            path.chop(1);
        m_path = path;
        if (createIfNotThere && !Exists())
            MakePathAux(m_path);
    } catch (const std::exception &e) {
        Platform::prompter().ask(QString(), QStringLiteral("Cant initialise the FULL path \r\n") + pth +
                                                QStringLiteral("\r\n\r\nErr = ") +
                                                QString::fromLocal8Bit(e.what()));
    }
}

// Copies the text so the trimming in the other overload never reaches the caller's string.
void clsPath::initFull(const QString &pth, bool createIfNotThere) {
    QString text = pth;
    initFull(text, createIfNotThere);
}

QString clsPath::getFullName(bool addTrailingSlash) const {
    if (m_path.isEmpty()) {
        Platform::prompter().ask(
            QString(), QStringLiteral("The path hasnt been initialised yet (you havent told me the name!)"));
        return QString();
    }
    // The root "/" already ends with the separator, so it is never doubled.
    if (addTrailingSlash && !m_path.endsWith(kSeparator))
        return m_path + kSeparator;
    return m_path;
}

bool clsPath::Exists() const {
    return !m_path.isEmpty() && QFileInfo(m_path).isDir();
}

bool clsPath::MakePathAux(const QString &strDirName) {
    QString dir = strDirName;
    if (!dir.endsWith(kSeparator))
        dir += kSeparator;
    // Levels are made relative to the working folder as it is, never by changing into them: other
    // code may rely on the working folder at any time.
    const QDir here;
    qsizetype at = dir.indexOf(kSeparator);
    // The first "/" is skipped, then each later one ends a level. "/a/b" becomes "/a/b/" and makes
    // "/a" and then "/a/b". "x/y" makes only "x/y", never "x".
    while ((at = dir.indexOf(kSeparator, at + 1)) >= 0) {
        const QString level = dir.left(at);
        if (!QFileInfo(level).isDir())
            here.mkdir(level);
    }
    return true;
}

int clsPath::GetListOFiles(clsArray &arr, const QString &fileSpec) const {
    // Emptied before the path check, so an uninitialised object gives an empty array and 0.
    arr.init(0);
    if (m_path.isEmpty())
        return 0;
    for (const QString &name : ListFileNames(m_path, fileSpec))
        arr.Add(JoinPath(m_path, name));
    return arr.Count();
}

QString ResolvePath(const QString &path) {
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    // A dangling link has exists() false but is still the named entry, so it is returned as given.
    if (info.exists() || info.isSymLink())
        return path;
    // With no "/" the folder is empty, the whole text is the name and "." is searched. With a
    // trailing "/" the name is empty and the path comes back unchanged.
    const qsizetype slash = path.lastIndexOf(kSeparator);
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    if (name.isEmpty())
        return path;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QString found;
    for (const QString &entry : dir.entryList(kEveryEntry, QDir::NoSort)) {
        // Among case variants the nameLess-first one wins: "Foo" and "FOO" give "FOO".
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isNull() || nameLess(entry, found)))
            found = entry;
    }
    return found.isNull() ? path : folder + found;
}

QStringList ListFileNames(const QString &folder, const QString &patterns) {
    const QStringList wanted = foldedPatterns(patterns);
    if (folder.isEmpty() || wanted.isEmpty())
        return {};
    // Programs to run were "*.EXE;*.BAT;*.SCR" where the settings come from: here they are
    // executable files and shell scripts.
    const bool executables = wanted.contains(QStringLiteral("*.exe"));
    QStringList patternsHere = wanted;
    if (wanted.contains(QStringLiteral("*.bat")))
        patternsHere << QStringLiteral("*.sh");
    const QDir dir(folder);
    QStringList names;
    for (const QString &name : dir.entryList(kEveryEntry, QDir::NoSort)) {
        // isFile() follows links and is false for folders, FIFOs, sockets, devices and broken links.
        const QFileInfo info(dir.filePath(name));
        // Executable files pass even when no pattern matches their name, but only when "*.exe" was
        // asked for.
        if (info.isFile() && (matchesAny(name, patternsHere) || (executables && info.isExecutable())))
            names << name;
    }
    std::sort(names.begin(), names.end(), nameLess);
    return names;
}

QList<ListedFile> ListFiles(const QString &folder, const QString &patterns) {
    QList<ListedFile> files;
    const QStringList wanted = foldedPatterns(patterns);
    if (folder.isEmpty() || wanted.isEmpty())
        return files;
    // O_DIRECTORY makes anything other than a folder fail here. The descriptor is kept so fstatat
    // can resolve names relative to this very folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return files;
    // On success the stream owns fd, and closedir closes both; only a failed fdopendir leaves fd
    // to close by hand.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return files;
    }
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray bytes(e->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        // Follows links: folders, FIFOs, sockets, devices and broken links are no files.
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString name = QFile::decodeName(bytes);
        if (matchesAny(name, wanted))
            files.append({name, bytes});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), [](const ListedFile &a, const ListedFile &b) {
        // Different byte names can decode to the same shown name, so their bytes fix their order.
        return a.name == b.name ? a.bytes < b.bytes : nameLess(a.name, b.name);
    });
    return files;
}

QByteArray FilePathBytes(const QString &folder, const QByteArray &bytes) {
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/'))
        path += '/';
    return path + bytes;
}
