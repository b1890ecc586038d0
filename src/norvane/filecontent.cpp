#include "norvane/filecontent.h"

#include "norvane/htmltext.h"
#include "support/modlog.h"
#include "support/textlines.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
} // namespace

bool AppendFileLines(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape) {
    Fd file;
    file.fd =
        path.isEmpty() ? -1 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        WriteLog(QStringLiteral("Cant load the file ") + path, 0);
        return false;
    }

    LineSink sink(out, htmlBreaks, maxLines, escape);
    QByteArray line;
    bool cut = false;
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // What was read so far stays; the log says why the rest is missing.
            WriteLog(QStringLiteral("Cant load the file ") + path, 0);
            return true;
        }
        if (got == 0)
            break;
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
    if (!line.isEmpty() || cut)
        sink.add(line, cut);
    return true;
}
