/*
 * Turns the state of a finished timer into one record and writes it to both the diary and the CSV
 * log. The end time and duration come from the timer's own values when it has them, otherwise from
 * the clock time passed in. Spans are wrapped into one day, so a timer crossing midnight still
 * gets a positive duration.
 */
#include "timer/records/diaryrecord.h"

#include "support/timetext.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kDay = 86400;

bool isNone(const QString &time) {
    const QString t = time.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// Wraps any total into 0..86399: -60 gives 86340.
int secondsOfDay(const QString &time) {
    return int(((ReadTimeFields(time).total() % kDay) + kDay) % kDay);
}

} // namespace

QString RecordEndTime(const RecordedTimer &state, const QDateTime &now) {
    // A running timer, or one whose elapsed text is empty or "0", ends at the given time;
    // otherwise its elapsed text is used as the end time.
    if (state.running || isNone(state.elapsed))
        return now.time().toString(QStringLiteral("HH:mm:ss"));
    return state.elapsed;
}

int RealDurationSeconds(const RecordedTimer &state, const QDateTime &now) {
    // A count of zero or more wins, capped at the int maximum; a negative count falls back to the
    // start and end times.
    if (state.seconds >= 0)
        return int(std::min<qint64>(state.seconds, std::numeric_limits<int>::max()));
    if (isNone(state.start))
        return 0;
    // Example: an end at 600 and a start at 85800 seconds of the day gives -85200, which wraps to
    // 1200.
    const int span = secondsOfDay(RecordEndTime(state, now)) - secondsOfDay(state.start);
    return ((span % kDay) + kDay) % kDay;
}

QString MinutesText(int seconds) {
    // Whole minutes rounded down, but never below one: 59 seconds gives "1", 125 gives "2".
    const int minutes = seconds / 60;
    return QString::number(minutes < 1 ? 1 : minutes);
}

FinishedTimerRecord MakeFinishedTimerRecord(const RecordedTimer &state, const QDateTime &now) {
    const int seconds = RealDurationSeconds(state, now);
    FinishedTimerRecord r;
    r.record.DateText = now.date().toString(QStringLiteral("yyyyMMdd"));
    r.record.TimeText = now.time().toString(QStringLiteral("HHmm"));
    r.record.Category = state.category;
    r.record.Text = state.caption;
    r.record.Minutes = MinutesText(seconds);
    r.start = state.start;
    r.end = RecordEndTime(state, now);
    r.duration = FormatTime(seconds);
    r.kind = state.timerType;
    return r;
}

void AddFinishedTimerToDiary(const RecordedTimer &state, const QDateTime &now) {
    if (!state.logDiary)
        return;
    FinishedTimerRecord r = MakeFinishedTimerRecord(state, now);
    // The diary writer sets the identifier on its copy; the CSV log has no column for it.
    DiaryRecord diary = r.record;
    AddDiaryRecord(diary);
    AddCsvRecord(r.record, r.start, r.end, r.duration, r.kind);
}
