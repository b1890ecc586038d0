#include "timer/alarms/alarmlist.h"

#include "support/appinfo.h"
#include "support/cfileio.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/textlines.h"

#include <QFileInfo>

std::optional<QTime> ParseClockTime(const QString &text) {
    // Read by hand: it runs in the main window's first tick, where compiling a pattern would cost
    // a noticeable part of the start.
    const QStringView t = QStringView(text).trimmed();
    const qsizetype hourDigits = t.size() - 6; // "h" or "hh", then ":mm:ss"
    if (hourDigits < 1 || hourDigits > 2 || t[hourDigits] != u':' || t[hourDigits + 3] != u':')
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    int field = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == hourDigits || i == hourDigits + 3) {
            ++field; // the colons, checked above
            continue;
        }
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        fields[field] = fields[field] * 10 + (c - u'0');
    }
    const QTime time(fields[0], fields[1], fields[2]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

namespace {

QString withoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

// The field-by-field reading of a line whose time is not in its columns.
std::optional<AlarmLine> readByFields(const QString &line, QChar flag) {
    QString rest = line;
    while (!rest.isEmpty() && rest.front().isSpace())
        rest.remove(0, 1);
    if (rest.isEmpty())
        return std::nullopt;
    rest.remove(0, 1); // the flag
    while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
        rest.remove(0, 1);
    if (!rest.startsWith(QLatin1Char(',')))
        return std::nullopt;
    rest.remove(0, 1);
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    const std::optional<QTime> time = ParseClockTime(comma < 0 ? rest : rest.left(comma));
    if (!time)
        return std::nullopt;
    return AlarmLine{flag, time, comma < 0 ? QString() : rest.mid(comma + 1)};
}

} // namespace

AlarmLine ReadAlarmLine(const QString &line) {
    const QString trimmed = line.trimmed();
    const QChar flag = trimmed.isEmpty() ? QChar() : trimmed.front();
    const QString columns = withoutBlanks(line.mid(2, 9));
    if (columns.size() == 8) {
        if (const std::optional<QTime> time = ParseClockTime(columns))
            return AlarmLine{flag, time, line.mid(12)};
    }
    if (std::optional<AlarmLine> read = readByFields(line, flag))
        return *read;
    // Too short or badly formed: no time, so an active line counts as passed.
    return AlarmLine{flag, std::nullopt, line.mid(12)};
}

QString AlarmLineText(QChar flag, const QTime &time, const QString &details) {
    return QString(flag) + QStringLiteral(", ") + time.toString(QStringLiteral("HH:mm:ss")) +
           QLatin1Char(',') + details;
}

QString AlarmListFile() {
    return ResolvePath(AppInfo::inDataFolder(QStringLiteral("alarms.lis")));
}

std::optional<QStringList> ReadAlarmList(const QString &path,
                                         const std::function<void(const QStringList &)> &later) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    // Every active line opens a window: a file that is not an alarm list (a log saved under the
    // name) would open them by the hundred thousand.
    const auto kept = [path](const FileLines &read) {
        if (read.more)
            WriteLog(QStringLiteral("The daily alarm list has more than %1 lines, the rest is not read: ")
                             .arg(kMaxAlarmLines) +
                         path,
                     1);
        return read.lines;
    };
    const std::optional<FileLines> read =
        ReadFileLines(path, kMaxAlarmLines, [kept, later](const FileLines &again) {
            if (later)
                later(kept(again));
        });
    if (!read)
        return std::nullopt;
    return kept(*read);
}

bool WriteAlarmList(const QString &path, const QStringList &lines, QString *error) {
    return TextLines::replaceFile(path, TextLines::encodeLines(lines), error);
}
