#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

// The daily alarm list, alarms.lis in the data folder: one alarm a line, "1, 08:30:00,Start Work"
// (the flag, ", ", the time of day, ",", the details). The editor writes 24 lines.

// A time of day "hh:mm:ss" or "h:mm:ss", blanks around it ignored; nothing when it is not one.
std::optional<QTime> ParseClockTime(const QString &text);

struct AlarmLine {
    // The first character of the trimmed line: '1' active, '0' inactive, '2' kept but greyed;
    // anything else (a null char for a blank line) is left to the reader.
    QChar flag;
    // Nothing when the line holds no readable time of day.
    std::optional<QTime> time;
    QString details;

    bool active() const { return flag == QLatin1Char('1'); }
};

// Reads one line. The time stands in the fixed columns 3 to 11 and the details from column 13 on;
// a line whose time does not fit those columns ("1, 8:30:00,Start Work", or leading blanks) is
// read field by field: the flag, a comma, the time up to the next comma, the details after it.
AlarmLine ReadAlarmLine(const QString &line);

// The line the editor writes for one row.
QString AlarmLineText(QChar flag, const QTime &time, const QString &details);

// alarms.lis in the data folder, in the spelling it has on disk.
QString AlarmListFile();

// The most lines a list is read to (the editor writes 24).
inline constexpr int kMaxAlarmLines = 1000;

// The lines of the list, at most kMaxAlarmLines (a log line says when there were more); nothing
// when there is no such file. Nothing either when a read fails: the text file access queues its
// question, and the answer hands `later` the lines read again or those read before the error.
std::optional<QStringList> ReadAlarmList(const QString &path,
                                         const std::function<void(const QStringList &)> &later = {});

// Replaces the file as a whole (never half written). On failure returns false with `error` set.
bool WriteAlarmList(const QString &path, const QStringList &lines, QString *error = nullptr);
