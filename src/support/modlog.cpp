#include "support/modlog.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clog.h"
#include "support/platform.h"
#include "support/regularfile.h"
#include "support/sysnames.h"
#include "support/textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>

namespace {
struct State {
    int level = 1;
    QString folder;
    QSet<QString> failed;
    std::unique_ptr<cLog> shared = std::make_unique<cLog>();
};

State &state() {
    static State s;
    return s;
}

bool appendBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

// Another process holds a lock on the file: a POSIX record lock (office programs lock what they
// edit) or a whole-file lock.
bool lockedByOther(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        return true;
    // Whole-file locks (flock) are a kind of their own that the probe above does not see. Taking
    // one is the only way to ask; it goes when the caller closes the file.
    return flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// The file a path ends at, through any symbolic links (a dangling link names a file that does not
// exist yet).
QString finalTarget(const QString &path) {
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// Removes the empty file the test open made at `path`, or at the end of the links `path` names,
// and nothing else: not the link, and not a file someone else put there meanwhile.
void removeCreated(const QString &path, const struct stat &made) {
    const QString target = finalTarget(path);
    struct stat now {};
    if (lstat(QFile::encodeName(target).constData(), &now) != 0)
        return;
    if (now.st_dev == made.st_dev && now.st_ino == made.st_ino && now.st_size == 0)
        QFile::remove(target);
}
} // namespace

namespace Log {
int levelInForce() {
    return state().level;
}
void setLevelInForce(int level) {
    state().level = level;
}
cLog &shared() {
    return *state().shared;
}

QString folder() {
    return state().folder.isEmpty() ? AppInfo::dataFolder() : state().folder;
}
void setFolder(const QString &folder) {
    state().folder = folder;
}

bool failureReported(const QString &file) {
    return state().failed.contains(file);
}

void noteOutcome(const QString &file, bool written) {
    if (written)
        state().failed.remove(file);
    else
        state().failed.insert(file);
}

void resetForTest() {
    State &s = state();
    s.level = 1;
    s.folder.clear();
    s.failed.clear();
    s.shared = std::make_unique<cLog>();
}

QString escaped(const QString &text) {
    const auto special = [](char16_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'\\' || c == 0x2028 || c == 0x2029;
    };
    if (std::none_of(text.cbegin(), text.cend(), [&](QChar c) { return special(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!special(u))
            out += c;
        else if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u > 0xFF)
            out += QLatin1String("\\u") + QString::number(u, 16).toUpper();
        else
            out +=
                QLatin1String("\\x") + QStringLiteral("%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}
} // namespace Log

void WriteLog(const QString &text, int level) {
    const QString user = UserName();
    const QString computer = ComputerName();
    if (level > Log::levelInForce())
        return;
    const QDateTime now = Platform::clock().now();
    const QString program = AppInfo::programName();
    const QString line = now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(',') +
                         now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(',') + program +
                         QLatin1Char(',') + user + QLatin1Char(',') + computer + QLatin1Char(',') + text;
    const QDir logFolder(Log::folder());
    if (appendBytes(logFolder.filePath(program + QStringLiteral(".log")),
                    TextLines::encode(Log::escaped(line)) + TextLines::kLineEnd))
        return;
    const QLocale locale = QLocale::system();
    const QString fallback = QStringLiteral("LOGGING ERROR ") +
                             locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                             locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral(" - text = ") +
                             text;
    appendBytes(logFolder.filePath(QStringLiteral("error.log")),
                TextLines::encode(Log::escaped(fallback)) + TextLines::kLineEnd);
}

QString GetVersionText() {
    return AppInfo::versionText();
}

bool CanAppendToFile(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    if (QFileInfo::exists(
            info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))))
        return false;
    const bool existed = info.exists();
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool inUse = lockedByOther(f.handle());
    struct stat made {};
    const bool madeKnown = !existed && fstat(f.handle(), &made) == 0;
    f.close();
    if (madeKnown)
        removeCreated(path, made);
    return !inUse;
}
