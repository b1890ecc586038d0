#include "support/ini.h"

#include "support/modlog.h"
#include "support/textlines.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <vector>

namespace {

constexpr int kMaxValueLength = 32000;
constexpr int kLockWaitMs = 5000;
// A lock left by a program that died is taken over at once when its process is gone; this bounds
// the wait when the process id was reused meanwhile.
constexpr int kStaleLockMs = 10000;

struct Line {
    enum Kind { Blank, Comment, Section, Key, Other };
    QByteArray raw;    // the line's bytes without its line end
    QByteArray ending; // "\r\n", "\n" or "" (the file's last line may have none)
    Kind kind = Blank;
    QString name;  // section or key name, trimmed
    QString value; // key value, trimmed (as in the file, quotes kept)
};

struct Document {
    QByteArray bom;
    std::vector<Line> lines;
    QByteArray newLineEnd = "\r\n";
};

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
        // A line without "=" is a key without a value, as the profile functions treat it.
        line.kind = Line::Key;
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0) {
            line.name = text;
        } else {
            line.name = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed();
        }
    }
}

Document parse(const QByteArray &bytes) {
    Document doc;
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) {
        doc.bom = rest.first(3).toByteArray();
        rest = rest.sliced(3);
    }
    bool endingSeen = false;
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf('\n');
        Line line;
        QByteArrayView whole = nl < 0 ? rest : rest.first(nl + 1);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (whole.endsWith("\r\n"))
            line.ending = "\r\n";
        else if (whole.endsWith('\n'))
            line.ending = "\n";
        line.raw = whole.first(whole.size() - line.ending.size()).toByteArray();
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
        // The file's spelling of the key stays.
        line = makeLine(line.name + QLatin1Char('=') + value, line.ending);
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

QString lookUp(const QString &file, const QString &section, const QString &key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const Document doc = parse(f.readAll());
    const qsizetype sectionLine = findSection(doc, section);
    if (sectionLine < 0)
        return QString();
    const qsizetype keyLine = findKey(doc, sectionLine, key);
    if (keyLine < 0)
        return QString();
    QString value = doc.lines[size_t(keyLine)].value;
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    value.truncate(kMaxValueLength);
    return value.trimmed();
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
        if (cleanForWriting(kv.first).isEmpty())
            return false;

    QLockFile lock(file + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    const bool locked = lock.tryLock(kLockWaitMs);
    if (!locked && lock.error() == QLockFile::LockFailedError)
        WriteLog(QStringLiteral("Settings file is locked by another program, writing anyway: ") + file, 1);

    QByteArray bytes;
    bool exists = false;
    if (!readFile(file, &bytes, &exists))
        return false;
    Document doc = parse(bytes);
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
