/*
 * Reads and writes times of day as "HH:MM:SS" text and strips the time zone from a locale's time
 * format. Parsing is lenient, treating unreadable parts as 0, and the arithmetic works in whole
 * seconds.
 */
#include "support/timetext.h"

#include <QLocale>
#include <QStringList>

namespace {

constexpr qint64 kDay = 86400;

// The number a text begins with, after blanks, as the old Val() read it; 0 when there is none.
qint64 leadingNumber(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    bool any = false;
    // Digits stop once the value reaches 1,000,000,000, so at most ten are read. For example,
    // "12ab" gives 12, and a lone "-" gives 0.
    for (; i < text.size() && text[i].isDigit() && n < 1'000'000'000; ++i) {
        n = n * 10 + text[i].digitValue();
        any = true;
    }
    if (!any)
        return 0;
    return negative ? -n : n;
}

// A time of day in seconds, or -1 when `time` is not one ("9:45", "09:45:30").
qint64 timeOfDay(const QString &time) {
    const QStringList parts = time.trimmed().split(QLatin1Char(':'));
    // Both "9:45" (35100) and "9:45:30" (35130) are accepted; with two parts, the seconds field
    // stays 0.
    if (parts.size() < 2 || parts.size() > 3)
        return -1;
    qint64 fields[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        fields[i] = parts[i].trimmed().toLongLong(&ok);
        if (!ok || fields[i] < 0)
            return -1;
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return -1;
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

QString twoDigits(qint64 n) {
    // Negative numbers are not padded: -5 gives "-5".
    return (n >= 0 && n <= 9) ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

} // namespace

TimeFields ReadTimeFields(const QString &text) {
    TimeFields f;
    // Text with exactly two colons is split there, so "1:2:3" gives 1, 2 and 3. Any other text is
    // read at the fixed places 0–1, 3–4 and 6–7, so "09.45.30" also gives 9, 45 and 30.
    if (text.count(QLatin1Char(':')) == 2) {
        const QStringList parts = text.split(QLatin1Char(':'));
        f.hours = leadingNumber(parts[0]);
        f.minutes = leadingNumber(parts[1]);
        f.seconds = leadingNumber(parts[2]);
    } else {
        f.hours = leadingNumber(QStringView(text).mid(0, 2));
        f.minutes = leadingNumber(QStringView(text).mid(3, 2));
        f.seconds = leadingNumber(QStringView(text).mid(6, 2));
    }
    return f;
}

QString FormatTime(qint64 value) {
    // The sign is dropped and whole days are removed, so 90061 and -3661 both give "01:01:01".
    const qint64 t = (value < 0 ? -value : value) % kDay;
    return MakeTimeText(t / 3600, (t / 60) % 60, t % 60);
}

qint64 TimeDifference(const QString &first, const QString &second) {
    return ReadTimeFields(second).total() - ReadTimeFields(first).total();
}

qint64 AddToTime(const QString &time, qint64 hours, qint64 minutes, qint64 seconds) {
    qint64 start = timeOfDay(time);
    // A start that is not a time of day counts as midnight, and the sum is not wrapped: "23:30"
    // plus one hour gives 88200.
    if (start < 0)
        start = 0;
    return start + minutes * 60 + seconds + hours * 3600;
}

QString MakeTimeText(qint64 hours, qint64 minutes, qint64 seconds) {
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString LongTimeFormat() {
    return WithoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat));
}

QString WithoutTimeZone(const QString &format) {
    // By hand: a regular expression would be compiled at every start for this one use.
    const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    QString out;
    out.reserve(format.size());
    for (qsizetype i = 0; i < format.size();) {
        // A run of "t" letters standing as its own word is dropped together with the blanks on
        // either side, so "HH:mm:ss t" becomes "HH:mm:ss". A "t" inside a word, as in "at", is
        // kept.
        if (format[i] == QLatin1Char('t') && (i == 0 || !inWord(format[i - 1]))) {
            qsizetype end = i;
            while (end < format.size() && format[end] == QLatin1Char('t'))
                ++end;
            if (end == format.size() || !inWord(format[end])) {
                while (!out.isEmpty() && out.back().isSpace())
                    out.chop(1);
                while (end < format.size() && format[end].isSpace())
                    ++end;
                i = end;
                continue;
            }
        }
        out += format[i++];
    }
    return out.trimmed();
}
