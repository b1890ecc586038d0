/*
 * Appends one CSV line per recorded event to a main log and, when a dated name is in force, to a
 * second log named after the main one plus the current day, week or month. The main path is read
 * from the settings on first use and kept in a shared state that the setters can replace. The
 * second name is worked out again from the settings and today's date on every record, so a new
 * period starts a new file. Each append first checks that the file can be written, then writes the
 * header (for a new file) and the line unbuffered, cutting the file back if the write comes up
 * short. Failures are logged with a number and a description; a main-log failure is also queued as
 * a box for the user.
 */
#include "timer/records/csvlog.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/regularfile.h"
#include "support/textlines.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// Shared by every function below through state(). mainPath stays unset until CsvFile first reads
// the setting, so a SetCsvFile made before that call wins over the setting. An empty secondPath
// means the second log is off.
struct CsvState {
    std::optional<QString> mainPath;
    QString secondPath;
};

// One instance for the process, built on the first call.
CsvState &state() {
    static CsvState s;
    return s;
}

// The error number and description a failed append is logged with, after the runtime's numbering
// the log readers already know.
// The reason, for the user, says what went wrong in words.
struct Failure {
    int number;
    QString description;
    QString reason;
};

const Failure kInUse{
    70, QStringLiteral("Permission denied"),
    QStringLiteral("another program holds it locked (a spreadsheet, perhaps), or it may not be "
                   "written (permission denied)")};
const Failure kPathNotFound{76, QStringLiteral("Path not found"),
                            QStringLiteral("its folder does not exist")};
const Failure kAccessError{75, QStringLiteral("Path/File access error"),
                           QStringLiteral("it is not a file that can be written (a folder, or not a regular "
                                          "file)")};
const Failure kBadName{5, QStringLiteral("Invalid procedure call or argument"), QString()};

// Judges from the path alone why a file cannot be appended to, checked in this order: an empty
// path or a folder, then a missing parent folder, then an existing file (taken as locked or
// read-only), else an access error. Example: "missing/log.csv" with no "missing" folder gives
// kPathNotFound.
Failure whyNotAppendable(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        return kAccessError;
    if (!info.dir().exists())
        return kPathNotFound;
    if (info.exists())
        return kInUse;
    return kAccessError;
}

// Appends `line`, after the header when the file is new. Nothing when it worked. A write that fails
// part way (a full disk) is taken back, so no torn line is left for the next record to join.
std::optional<Failure> appendWithHeader(const QString &path, const QString &line) {
    // Decided before opening, because opening for append creates the file, which would then always
    // exist.
    const bool isNew = !QFileInfo::exists(path);
    // A last line without a line end gets one first, so the new line does not join it.
    const bool endLastLine = !isNew && TextLines::lacksFinalLineEnd(path);
    QFile file(path);
    // Unbuffered: bytes a failed write left in a buffer would be written when the file closes, after
    // the cut.
    if (!RegularFile::open(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return whyNotAppendable(path);
    // The size to cut back to if the write comes up short.
    const qint64 before = file.size();
    QByteArray bytes;
    if (isNew)
        bytes += QByteArray(kCsvHeader) + TextLines::kLineEnd;
    if (endLastLine)
        bytes += TextLines::kLineEnd;
    bytes += TextLines::encode(line) + TextLines::kLineEnd;
    // A write the disk could take only part of is followed by one more, which says why.
    qint64 done = 0;
    // Loops because one write may take fewer bytes than asked. A return of zero or less ends the
    // loop, so a full disk cannot make it spin forever.
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != bytes.size()) {
        // Taken before resize, which can replace the device's error text.
        const QString reason = file.errorString();
        if (!file.resize(before))
            WriteLog(
                QStringLiteral("WARNING - CANT CUT BACK ") + path + QLatin1Char(' ') + file.errorString(), 1);
        return Failure{61, QStringLiteral("Disk full"), reason};
    }
    return std::nullopt;
}

QString failureText(const QString &prefix, const QString &path, const Failure &f) {
    return prefix + path + QLatin1Char('\'') + QString::number(f.number) + f.description;
}

// Weeks begin on Sunday, and week 1 is the one holding 1 January, however short. In a year whose 1
// January is a Sunday (dayOfWeek 7, % 7 = 0), 8 January gives (7 + 0) / 7 + 1 = 2. When 1 January
// is a Saturday (6), 2 January already gives (1 + 6) / 7 + 1 = 2.
int weekOfYear(const QDate &date) {
    const int firstWeekday = QDate(date.year(), 1, 1).dayOfWeek() % 7; // Sunday 0
    return (date.dayOfYear() - 1 + firstWeekday) / 7 + 1;
}

} // namespace

QString ReadCsvFileSetting() {
    const QString path = Settings::read(SettingKey::CsvFile);
    return path.isEmpty() ? AppInfo::inDataFolder(QStringLiteral("timer_log.csv")) : path;
}

// Caches the first read, so a later change to the setting takes effect only through SetCsvFile.
QString CsvFile() {
    if (!state().mainPath)
        state().mainPath = ReadCsvFileSetting();
    return *state().mainPath;
}

void SetCsvFile(const QString &path) {
    state().mainPath = path;
}

QString SecondCsvFile() {
    return state().secondPath;
}

void SetSecondCsvFile(const QString &path) {
    state().secondPath = path;
}

// Cuts the value before its "(", drops the character just before the bracket as well, then trims.
// Without any "(" the whole trimmed value is the pattern, so an empty value gives an empty
// pattern, not nothing.
std::optional<QString> DatedCsvPattern(const QString &dateFile) {
    const QString value = dateFile.trimmed();
    const qsizetype bracket = value.indexOf(QLatin1Char('('));
    if (bracket < 0)
        return value;
    if (bracket == 0)
        return std::nullopt;
    return value.left(bracket - 1).trimmed();
}

// Any other position, negative ones included, gives the monthly pattern.
QString DatedCsvPatternAt(int position) {
    switch (position) {
    case 0:
        return QStringLiteral("YY_MM_DD");
    case 1:
        return QStringLiteral("YYYY_WW");
    default:
        return QStringLiteral("YYYY_MMM");
    }
}

// Tokens are matched on an upper-cased copy, so their case does not matter, but unmatched
// characters are copied from the pattern as written. Longer tokens are tried first ("YYYY" before
// "YY", "MMM" before "MM"), scanning left to right. Example: "yy_mm_dd" on 5 March 2024 gives
// "24_03_05". The week number is not padded, and MMM follows the default locale.
QString FormatCsvDate(const QString &pattern, const QDate &date) {
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString upper = pattern.toUpper();
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QStringView rest = QStringView(upper).mid(i);
        if (rest.startsWith(u"YYYY")) {
            out += QString::number(date.year());
            i += 4;
        } else if (rest.startsWith(u"YY")) {
            out += two(date.year() % 100);
            i += 2;
        } else if (rest.startsWith(u"MMM")) {
            out += QLocale().monthName(date.month(), QLocale::ShortFormat);
            i += 3;
        } else if (rest.startsWith(u"MM")) {
            out += two(date.month());
            i += 2;
        } else if (rest.startsWith(u"DD")) {
            out += two(date.day());
            i += 2;
        } else if (rest.startsWith(u"WW")) {
            out += QString::number(weekOfYear(date));
            i += 2;
        } else {
            out += pattern.at(i);
            ++i;
        }
    }
    return out;
}

// Drops the last four characters, whatever they are. Example: "timer_log.csv" with "YYYY_WW" gives
// "timer_log" plus the year, an underscore and the week, then ".CSV".
std::optional<QString> DatedCsvFileName(const QString &pattern, const QString &mainPath, const QDate &date) {
    if (mainPath.size() < 4)
        return std::nullopt;
    return mainPath.chopped(4) + FormatCsvDate(pattern, date) + QStringLiteral(".CSV");
}

namespace {

// Reads the setting and the clock on every call, so the name follows the date: a record written
// after midnight goes to the new day's file. It gives nothing when the setting begins with "(" or
// the main path is shorter than four characters.
std::optional<QString> workOutSecondName() {
    const auto pattern = DatedCsvPattern(Settings::read(SettingKey::DatedCsvFile));
    if (!pattern)
        return std::nullopt;
    return DatedCsvFileName(*pattern, CsvFile(), Platform::clock().now().date());
}

} // namespace

// An empty setting turns the second log off without looking at a pattern; an unusable one leaves
// it off too.
void LoadSecondCsvFile() {
    const QString dateFile = Settings::read(SettingKey::DatedCsvFile);
    state().secondPath = dateFile.isEmpty() ? QString() : workOutSecondName().value_or(QString());
}

// Quotes only when a comma, a double quote, CR or LF appears. "a,b" becomes "\"a,b\"", and say
// "hi" becomes "\"say \"\"hi\"\"\"".
QString CsvField(const QString &text) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (const QChar c : text)
        needsQuotes = needsQuotes || special.contains(c);
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const DiaryRecord &record, const QString &start, const QString &end, const QString &duration,
                const QString &kind) {
    // Same order as kCsvHeader; record.Text fills the caption column.
    const QStringList fields{record.Category, record.Text, record.DateText, start, end, duration, kind};
    QStringList out;
    for (const QString &f : fields)
        out << CsvField(f);
    return out.join(QLatin1Char(','));
}

void AddCsvRecord(const DiaryRecord &record, const QString &start, const QString &end,
                  const QString &duration, const QString &kind) {
    // Built once and written unchanged to both logs.
    const QString line = CsvLine(record, start, end, duration, kind);

    const QString mainPath = CsvFile();
    const QString resolved = ResolvePath(mainPath);
    // Appending would succeed while a spreadsheet holds the file, which later saves over the line:
    // such a file counts as one that cannot be written.
    std::optional<Failure> failure;
    if (!CanAppendToFile(resolved))
        failure = whyNotAppendable(resolved);
    else
        failure = appendWithHeader(resolved, line);
    // A main-log failure is logged and queued for the user, but the second log is still tried.
    if (failure) {
        WriteLog(
            failureText(QStringLiteral("AddDiaryRecord:- error occurred saving to '"), mainPath, *failure),
            1);
        Platform::prompter().enqueue(QStringLiteral("Cant write to the Logfile"),
                                     QStringLiteral("An error occurred saving this timed event to \r\n") +
                                         mainPath + QStringLiteral("\r\n\r\nThe reason: ") + failure->reason +
                                         QLatin1Char('.'),
                                     Prompter::Buttons::Ok);
    }

    if (state().secondPath.isEmpty())
        return;
    // Cleared before the name is worked out, so a failure leaves it empty. On success the fresh
    // name replaces the old one, which moves writing to a new period's file.
    state().secondPath.clear();
    const QString secondPrefix = QStringLiteral("AddDiaryRecord:- error occurred saving SECOND logfilr to '");
    const auto name = workOutSecondName();
    if (!name) {
        // The second log stays off until start-up or the options set a name again.
        WriteLog(failureText(secondPrefix, QString(), kBadName), 1);
        return;
    }
    state().secondPath = *name;
    const QString second = ResolvePath(*name);
    std::optional<Failure> secondFailure;
    if (!CanAppendToFile(second))
        secondFailure = whyNotAppendable(second);
    else
        secondFailure = appendWithHeader(second, line);
    // Second-log failures are only logged, with no box.
    if (secondFailure)
        WriteLog(failureText(secondPrefix, *name, *secondFailure), 1);
}
