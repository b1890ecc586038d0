#include "support/regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

int refusal(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// `st` is left holding what was found at the name, so a refusal can say what it was.
int openChecked(const QByteArray &name, int flags, struct stat *st) {
    // Looked at before the open too: opening a device can act on it (a watchdog, a tape drive), and
    // opening a FIFO meets whoever waits at its other end even when it is closed at once. The look
    // on the descriptor below still decides, for a name swapped in between.
    const bool follow = !(flags & O_NOFOLLOW);
    if ((follow ? ::stat(name.constData(), st) : ::lstat(name.constData(), st)) == 0 &&
        !S_ISREG(st->st_mode) && !S_ISLNK(st->st_mode)) {
        errno = refusal(st->st_mode);
        return -1;
    }
    *st = {};
    int fd = -1;
    do
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A regular file never gives ENXIO; a FIFO with no reader, a socket and a device without
        // its hardware do.
        if (errno == ENXIO) {
            if (::stat(name.constData(), st) != 0)
                *st = {};
            errno = EINVAL;
        }
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        const int error = refusal(st->st_mode);
        ::close(fd);
        errno = error;
        return -1;
    }
    // Regular files never block; the flag only matters to what reads the descriptor later.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

QString kindOf(unsigned mode) {
    if (S_ISREG(mode))
        return QStringLiteral("file");
    if (S_ISDIR(mode))
        return QStringLiteral("folder");
    if (S_ISLNK(mode))
        return QStringLiteral("link");
    if (S_ISFIFO(mode))
        return QStringLiteral("FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("socket");
    if (S_ISCHR(mode))
        return QStringLiteral("character device");
    if (S_ISBLK(mode))
        return QStringLiteral("block device");
    return QStringLiteral("special file");
}

QString kindAt(const QString &path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return kindOf(st.st_mode);
}

int openForReading(const QString &path, bool followLinks) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    struct stat st {};
    return openChecked(QFile::encodeName(path), O_RDONLY | (followLinks ? 0 : O_NOFOLLOW), &st);
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *error) {
    const QString path = file.fileName();
    const bool append = mode.testFlag(QIODevice::Append);
    int flags = O_RDONLY;
    if (mode.testFlag(QIODevice::WriteOnly))
        flags = (mode.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) | (append ? O_APPEND | O_CREAT : 0);
    // Only reads and appends come here: a whole file is replaced through QSaveFile.
    struct stat st {};
    const int fd = path.isEmpty() ? (errno = ENOENT, -1) : openChecked(QFile::encodeName(path), flags, &st);
    if (fd < 0) {
        const int code = errno;
        if (error)
            // What the open met, not the link that led there: a link to a regular file opens.
            *error = code == EINVAL
                         ? QStringLiteral("Not a regular file (") +
                               (st.st_mode != 0 ? kindOf(st.st_mode) : kindAt(path)) + QLatin1Char(')')
                         : QString::fromLocal8Bit(::strerror(code));
        return false;
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray read(const QString &path, qint64 maxBytes, bool *ok, bool *truncated) {
    if (ok)
        *ok = false;
    if (truncated)
        *truncated = false;
    const int fd = openForReading(path);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    bool failed = false;
    char block[64 * 1024];
    while (bytes.size() < maxBytes) {
        const qint64 want = qMin<qint64>(qint64(sizeof block), maxBytes - bytes.size());
        const ssize_t got = ::read(fd, block, size_t(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        bytes.append(block, got);
    }
    if (!failed && truncated && bytes.size() >= maxBytes) {
        char probe = 0;
        ssize_t got = 0;
        do
            got = ::read(fd, &probe, 1);
        while (got < 0 && errno == EINTR);
        *truncated = got > 0;
    }
    ::close(fd);
    if (ok)
        *ok = !failed;
    return bytes;
}

} // namespace RegularFile
