#include "support/ini.h"

#include "support/modlog.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QThread>

#include <sys/stat.h>

#include <cstring>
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
constexpr int kEmptyLockMs = 200;

// Larger settings files are read only this far and never written: no real one comes near it, and
// a file that does (a log written to the wrong name, a disk image) must not take the program's
// memory and time with it.
constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

// The file is kept as its bytes; lines are looked at one at a time and never stored, so memory
// stays the file's size whatever its number of lines.
struct Document {
    QByteArray bom;
    QByteArray body;                // the bytes after the byte-order mark
    QByteArray newLineEnd = "\r\n"; // the end of the file's first ended line
    // Read from UTF-16: the body holds UTF-8 made from it, so the file cannot be written back.
    bool wide = false;
};

// One line of the body: where it starts, its length without its end, and the length of its end.
struct LineAt {
    qsizetype begin = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
    qsizetype next() const { return begin + length + endLength; }
};

enum class Kind { Blank, Comment, Section, Key, Other };

// The line that starts at `from`: ended by CR LF, LF or a lone CR.
LineAt lineAt(QByteArrayView text, qsizetype from) {
    const char *begin = text.data() + from;
    const size_t rest = size_t(text.size() - from);
    const void *lf = std::memchr(begin, '\n', rest);
    const size_t upTo = lf ? size_t(static_cast<const char *>(lf) - begin) : rest;
    const void *cr = std::memchr(begin, '\r', upTo);
    if (cr) {
        const qsizetype length = static_cast<const char *>(cr) - begin;
        const bool crlf = size_t(length) + 1 < rest && begin[length + 1] == '\n';
        return LineAt{from, length, crlf ? 2 : 1};
    }
    return LineAt{from, qsizetype(upTo), lf ? 1 : 0};
}

// The bytes of a key line before its "=" (the whole line when it has none), without blanks.
QByteArrayView keyNameBytes(QByteArrayView raw) {
    const qsizetype eq = raw.indexOf('=');
    return (eq < 0 ? raw : raw.first(eq)).trimmed();
}

// What a line is; for a section its name. Lines that begin with a printable ASCII character (nearly
// all) are told apart without decoding them.
Kind kindOf(QByteArrayView raw, QString *sectionName = nullptr) {
    qsizetype at = 0;
    while (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t'))
        ++at;
    if (at == raw.size())
        return Kind::Blank;
    const uchar first = uchar(raw[at]);
    if (first > ' ' && first < 0x7F && first != '[')
        return first == ';' ? Kind::Comment : Kind::Key;
    const QString text = TextLines::decode(raw).trimmed();
    if (text.isEmpty())
        return Kind::Blank;
    if (text.startsWith(QLatin1Char(';')))
        return Kind::Comment;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
        if (close <= 0)
            return Kind::Other;
        if (sectionName)
            *sectionName = text.mid(1, close - 1).trimmed();
        return Kind::Section;
    }
    // A line without "=" is a key without a value, as the profile functions treat it.
    return Kind::Key;
}

// A key line's name and value, decoded apart: a Latin-1 key name and a UTF-8 value can share one
// line.
QString keyName(QByteArrayView raw) {
    return TextLines::decode(keyNameBytes(raw)).trimmed();
}
QString keyValue(QByteArrayView raw) {
    const qsizetype eq = raw.indexOf('=');
    return eq < 0 ? QString() : TextLines::decode(raw.sliced(eq + 1)).trimmed();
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

Document parse(const QByteArray &fileBytes) {
    Document doc;
    doc.body = narrowed(fileBytes, &doc.wide);
    if (doc.body.startsWith("\xEF\xBB\xBF")) {
        doc.bom = doc.body.first(3);
        doc.body.remove(0, 3);
    }
    for (qsizetype at = 0; at < doc.body.size();) {
        const LineAt line = lineAt(doc.body, at);
        if (line.endLength > 0) {
            doc.newLineEnd = doc.body.sliced(line.begin + line.length, line.endLength);
            break;
        }
        at = line.next();
    }
    return doc;
}

QByteArray serialise(const Document &doc) {
    return doc.bom + doc.body;
}

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArrayView rawOf(const Document &doc, const LineAt &line) {
    return QByteArrayView(doc.body).sliced(line.begin, line.length);
}

// The first line that opens `section`.
std::optional<LineAt> findSection(const Document &doc, const QString &section) {
    for (qsizetype at = 0; at < doc.body.size();) {
        const LineAt line = lineAt(doc.body, at);
        QString name;
        if (kindOf(rawOf(doc, line), &name) == Kind::Section && sameName(name, section))
            return line;
        at = line.next();
    }
    return std::nullopt;
}

// Within the section opened by `sectionLine`: the first line of `key`, and the last line that is
// not blank (the section line itself when there is none).
struct KeySearch {
    std::optional<LineAt> key;
    LineAt lastNonBlank;
};

KeySearch findKey(const Document &doc, const LineAt &sectionLine, const QString &key) {
    KeySearch found{std::nullopt, sectionLine};
    for (qsizetype at = sectionLine.next(); at < doc.body.size();) {
        const LineAt line = lineAt(doc.body, at);
        const QByteArrayView raw = rawOf(doc, line);
        const Kind kind = kindOf(raw);
        if (kind == Kind::Section)
            break;
        if (kind == Kind::Key && !found.key && sameName(keyName(raw), key))
            found.key = line;
        if (kind != Kind::Blank)
            found.lastNonBlank = line;
        at = line.next();
    }
    return found;
}

QString cleanForWriting(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed();
    // A byte-order mark at the start of a line or of a value reads as no character at all: a name
    // or value written with one would never read back as written.
    while (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    return text;
}

// A key name that would read back as a comment, a section or another key.
bool badKeyName(const QString &key) {
    return key.isEmpty() || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('[')) ||
           key.contains(QLatin1Char('='));
}

// Applies one key to the document; returns whether anything changed.
bool setKey(Document &doc, const QString &section, const QString &key, const QString &value) {
    const std::optional<LineAt> sectionLine = findSection(doc, section);
    if (!sectionLine) {
        if (!doc.body.isEmpty() && !doc.body.endsWith('\n') && !doc.body.endsWith('\r'))
            doc.body += doc.newLineEnd;
        doc.body += TextLines::encode(QLatin1Char('[') + section + QLatin1Char(']')) + doc.newLineEnd;
        doc.body += TextLines::encode(key + QLatin1Char('=') + value) + doc.newLineEnd;
        return true;
    }
    const KeySearch found = findKey(doc, *sectionLine, key);
    if (found.key) {
        const QByteArrayView raw = rawOf(doc, *found.key);
        if (keyValue(raw) == value && raw.contains('='))
            return false;
        // The file's spelling of the key stays, byte for byte (a Latin-1 name stays Latin-1).
        const QByteArray line = keyNameBytes(raw).toByteArray() + '=' + TextLines::encode(value);
        doc.body.replace(found.key->begin, found.key->length, line);
        return true;
    }
    const LineAt &last = found.lastNonBlank;
    QByteArray insert;
    if (last.endLength == 0)
        insert += doc.newLineEnd;
    insert += TextLines::encode(key + QLatin1Char('=') + value) + doc.newLineEnd;
    doc.body.insert(last.next(), insert);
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
bool takeLock(QLockFile &lock, const QString &lockPath) {
    lock.setStaleLockTime(kStaleLockMs);
    const QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        // A writer killed between creating the lock file and writing its process id into it leaves
        // a lock that names no one, which QLockFile honours for the whole stale time. A living
        // writer fills it at once, so one that has stayed empty a moment is taken over.
        qint64 pid = 0;
        QString host;
        QString app;
        if (!lock.getLockInfo(&pid, &host, &app) &&
            QFileInfo(lockPath).lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockMs)
            lock.removeStaleLockFile();
        QThread::msleep(kLockPollMs);
    }
    return true;
}

// Says once per file and run that it is too large, so reading it key by key does not flood the log.
void reportTooLarge(const QString &file, const QString &what) {
    static QSet<QString> reported;
    if (reported.contains(file + what))
        return;
    reported.insert(file + what);
    WriteLog(QStringLiteral("Settings file is larger than %1 MB, %2: ")
                     .arg(kMaxFileBytes / (1024 * 1024))
                     .arg(what) +
                 file,
             1);
}

bool readFile(const QString &file, QByteArray *bytes, bool *exists) {
    QFile f(file);
    *exists = f.exists();
    if (!*exists)
        return true;
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return false;
    if (f.size() > kMaxFileBytes) {
        // Written back, it would lose everything past what was read.
        reportTooLarge(file, QStringLiteral("not written"));
        return false;
    }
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

FileIdentity identityOf(const struct stat &st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The file for looking values up: as far as the limit reaches. A file met before is checked with
// one look at its times, not opened: a program start reads some sixty keys, and opening, checking
// and closing the file for each of them cost it a millisecond.
std::shared_ptr<const Document> readForLookUp(const QString &file) {
    static QMutex mutex;
    static std::vector<CachedDocument> cache;

    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return nullptr;
        if (S_ISREG(st.st_mode)) {
            const FileIdentity identity = identityOf(st);
            const QMutexLocker locked(&mutex);
            for (const CachedDocument &c : cache)
                if (c.file == file && c.identity == identity)
                    return c.doc;
        }
    }

    QFile f(file);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return nullptr;
    // What is kept is known by the file that was read, which may be a newer one than the look above.
    const bool known = ::fstat(f.handle(), &st) == 0 && S_ISREG(st.st_mode);
    std::shared_ptr<const Document> doc;
    if (f.size() <= kMaxFileBytes) {
        doc = std::make_shared<const Document>(parse(f.readAll()));
    } else {
        reportTooLarge(file, QStringLiteral("only its beginning is read"));
        doc = std::make_shared<const Document>(parse(f.read(kMaxFileBytes)));
    }
    if (known && st.st_size <= kMaxCachedBytes) {
        const QMutexLocker locked(&mutex);
        std::erase_if(cache, [&](const CachedDocument &c) { return c.file == file; });
        if (int(cache.size()) >= kMaxCachedFiles)
            cache.erase(cache.begin());
        cache.push_back({file, identityOf(st), doc});
    }
    return doc;
}

QString lookUp(const QString &file, const QString &section, const QString &key) {
    const std::shared_ptr<const Document> doc = readForLookUp(file);
    if (!doc)
        return QString();
    const std::optional<LineAt> sectionLine = findSection(*doc, section);
    if (!sectionLine)
        return QString();
    const KeySearch found = findKey(*doc, *sectionLine, key);
    if (!found.key)
        return QString();
    return valueAsRead(keyValue(rawOf(*doc, *found.key)));
}

} // namespace

QString ReadINI(const QString &file, const QString &section, const QString &key) {
    // Names are looked up as a write stores them: a name cut at a NUL reads what it wrote.
    const QString s = cleanForWriting(section);
    const QString k = cleanForWriting(key);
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

    // Settings written again as they are (a window's place at every start) need no lock: the lock
    // file is flushed to the disk as it is taken, a wait at start for nothing. A write by another
    // program just after this look is the same as one just after a write.
    if (const std::shared_ptr<const Document> now = readForLookUp(file); now && !now->wide) {
        Document probe = *now;
        bool changes = false;
        for (const auto &kv : keys)
            changes |= setKey(probe, s, cleanForWriting(kv.first), cleanForWriting(kv.second));
        if (!changes)
            return true;
    }

    // Never written without the lock: the holder's own write would otherwise undo this one.
    const QString lockPath = file + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    // QLockFile reads a lock file it finds to see whether its owner lives: a FIFO or a device in
    // its place would hold that read for good. Such a thing is a lock no one ever frees.
    const QFileInfo lockInfo(lockPath);
    const bool lockIsNoFile = lockInfo.exists() && !lockInfo.isFile();
    if (lockIsNoFile || !takeLock(lock, lockPath)) {
        if (lockIsNoFile || lock.error() == QLockFile::LockFailedError)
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
    const std::shared_ptr<const Document> doc = readForLookUp(file);
    return doc && findSection(*doc, cleanForWriting(section)).has_value();
}

bool INIKeyExists(const QString &file, const QString &section, const QString &key) {
    const std::shared_ptr<const Document> doc = readForLookUp(file);
    if (!doc)
        return false;
    const std::optional<LineAt> sectionLine = findSection(*doc, cleanForWriting(section));
    return sectionLine && findKey(*doc, *sectionLine, cleanForWriting(key)).key.has_value();
}
