#include "norvane/filecontent.h"

#include "norvane/htmltext.h"
#include "support/modlog.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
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
        const QString text = TextLines::decode(TextLines::withoutLineEnd(raw));
        m_out += m_escape ? EscapeHtml(text).toLatin1() : TextLines::encode(text);
        if (cut)
            m_out += " [LINE CUT]";
        if (m_htmlBreaks)
            m_out += "<BR>";
        m_out += "\r\n";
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
} // namespace

bool AppendFileLines(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape) {
    Fd file;
    file.fd = RegularFile::openForReading(path, false);
    if (file.fd < 0 || onKernelFileSystem(file.fd)) {
        WriteLog(QStringLiteral("Cant load the file ") + path, 0);
        return false;
    }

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
    if (more)
        sink.readLimitReached();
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
