#include "timer/records/diary.h"

#include "support/clock.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/regularfile.h"
#include "support/textlines.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// What the duplicate test and the identifiers need of one diary file, gathered line by line.
struct DiaryScan {
    QByteArray bytes; // the file as it was scanned
    qsizetype lineCount = 0;
    QString firstLine;     // trimmed
    QSet<QString> records; // date, time and caption of each record, joined by the separator
    QSet<QString> ids;     // each line's text before its first separator
    // By the first 9 characters of a line: the greatest and the last of its first 13.
    QHash<QString, QString> greatest;
    QHash<QString, QString> last;
};

struct DiaryState {
    QString folder;
    QString current;
    // The last file scanned. Every record reads the month's file twice (duplicate test,
    // identifier); rescanning all of it each time made a month of records quadratic.
    QString scannedPath;
    std::optional<DiaryScan> scan;
};

DiaryState &state() {
    static DiaryState s;
    return s;
}

constexpr int kIdLength = 13;
constexpr int kPrefixLength = 9;

// Older settings end the folder with "\", which is a name character here.
QString normalisedFolder(const QString &folder) {
    QString f = folder;
    while (f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

bool folderExists(const QString &folder) {
    return QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).isDir();
}

// A diary line is one record, and a line break in a field would end it there and begin another
// with the rest: each break (CR LF, CR or LF) is written as a space, the caption being one line
// on screen anyway. A field before the caption loses separators the same way, as one would shift
// every field after it; the caption, last, may keep its own.
QString diaryField(QString text, bool last, QChar separator = kDiarySeparator) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!last)
        text.replace(separator, QLatin1Char(' '));
    return text;
}

QString recordKey(const QString &dateText, const QString &timeText, const QString &caption) {
    return dateText + kDiarySeparator + timeText + kDiarySeparator + caption;
}

void addLine(DiaryScan &scan, const QString &line) {
    if (scan.lineCount++ == 0)
        scan.firstLine = line.trimmed();
    QString record = line;
    if (record.endsWith(kDiarySeparator))
        record.chop(1);
    const QStringList fields = record.split(kDiarySeparator);
    // The caption is the last field and may itself hold separators.
    if (fields.size() >= 15)
        scan.records.insert(recordKey(fields.at(1), fields.at(3), fields.mid(14).join(kDiarySeparator)));
    const qsizetype sep = line.indexOf(kDiarySeparator);
    scan.ids.insert(sep < 0 ? line : line.left(sep));
    const QString id = line.left(kIdLength);
    const QString prefix = id.left(kPrefixLength);
    scan.last.insert(prefix, id);
    const auto greatest = scan.greatest.constFind(prefix);
    if (greatest == scan.greatest.cend() || id > *greatest)
        scan.greatest.insert(prefix, id);
}

// Adds the lines of `bytes`, each without its line end.
void addLines(DiaryScan &scan, QByteArrayView bytes) {
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype to = bytes.indexOf('\n', from);
        to = to < 0 ? bytes.size() : to + 1;
        addLine(scan, TextLines::decode(TextLines::withoutLineEnd(bytes.sliced(from, to - from))));
        from = to;
    }
}

// The scan of the file at `path`; nothing when it cannot be read. A file that only grew since the
// last scan has just its new lines scanned.
const DiaryScan *scanOf(const QString &path) {
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    DiaryState &s = state();
    if (s.scan && s.scannedPath == path && bytes.startsWith(s.scan->bytes) &&
        (s.scan->bytes.isEmpty() || s.scan->bytes.endsWith('\n'))) {
        addLines(*s.scan, QByteArrayView(bytes).sliced(s.scan->bytes.size()));
    } else {
        s.scan.emplace();
        s.scannedPath = path;
        addLines(*s.scan, bytes);
    }
    s.scan->bytes = std::move(bytes);
    return &*s.scan;
}

QString dateDigits(const QDate &date);

// `candidate`, or the first identifier after it that no line of the file begins with. The rules
// above can point at one in use: a first line with another letter hides the "D" lines, a greatest
// match that ends in letters restarts at 0001, and the 13 characters looked at cannot tell the
// 10000th record of a day from the 1000th.
QString unusedID(const QSet<QString> &used, QString candidate, const QDate &date) {
    const qsizetype prefix = 1 + dateDigits(date).size();
    while (used.contains(candidate))
        candidate = candidate.left(prefix) +
                    QStringLiteral("%1").arg(candidate.mid(prefix).toLongLong() + 1, 4, 10, QLatin1Char('0'));
    return candidate;
}

QString dateDigits(const QDate &date) {
    return QString::number(date.year()) + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString DiaryFolder() {
    return state().folder;
}

void SetDiaryFolder(const QString &folder) {
    state().folder = normalisedFolder(folder);
}

QString CurrentDiaryFile() {
    return state().current;
}

void SetCurrentDiaryFile(const QString &path) {
    state().current = path;
}

void ResetDiaryForTest() {
    state() = DiaryState{};
}

void InitDiary(const QString &settingsFile) {
    const QString file = settingsFile.isEmpty() ? SettingsFile() : settingsFile;
    SetDiaryFolder(Settings::read(SettingKey::DiaryDataPath, file));
    state().current = GetDiaryFileName(Platform::clock().now().date());
}

QString GetDiaryFileName(const QDate &date) {
    const QString path = ResolvePath(state().folder + QStringLiteral("D") +
                                     date.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".dat"));
    if (!QFileInfo::exists(path)) {
        // A folder that is missing is reported by the writer; the name is still the month's.
        QFile file(path);
        if (RegularFile::open(file, QIODevice::WriteOnly | QIODevice::Append))
            file.write(TextLines::kLineEnd);
    }
    return path;
}

std::optional<bool> DiaryFileHoldsRecord(const QString &file, const QString &dateText,
                                         const QString &timeText, const QString &text) {
    const DiaryScan *scan = scanOf(file);
    if (!scan)
        return std::nullopt;
    // A date or time holding the separator never equals a field.
    if (dateText.contains(kDiarySeparator) || timeText.contains(kDiarySeparator))
        return false;
    // Compared as the line holds them.
    return scan->records.contains(
        recordKey(diaryField(dateText, false), diaryField(timeText, false), diaryField(text, true)));
}

bool DiaryRecordExists(const QString &dateText, const QString &timeText, const QString &text) {
    return DiaryFileHoldsRecord(state().current, dateText, timeText, text).value_or(false);
}

QString GetUniqueID(const QString &file, const QDate &date, QChar separator) {
    const DiaryScan *scan = scanOf(file);
    if (!scan || scan->lineCount == 0) {
        Platform::prompter().enqueue(QString(),
                                     QStringLiteral("Cant open filename '") + file + QStringLiteral("'"));
        return QString();
    }
    const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    // A first line that is a record without identifier begins with the separator, which would
    // become part of every identifier and shift the fields of every record after it.
    const bool noLetter = scan->firstLine.isEmpty() || scan->firstLine.front() == separator;
    const QString letter = noLetter ? name.left(1) : scan->firstLine.left(1);
    const QString prefix = letter + dateDigits(date);

    QString next;
    if (const auto greatest = scan->greatest.constFind(prefix); greatest != scan->greatest.cend()) {
        const QString last = scan->last.value(prefix);
        const qsizetype sep = last.indexOf(separator);
        WriteLog(QStringLiteral("GetUniqueID : old ID = ") + (sep < 0 ? QString() : last.left(sep)), 3);
        next = createNextID(date, *greatest);
    } else {
        const QString letterForNew =
            file.right(3).toUpper() == QLatin1String("DAT") ? QStringLiteral("D") : QStringLiteral("C");
        next = letterForNew + dateDigits(date) + QStringLiteral("0001");
    }
    return unusedID(scan->ids, next, date);
}

QString createNextID(const QDate &date, const QString &lastId) {
    if (lastId.isEmpty()) {
        WriteLog(QStringLiteral("createNextID was passed null ID"), 1);
        return QString();
    }
    const QString digits = dateDigits(date);
    if (QString::number(date.year()).size() < 4)
        Platform::prompter().enqueue(
            QString(),
            QStringLiteral(
                "ERROR - txtYear in getUniqueID is less than 4 digits - what the hell is going on here ?"));
    const int sequence = lastId.mid(1, 8) != digits ? 1 : lastId.right(4).toInt() + 1;
    const QString result =
        lastId.left(1) + digits + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
    WriteLog(QStringLiteral("createNextID = ") + result, 3);
    return result;
}

QString DiaryRecordToLine(const DiaryRecord &record, QChar separator, const QString &tail) {
    if (record.ID.trimmed().isEmpty() && record.Category.trimmed().isEmpty() &&
        record.TimeText.trimmed().isEmpty() && record.Text.trimmed().isEmpty()) {
        WriteLog(QStringLiteral("This record does not have an id - ") + record.DateText + QLatin1Char(' ') +
                     record.TimeText + QLatin1Char(' ') + record.Text,
                 3);
        return QString();
    }
    const QStringList fields{record.ID,     record.DateText, record.Category, record.TimeText, record.Minutes,
                             record.Source, record.Extra1,   record.Extra2,   record.Extra3,   record.Extra4,
                             record.Extra5, record.Extra6,   record.Extra7,   record.Extra8,   record.Text};
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i)
        line += diaryField(fields.at(i), i == fields.size() - 1, separator) + separator;
    return line + tail;
}

void AddDiaryRecord(DiaryRecord &record) {
    if (state().current.isEmpty())
        InitDiary(QString());

    const QDate date(record.DateText.mid(0, 4).toInt(), record.DateText.mid(4, 2).toInt(),
                     record.DateText.mid(6, 2).toInt());
    if (!date.isValid()) {
        WriteLog(QStringLiteral("AddDiaryRecord: Cant add ") + record.Text +
                     QStringLiteral("  - invalid date '") + record.DateText + QStringLiteral("'"),
                 0);
        return;
    }
    if (!folderExists(state().folder)) {
        WriteLog(QStringLiteral("AddDiaryRecord: Cant add ") + record.Text +
                     QStringLiteral("  - diary folder does not exist '") + state().folder +
                     QStringLiteral("'"),
                 0);
        return;
    }
    // The duplicate test and the identifier look at the file the record goes to, so identifiers
    // stay unique within a month's file.
    state().current = GetDiaryFileName(date);
    const auto exists = DiaryFileHoldsRecord(state().current, record.DateText, record.TimeText, record.Text);
    if (!exists) {
        WriteLog(QStringLiteral("AddDiaryRecord: Cant add ") + record.Text +
                     QStringLiteral("  - cannot read diary file '") + state().current + QStringLiteral("'"),
                 0);
        return;
    }
    if (*exists) {
        WriteLog(QStringLiteral("AddDiaryRecord: Cant add ") + record.Text +
                     QStringLiteral("  - already exists"),
                 3);
        return;
    }

    record.ID = GetUniqueID(state().current, date, kDiarySeparator);
    if (record.ID.endsWith(kDiarySeparator))
        record.ID.chop(1);

    const QString line = DiaryRecordToLine(record, kDiarySeparator, QString());
    if (line.trimmed().isEmpty()) {
        WriteLog(QStringLiteral("Trying to add blank record - aborting"), 0);
        return;
    }
    WriteLog(QStringLiteral("AddDiaryRecord (File Append) to ") + state().current + QStringLiteral(" - ") +
                 line,
             3);

    // A failed append loses the record without a message, as the diary has always done.
    QByteArray bytes = TextLines::encode(line) + TextLines::kLineEnd;
    if (TextLines::lacksFinalLineEnd(state().current))
        bytes.prepend(TextLines::kLineEnd);
    QFile file(state().current);
    if (RegularFile::open(file, QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}
