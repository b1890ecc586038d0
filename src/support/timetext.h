#pragma once

#include <QString>
#include <QtGlobal>

// Time texts ("hh:mm:ss") and time values. A time value is a whole number of seconds: a time of day
// is 0 to 86399, a date-time value may run past midnight (86400 is the next midnight) and a
// difference may be negative.

// The "hh:mm:ss" text of the time of day of `value`; a negative value shows its absolute value.
QString FormatTime(qint64 value);

// `second` minus `first`, field by field, as seconds; negative when `second` is earlier.
qint64 TimeDifference(const QString &first, const QString &second);

// The time of day read from `time` (midnight when it cannot be read) plus the given amounts.
qint64 AddToTime(const QString &time, qint64 hours, qint64 minutes, qint64 seconds);

// "hh:mm:ss" from three numbers, each with a leading "0" when it is a single digit; a number above
// 99 keeps all its digits ("120:00:00").
QString MakeTimeText(qint64 hours, qint64 minutes, qint64 seconds);

// The user's long time format without the time zone Qt adds to it: times shown to people (status
// line, titles) look like the desktop's clock.
QString LongTimeFormat();

// `format` without its time zone: a word of "t"s goes with the blanks around it.
QString WithoutTimeZone(const QString &format);

// The hours, minutes and seconds of a time text: split at its two ":" when it has exactly two
// ("9:45:30"), otherwise read by position (characters 1-2, 4-5, 7-8); a field that is not a number
// counts as 0.
struct TimeFields {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 total() const { return hours * 3600 + minutes * 60 + seconds; }
};
TimeFields ReadTimeFields(const QString &text);
