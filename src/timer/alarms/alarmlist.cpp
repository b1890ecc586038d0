#include "timer/alarms/alarmlist.h"

#include "support/appinfo.h"
#include "support/cfileio.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/textlines.h"

#include <QFileInfo>
#include <QRegularExpression>

std::optional<QTime> ParseClockTime(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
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

std::optional<QStringList> ReadAlarmList(const QString &path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    cFileIO file;
    file.init(path);
    QStringList lines;
    if (!file.openFile(QStringLiteral("INPUT")))
        return lines;
    while (file.moreData()) {
        if (lines.size() == kMaxAlarmLines) {
            // Every active line opens a window: a file that is not an alarm list (a log saved under
            // the name) would open them by the hundred thousand.
            if (!file.getLine().isEmpty() || file.moreData())
                WriteLog(QStringLiteral("The daily alarm list has more than %1 lines, the rest is not read: ")
                                 .arg(kMaxAlarmLines) +
                             path,
                         1);
            break;
        }
        lines << file.getLine();
    }
    file.closeFile();
    // The read loop always ends with an empty line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool WriteAlarmList(const QString &path, const QStringList &lines, QString *error) {
    return TextLines::replaceFile(path, TextLines::encodeLines(lines), error);
}
