#include "support/ini.h"

#include "support/modlog.h"
#include "support/textlines.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxValueLength = 32000;
// Writes run on the window's thread: a held lock may keep it busy this long, no longer.
constexpr int kLockWaitMs = 1000;
constexpr int kLockPollMs = 2;
// A lock left by a program that died is taken over at once when its process is gone; one whose
// file has not been touched for this long is taken over too (the process id was reused meanwhile).
constexpr int kStaleLockMs = 10000;

struct Line {
    enum Kind { Blank, Comment, Section, Key, Other };
    QByteArray raw;    // the line's bytes without its line end
    QByteArray ending; // "\r\n", "\n", "\r" or "" (the file's last line may have none)
    Kind kind = Blank;
    QString name;  // section or key name, trimmed
    QString value; // key value, trimmed (as in the file, quotes kept)
};

struct Document {
    QByteArray bom;
    std::vector<Line> lines;
    QByteArray newLineEnd = "\r\n";
    // Read from UTF-16: the lines hold UTF-8 made from it, so the file cannot be written back.
    bool wide = false;
};

// The bytes of a key line before its "=" (the whole line when it has none), without blanks.
QByteArray keyNameBytes(const QByteArray &raw) {
    const qsizetype eq = raw.indexOf('=');
    return (eq < 0 ? raw : raw.left(eq)).trimmed();
}

void classify(Line &line) {
    const QString text = TextLines::decode(line.raw).trimmed();
    line.name.clear();
    line.value.clear();
    if (text.isEmpty()) {
        line.kind = Line::Blank;
    } else if (text.startsWith(QLatin1Char(';'))) {
        line.kind = Line::Comment;
    } else if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Line::Section;
            line.name = text.mid(1, close - 1).trimmed();
        } else {
            line.kind = Line::Other;
        }
    } else {
        // A line without "=" is a key without a value, as the profile functions treat it. Name and
        // value are decoded apart: a Latin-1 key name and a UTF-8 value can share one line.
        line.kind = Line::Key;
        line.name = TextLines::decode(keyNameBytes(line.raw)).trimmed();
        const qsizetype eq = line.raw.indexOf('=');
        if (eq >= 0)
            line.value = TextLines::decode(QByteArrayView(line.raw).sliced(eq + 1)).trimmed();
    }
}

// UTF-16 with its byte-order mark (as some editors save), as UTF-8 without it; other bytes as
// they are.
QByteArray narrowed(const QByteArray &bytes, bool *wide) {
    std::optional<QStringConverter::Encoding> encoding;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = QStringConverter::Utf16BE;
    *wide = encoding.has_value();
    if (!encoding)
        return bytes;
    QStringDecoder decoder(*encoding);
    return QString(decoder.decode(QByteArrayView(bytes).sliced(2))).toUtf8();
}

// The length of the first line of `text` without its end, and the end: CR LF, LF or CR.
qsizetype lineLength(QByteArrayView text, QByteArray *ending) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            *ending = "\n";
            return i;
        }
        if (text[i] == '\r') {
            *ending = i + 1 < text.size() && text[i + 1] == '\n' ? QByteArray("\r\n") : QByteArray("\r");
            return i;
        }
    }
    ending->clear();
    return text.size();
}

Document parse(const QByteArray &fileBytes) {
    Document doc;
    const QByteArray bytes = narrowed(fileBytes, &doc.wide);
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) {
        doc.bom = rest.first(3).toByteArray();
        rest = rest.sliced(3);
    }
    bool endingSeen = false;
    while (!rest.isEmpty()) {
        Line line;
        const qsizetype length = lineLength(rest, &line.ending);
        line.raw = rest.first(length).toByteArray();
        rest = rest.sliced(length + line.ending.size());
        if (!endingSeen && !line.ending.isEmpty()) {
            doc.newLineEnd = line.ending;
            endingSeen = true;
        }
        classify(line);
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

QByteArray serialise(const Document &doc) {
    QByteArray out = doc.bom;
    for (const Line &line : doc.lines) {
        out += line.raw;
        out += line.ending;
    }
    return out;
}

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first section called `section`, or -1.
qsizetype findSection(const Document &doc, const QString &section) {
    for (size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].kind == Line::Section && sameName(doc.lines[i].name, section))
            return qsizetype(i);
    return -1;
}

// One past the last line of the section that starts at `start`.
qsizetype sectionEnd(const Document &doc, qsizetype start) {
    qsizetype i = start + 1;
    while (i < qsizetype(doc.lines.size()) && doc.lines[size_t(i)].kind != Line::Section)
        ++i;
    return i;
}

qsizetype findKey(const Document &doc, qsizetype sectionLine, const QString &key) {
    const qsizetype end = sectionEnd(doc, sectionLine);
    for (qsizetype i = sectionLine + 1; i < end; ++i)
        if (doc.lines[size_t(i)].kind == Line::Key && sameName(doc.lines[size_t(i)].name, key))
            return i;
    return -1;
}

QString cleanForWriting(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

// A key name that would read back as a comment, a section or another key.
bool badKeyName(const QString &key) {
    return key.isEmpty() || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('[')) ||
           key.contains(QLatin1Char('='));
}

Line makeLine(const QString &text, const QByteArray &ending) {
    Line line;
    line.raw = TextLines::encode(text);
    line.ending = ending;
    classify(line);
    return line;
}

void ensureEnding(Document &doc, size_t index) {
    if (doc.lines[index].ending.isEmpty())
        doc.lines[index].ending = doc.newLineEnd;
}

// Applies one key to the document; returns whether anything changed.
bool setKey(Document &doc, const QString &section, const QString &key, const QString &value) {
    const qsizetype sectionLine = findSection(doc, section);
    if (sectionLine < 0) {
        if (!doc.lines.empty())
            ensureEnding(doc, doc.lines.size() - 1);
        doc.lines.push_back(makeLine(QLatin1Char('[') + section + QLatin1Char(']'), doc.newLineEnd));
        doc.lines.push_back(makeLine(key + QLatin1Char('=') + value, doc.newLineEnd));
        return true;
    }
    const qsizetype keyLine = findKey(doc, sectionLine, key);
    if (keyLine >= 0) {
        Line &line = doc.lines[size_t(keyLine)];
        if (line.value == value && TextLines::decode(line.raw).contains(QLatin1Char('=')))
            return false;
        // The file's spelling of the key stays, byte for byte (a Latin-1 name stays Latin-1).
        line.raw = keyNameBytes(line.raw) + '=' + TextLines::encode(value);
        classify(line);
        return true;
    }
    qsizetype last = sectionLine;
    const qsizetype end = sectionEnd(doc, sectionLine);
    for (qsizetype i = sectionLine + 1; i < end; ++i)
        if (doc.lines[size_t(i)].kind != Line::Blank)
            last = i;
    ensureEnding(doc, size_t(last));
    doc.lines.insert(doc.lines.begin() + last + 1, makeLine(key + QLatin1Char('=') + value, doc.newLineEnd));
    return true;
}

// A trimmed value as ReadINI hands it out. The blanks inside a pair of quotes are the value's own,
// so nothing is trimmed after the quotes are gone.
QString valueAsRead(QString value) {
    const qsizetype nul = value.indexOf(QChar(0));
    const bool cut = nul >= 0;
    if (cut)
        value.truncate(nul);
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    else if (cut)
        value = value.trimmed();
    value.truncate(kMaxValueLength);
    return value;
}

// QLockFile's own wait doubles its pause up to the timeout, which gives a second writer only a few
// looks at a lock that a busy writer frees for moments at a time; short, even pauses do not.
bool takeLock(QLockFile &lock) {
    lock.setStaleLockTime(kStaleLockMs);
    const QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(kLockPollMs);
    }
    return true;
}

bool readFile(const QString &file, QByteArray *bytes, bool *exists) {
    QFile f(file);
    *exists = f.exists();
    if (!*exists)
        return true;
    if (QFileInfo(file).isDir() || !f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// The programs read dozens of keys in a row (at start, when a timer opens) and rarely write: the
// parsed file is kept while the file on disk is the same one. Every write replaces the file (a new
// inode) and an edit in place changes its times, so a changed file is always read afresh.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity &o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Small files only: a settings file is a few kilobytes, and a huge one is not worth holding.
constexpr qint64 kMaxCachedBytes = 1 << 20;
constexpr int kMaxCachedFiles = 8;

struct CachedDocument {
    QString file;
    FileIdentity identity;
    std::shared_ptr<const Document> doc;
};

std::shared_ptr<const Document> readDocument(const QString &file) {
    static QMutex mutex;
    static std::vector<CachedDocument> cache;

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    struct stat st {};
    const bool known = ::fstat(f.handle(), &st) == 0 && S_ISREG(st.st_mode);
    const FileIdentity identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    if (known) {
        const QMutexLocker locked(&mutex);
        for (const CachedDocument &c : cache)
            if (c.file == file && c.identity == identity)
                return c.doc;
    }
    auto doc = std::make_shared<const Document>(parse(f.readAll()));
    if (known && st.st_size <= kMaxCachedBytes) {
        const QMutexLocker locked(&mutex);
        std::erase_if(cache, [&](const CachedDocument &c) { return c.file == file; });
        if (int(cache.size()) >= kMaxCachedFiles)
            cache.erase(cache.begin());
        cache.push_back({file, identity, doc});
    }
    return doc;
}

QString lookUp(const QString &file, const QString &section, const QString &key) {
    const std::shared_ptr<const Document> parsed = readDocument(file);
    if (!parsed)
        return QString();
    const Document &doc = *parsed;
    const qsizetype sectionLine = findSection(doc, section);
    if (sectionLine < 0)
        return QString();
    const qsizetype keyLine = findKey(doc, sectionLine, key);
    if (keyLine < 0)
        return QString();
    return valueAsRead(doc.lines[size_t(keyLine)].value);
}

} // namespace

QString ReadINI(const QString &file, const QString &section, const QString &key) {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (file.isEmpty() || s.isEmpty() || k.isEmpty())
        return QString();
    QString value = lookUp(file, s, k);
    // A second look, for a file that was being replaced at the first one.
    if (value.isEmpty())
        value = lookUp(file, s, k);
    return value;
}

bool WriteINIKeys(const QString &file, const QString &section, const QList<QPair<QString, QString>> &keys) {
    const QString s = cleanForWriting(section);
    if (file.isEmpty() || s.isEmpty())
        return false;
    for (const auto &kv : keys)
        if (badKeyName(cleanForWriting(kv.first)))
            return false;

    // Never written without the lock: the holder's own write would otherwise undo this one.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!takeLock(lock)) {
        if (lock.error() == QLockFile::LockFailedError)
            WriteLog(QStringLiteral("Settings file is locked by another program, not written: ") + file, 1);
        return false;
    }

    QByteArray bytes;
    bool exists = false;
    if (!readFile(file, &bytes, &exists))
        return false;
    Document doc = parse(bytes);
    if (doc.wide) {
        // Written back as UTF-16 or not at all: 8-bit lines in it would be garbage to every reader.
        WriteLog(QStringLiteral("Settings file is UTF-16 text, not written: ") + file, 1);
        return false;
    }
    bool changed = false;
    for (const auto &kv : keys)
        changed |= setKey(doc, s, cleanForWriting(kv.first), cleanForWriting(kv.second));
    if (!changed)
        return true;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(serialise(doc));
    return out.commit();
}

bool WriteINI(const QString &section, const QString &key, const QString &value, const QString &file) {
    return WriteINIKeys(file, section, {{key, value}});
}

QString INIValueAfterWrite(const QString &value) {
    return valueAsRead(cleanForWriting(value));
}

bool INISectionExists(const QString &file, const QString &section) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return findSection(parse(f.readAll()), section.trimmed()) >= 0;
}

bool INIKeyExists(const QString &file, const QString &section, const QString &key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const Document doc = parse(f.readAll());
    const qsizetype sectionLine = findSection(doc, section.trimmed());
    return sectionLine >= 0 && findKey(doc, sectionLine, key.trimmed()) >= 0;
}
