#include "timer/records/diary.h"

#include "support/clock.h"
#include "support/clspath.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/textlines.h"
#include "timer/settings/settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

struct DiaryState {
    QString folder;
    QString current;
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

// The file's lines without their line ends; nothing when it cannot be read.
std::optional<QStringList> readLines(const QString &path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype to = bytes.indexOf('\n', from);
        if (to < 0)
            to = bytes.size();
        else
            ++to;
        lines << TextLines::decode(TextLines::withoutLineEnd(QByteArrayView(bytes).sliced(from, to - from)));
        from = to;
    }
    return lines;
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
    SetDiaryFolder(ReadINI(file, QStringLiteral("Diary"), QStringLiteral("dataPath")));
    state().current = GetDiaryFileName(Platform::clock().now().date());
}

QString GetDiaryFileName(const QDate &date) {
    const QString path = ResolvePath(state().folder + QStringLiteral("D") +
                                     date.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".dat"));
    if (!QFileInfo::exists(path)) {
        // A folder that is missing is reported by the writer; the name is still the month's.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(TextLines::kLineEnd);
    }
    return path;
}

std::optional<bool> DiaryFileHoldsRecord(const QString &file, const QString &dateText,
                                         const QString &timeText, const QString &text) {
    const auto lines = readLines(file);
    if (!lines)
        return std::nullopt;
    for (QString line : *lines) {
        if (line.endsWith(kDiarySeparator))
            line.chop(1);
        const QStringList fields = line.split(kDiarySeparator);
        if (fields.size() < 15)
            continue;
        // The caption is the last field and may itself hold separators.
        const QString caption = fields.mid(14).join(kDiarySeparator);
        if (fields.at(1) == dateText && fields.at(3) == timeText && caption == text)
            return true;
    }
    return false;
}

bool DiaryRecordExists(const QString &dateText, const QString &timeText, const QString &text) {
    return DiaryFileHoldsRecord(state().current, dateText, timeText, text).value_or(false);
}

QString GetUniqueID(const QString &file, const QDate &date, QChar separator) {
    const auto lines = readLines(file);
    if (!lines || lines->isEmpty()) {
        Platform::prompter().enqueue(QString(),
                                     QStringLiteral("Cant open filename '") + file + QStringLiteral("'"));
        return QString();
    }
    const QString first = lines->first().trimmed();
    const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    const QString letter = first.isEmpty() ? name.left(1) : first.left(1);
    const QString prefix = letter + dateDigits(date);

    QString last;
    QString greatest;
    for (const QString &line : *lines) {
        const QString id = line.left(kIdLength);
        if (id.left(kPrefixLength) != prefix)
            continue;
        last = id;
        if (greatest.isEmpty() || id > greatest)
            greatest = id;
    }
    if (!greatest.isEmpty()) {
        const qsizetype sep = last.indexOf(separator);
        WriteLog(QStringLiteral("GetUniqueID : old ID = ") + (sep < 0 ? QString() : last.left(sep)), 3);
        return createNextID(date, greatest);
    }
    const QString letterForNew =
        file.right(3).toUpper() == QLatin1String("DAT") ? QStringLiteral("D") : QStringLiteral("C");
    return letterForNew + dateDigits(date) + QStringLiteral("0001");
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
    for (const QString &f : fields)
        line += f + separator;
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
    QFile file(state().current);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(TextLines::encode(line) + TextLines::kLineEnd);
}
