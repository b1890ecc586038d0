/*
 * Writes whole files by replacement. ReplaceOwnFile writes the bytes to a new, randomly named file
 * beside the target, optionally fsyncs it, then renames it over the target, so the name holds
 * either the old contents or the new. Once the temporary exists, every failure unlinks it.
 * SaveListboxToFile and SaveStringToFile encode text with TextLines and call ReplaceOwnFile with
 * sync on; on failure they queue a message on the platform prompter and write the log.
 * ClearOwnFileName removes a name that is neither a regular file nor a folder.
 */
#include "norvane/info/savefiles.h"

#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/textlines.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Fills whichever outputs were given and returns false, so callers can return its result directly.
bool fail(QString *error, QFileDevice::FileError *code, QFileDevice::FileError kind, const QString &why) {
    if (error)
        *error = why;
    if (code)
        *code = kind;
    return false;
}

QString systemError(int number) {
    return QString::fromLocal8Bit(::strerror(number));
}

// Loops over partial writes and retries on EINTR; a write of zero bytes ends the loop as a
// failure, so it cannot spin.
bool writeWhole(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
} // namespace

bool ReplaceOwnFile(const QString &path, const QByteArray &bytes, bool sync, QString *error,
                    QFileDevice::FileError *code) {
    // An empty path reports ENOENT's text with OpenError.
    if (path.isEmpty())
        return fail(error, code, QFileDevice::OpenError, systemError(ENOENT));
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat refuses only a folder itself; a link at the path, whatever it leads to, goes on to be
    // replaced by the rename.
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(error, code, QFileDevice::WriteError, QStringLiteral("Filename refers to a directory"));

    // A fresh name beside the file that nobody else can have made: O_EXCL with O_NOFOLLOW never
    // opens what was already there. Mode 0666 less the umask, as any new file gets.
    QByteArray temporary;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        // For "log.txt" the temporary is "log.txt", a dot, a random 32-bit number in base 36, then
        // ".new".
        temporary = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        do
            fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        // Only a name clash tries another name, up to 100 in all; any other error stops at once
        // and keeps its errno.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(error, code, QFileDevice::OpenError, systemError(errno));

    bool written = writeWhole(fd, bytes);
    // errno is read at once, before fsync, close or unlink can change it.
    int reason = written ? 0 : errno;
    if (written && sync && ::fsync(fd) != 0) {
        written = false;
        reason = errno;
    }
    // A close error counts only when every step before it succeeded, so the first failure's reason
    // is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        return fail(error, code, QFileDevice::WriteError, systemError(reason));
    }
    // rename() replaces the name itself: a link there is replaced, never followed.
    if (::rename(temporary.constData(), name.constData()) != 0) {
        reason = errno;
        ::unlink(temporary.constData());
        return fail(error, code, QFileDevice::RenameError, systemError(reason));
    }
    return true;
}

// True when nothing needs removing: an empty path, a name lstat cannot read, a regular file or a
// folder. Anything else (a link, FIFO, socket or device) is unlinked, and a name already gone
// counts as removed.
bool ClearOwnFileName(const QString &path) {
    if (path.isEmpty())
        return true;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return true;
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

bool SaveListboxToFile(const QStringList &entries, const QString &path, int *count, int first) {
    int written = 0;
    // count stays 0 unless the write succeeds; it is then the number of lines written.
    if (count)
        *count = 0;
    if (path.isEmpty()) {
        WriteLog(QStringLiteral("Cant save listbox because a filename wasnt specified"), 3);
        return false;
    }
    // A negative first counts as 0; a first past the end gives no lines, which still goes through
    // ReplaceOwnFile.
    const QStringList lines = entries.mid(std::max(first, 0));
    QString reason;
    QFileDevice::FileError code = QFileDevice::NoError;
    if (ReplaceOwnFile(path, TextLines::encodeLines(lines), true, &reason, &code)) {
        written = int(lines.size());
        if (count)
            *count = written;
        return true;
    }
    // The error number is the kind of file failure Qt reports (QFileDevice::FileError), the
    // description the system's reason.
    const QString error = QString::number(int(code)) + QStringLiteral(" = ") + reason;
    Platform::prompter().enqueue(QString(), QStringLiteral("An Error occurred in SaveListboxToFile: ") +
                                                error + QStringLiteral(" while saving '") + path +
                                                QLatin1Char('\''));
    WriteLog(QStringLiteral("ErrorSaveListboxToFile: ") + error, 0);
    return false;
}

bool SaveStringToFile(const QString &path, const QString &text) {
    // The text is written as one encoded piece with one line end appended; no error text or code
    // is asked for.
    if (ReplaceOwnFile(path, TextLines::encode(text) + TextLines::kLineEnd, true))
        return true;
    const QString message = QStringLiteral("Cant Save the file ") + path;
    Platform::prompter().enqueue(QString(), message);
    WriteLog(message, 0);
    return false;
}
