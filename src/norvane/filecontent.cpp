#include "norvane/filecontent.h"

#include "norvane/htmltext.h"
#include "support/modlog.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
// One line of a file (its line end included, if it had one) as the report shows it, with its line
// end.
QByteArray RenderLine(QByteArrayView raw, bool cut, bool htmlBreaks, bool escape) {
    const QString text = TextLines::decode(TextLines::withoutLineEnd(raw));
    QByteArray line;
    if (escape) {
        line = EscapeFileText(text).toLatin1();
    } else {
        // A NUL would end the page's text where a browser reads it as a C string.
        QString shown = text;
        shown.replace(QChar(0), QLatin1String("\\x00"));
        line = TextLines::encode(shown);
    }
    if (cut)
        line += " [LINE CUT]";
    if (htmlBreaks)
        line += "<BR>";
    line += "\r\n";
    return line;
}

// Closes the descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

class LineSink {
public:
    LineSink(QByteArray &out, bool htmlBreaks, int maxLines, bool escape)
        : m_out(out), m_htmlBreaks(htmlBreaks), m_maxLines(maxLines == 0 ? 500 : maxLines), m_escape(escape),
          m_start(out.size()) {}

    // Adds one line (its line end included, if it had one); false once nothing more is taken.
    bool add(QByteArrayView raw, bool cut) {
        m_out += RenderLine(raw, cut, m_htmlBreaks, m_escape);
        ++m_count;
        if (m_count > m_maxLines && m_maxLines > 1) {
            QLocale locale = QLocale::system();
            locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
            m_out += "WARNING - FILE NOT FULLY LOADED (maxLines = ";
            m_out += EscapeHtml(locale.toString(m_maxLines)).toLatin1();
            return false;
        }
        if (m_out.size() - m_start > ContentLimits::kMaxFileBytes) {
            m_out += "WARNING - FILE NOT FULLY LOADED (more than 2 MB)";
            return false;
        }
        return true;
    }

    void readLimitReached() { m_out += "WARNING - FILE NOT FULLY LOADED (more than 1 MB)"; }

private:
    QByteArray &m_out;
    bool m_htmlBreaks;
    int m_maxLines;
    bool m_escape;
    qsizetype m_start;
    qint64 m_count = 0;
};

// The longest prefix of `line` that does not end inside a UTF-8 sequence.
qsizetype cutPoint(const QByteArray &line, qsizetype limit) {
    qsizetype cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line.at(cut)) & 0xC0) == 0x80)
        --cut;
    return cut > 0 ? cut : limit;
}

// The kernel's own file systems: what their files hold (a process's environment, its memory, the
// machine's settings) is no one's file to copy, and some of them never end.
bool onKernelFileSystem(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool inKernelFolder(const QString &canonicalPath) {
    for (const QLatin1String root : {QLatin1String("/proc"), QLatin1String("/sys")})
        if (canonicalPath == root || canonicalPath.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

// Opens `path` for the report, or says why not (in `note`, when given) and logs it.
bool openContent(Fd &file, const QString &path, QString *note) {
    if (note)
        note->clear();
    file.fd = RegularFile::openForReading(path, false);
    const int code = errno;
    if (file.fd >= 0 && !onKernelFileSystem(file.fd))
        return true;
    if (note)
        *note = file.fd < 0 ? UnreadableReason(code) : QStringLiteral("on a kernel file system");
    WriteLog(QStringLiteral("Cant load the file ") + path, 0);
    return false;
}

// Reads up to `max` bytes at `offset`; what was read (short at the end of the file or on an error).
QByteArray readAt(int fd, qint64 offset, qint64 max) {
    QByteArray data(max, Qt::Uninitialized);
    qint64 got = 0;
    while (got < max) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(max - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

// The line ends in the first `length` bytes of the file, scanning at most kMaxCountBytes of them
// (`all` false when it stopped there).
qint64 countLineEnds(int fd, qint64 length, bool *all) {
    *all = length <= ContentLimits::kMaxCountBytes;
    const qint64 end = qMin(length, ContentLimits::kMaxCountBytes);
    qint64 count = 0;
    for (qint64 at = 0; at < end;) {
        const QByteArray block = readAt(fd, at, qMin<qint64>(end - at, 1024 * 1024));
        if (block.isEmpty()) {
            *all = false;
            break;
        }
        count += block.count('\n');
        at += block.size();
    }
    return count;
}
} // namespace

QString UnreadableReason(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EINVAL:
    case EISDIR:
    case ELOOP:
    case ENXIO:
        return QStringLiteral("not a regular file");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("no longer there");
    default:
        return QString::fromLocal8Bit(::strerror(code)).toLower();
    }
}

bool AppendFileTail(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape,
                    QString *note) {
    Fd file;
    if (!openContent(file, path, note))
        return false;
    struct stat st {};
    const qint64 size = ::fstat(file.fd, &st) == 0 ? qint64(st.st_size) : 0;
    const qint64 start = qMax<qint64>(0, size - ContentLimits::kMaxReadBytes);
    const QByteArray window = readAt(file.fd, start, ContentLimits::kMaxReadBytes);
    bool counted = true;
    qint64 before = start > 0 ? countLineEnds(file.fd, start, &counted) : 0;

    QByteArrayView rest(window);
    if (start > 0) {
        // The line the window begins in started before it: it counts with the earlier ones. A
        // window inside one line shows that line's part, cut.
        const qsizetype nl = rest.indexOf('\n');
        if (nl >= 0) {
            rest = rest.sliced(nl + 1);
            ++before;
        }
    }
    QList<QByteArrayView> lines;
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf('\n');
        lines.append(nl < 0 ? rest : rest.first(nl + 1));
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
    }

    // The newest first, until the line limit or the file's share of the report is reached.
    const qsizetype limit = maxLines == 1 ? lines.size() : (maxLines == 0 ? 500 : maxLines);
    QList<QByteArray> shown;
    qsizetype bytes = 0;
    for (qsizetype i = lines.size() - 1; i >= 0 && shown.size() < limit; --i) {
        QByteArray raw = lines.at(i).toByteArray();
        const bool cut = raw.size() > ContentLimits::kMaxLineBytes;
        if (cut)
            raw.truncate(cutPoint(raw, ContentLimits::kMaxLineBytes));
        QByteArray line = RenderLine(raw, cut, htmlBreaks, escape);
        if (!shown.isEmpty() && bytes + line.size() > ContentLimits::kMaxFileBytes)
            break;
        bytes += line.size();
        shown.append(std::move(line));
    }
    before += lines.size() - shown.size();
    if (before > 0 || !counted) {
        out += (counted ? QByteArray("(") : QByteArray("(more than ")) + QByteArray::number(before) +
               " earlier lines not shown)";
        out += htmlBreaks ? "<BR>\r\n" : "\r\n";
    }
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        out += shown.at(i);
    if (start > 0 && note)
        *note = QStringLiteral("cut at 1 MB");
    return true;
}

bool AppendFileLines(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape,
                     QString *note) {
    Fd file;
    if (!openContent(file, path, note))
        return false;

    LineSink sink(out, htmlBreaks, maxLines, escape);
    QByteArray line;
    bool cut = false;
    qint64 total = 0;
    char block[64 * 1024];
    while (total < ContentLimits::kMaxReadBytes) {
        const ssize_t got = ::read(
            file.fd, block, size_t(qMin<qint64>(qint64(sizeof block), ContentLimits::kMaxReadBytes - total)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // What was read so far stays; the log says why the rest is missing.
            WriteLog(QStringLiteral("Cant load the file ") + path, 0);
            return true;
        }
        if (got == 0)
            break;
        total += got;
        QByteArrayView rest(block, got);
        while (!rest.isEmpty()) {
            const qsizetype nl = rest.indexOf('\n');
            const QByteArrayView piece = nl < 0 ? rest : rest.first(nl + 1);
            rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
            if (!cut) {
                line += piece;
                if (line.size() > ContentLimits::kMaxLineBytes) {
                    line.truncate(cutPoint(line, ContentLimits::kMaxLineBytes));
                    cut = true;
                }
            }
            if (nl >= 0) {
                if (!sink.add(line, cut))
                    return true;
                line.clear();
                cut = false;
            }
        }
    }
    // The size now, not at the open: a log written meanwhile has more than was read.
    struct stat st {};
    const bool more =
        total >= ContentLimits::kMaxReadBytes && ::fstat(file.fd, &st) == 0 && qint64(st.st_size) > total;
    if ((!line.isEmpty() || cut) && !sink.add(line, cut))
        return true;
    if (more) {
        sink.readLimitReached();
        if (note)
            *note = QStringLiteral("cut at 1 MB");
    }
    return true;
}

QString CanonicalFolder(const QString &folder) {
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

bool LiesInside(const QString &canonicalPath, const QString &canonicalFolder) {
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty())
        return false;
    const QString prefix =
        canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder : canonicalFolder + QLatin1Char('/');
    return canonicalPath.size() > prefix.size() && canonicalPath.startsWith(prefix);
}

QString ContentPath(const QString &canonicalFolder, const FileEntry &entry) {
    if (canonicalFolder.isEmpty() || inKernelFolder(canonicalFolder))
        return QString();
    if (entry.kind == QLatin1String("file"))
        return entry.path;
    if (entry.kind != QLatin1String("link"))
        return QString();
    // Resolved once; a loop of links resolves to nothing.
    const QString target = QFileInfo(entry.path).canonicalFilePath();
    if (!LiesInside(target, canonicalFolder) || inKernelFolder(target) ||
        RegularFile::kindAt(target) != QLatin1String("file"))
        return QString();
    return target;
}
