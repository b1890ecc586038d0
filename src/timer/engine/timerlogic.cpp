#include "timer/engine/timerlogic.h"

#include "support/timetext.h"

namespace TimerLogic {

namespace {

int wrap(qint64 seconds) {
    return int(((seconds % kDay) + kDay) % kDay);
}

// A gap between two updates short enough to measure on the clock's face.
constexpr qint64 kShortGapMs = 60 * 1000;

int secondsOf(const QDateTime &now) {
    return now.time().msecsSinceStartOfDay() / 1000;
}

bool isNone(const QString &time) {
    const QString t = time.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

void paint(TimerState &s, int fore, int back) {
    s.displayFore = fore;
    s.displayBack = back;
}

QString durationPlus(const QString &start, const QString &duration) {
    const TimeFields d = ReadTimeFields(duration);
    return FormatTime(AddToTime(start, d.hours, d.minutes, d.seconds));
}

} // namespace

int SecondsOfDay(const QString &time) {
    return wrap(ReadTimeFields(time).total());
}

int Forward(const QString &from, const QString &to) {
    return wrap(SecondsOfDay(to) - SecondsOfDay(from));
}

QString TimeOfDayText(const QDateTime &now) {
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

bool FinishTest(const QString &stop, const QDateTime &now, const QDateTime &lastUpdate,
                const QDateTime &armedAt) {
    if (isNone(stop))
        return false;
    const int stopSeconds = SecondsOfDay(stop);
    // How long ago the stop time of day was last reached, and when that was.
    const int late = wrap(secondsOf(now) - stopSeconds);
    // Every second of every running timer comes here, and the date-time arithmetic below costs the
    // C library a look at the time zone file each time. Far from the stop time, with the previous
    // update a few seconds back on the same date (so no change of summer time lies between: that
    // would move the clock by an hour), the stop time cannot have fallen into the gap.
    if (late >= kFinishWindowSeconds) {
        if (!lastUpdate.isValid())
            return false;
        if (lastUpdate.date() == now.date()) {
            const qint64 gapMs =
                qint64(now.time().msecsSinceStartOfDay()) - lastUpdate.time().msecsSinceStartOfDay();
            if (gapMs >= 0 && gapMs <= kShortGapMs && qint64(late) * 1000 >= gapMs)
                return false;
        }
    }
    const QDateTime reached = now.addSecs(-late);
    if (armedAt.isValid() && reached <= armedAt)
        return false;
    if (late < kFinishWindowSeconds)
        return true;
    // A gap since the previous update (a sleeping machine, a stalled program) that the stop time
    // fell into.
    return lastUpdate.isValid() && reached > lastUpdate && reached <= now;
}

QString Title(const TimerState &s) {
    return (s.finished ? QStringLiteral("(FINISHED) ") : QString()) + s.time.mid(1, 4) + QLatin1Char(' ') +
           s.caption;
}

void SetUp(TimerState &s, TimerKind kind, int fore, int back) {
    switch (kind) {
    case TimerKind::Stopwatch:
        s.timerType = QStringLiteral("Stopwatch");
        break;
    case TimerKind::Counter:
        s.timerType = QStringLiteral("Counter");
        break;
    case TimerKind::Alarm:
        s.timerType = QStringLiteral("Alarm");
        break;
    }
    paint(s, fore, back);
    s.savedFore = fore;
    s.savedBack = back;
}

bool UpdateTimer(TimerState &s, const QDateTime &now, bool testFinish) {
    s.title = Title(s);
    s.elapsed = TimeOfDayText(now);
    const int shown = s.countDown ? Forward(s.elapsed, s.stop) : Forward(s.start, s.elapsed);
    s.time = FormatTime(shown);
    s.stateText = QStringLiteral("Time Now ");
    const QDateTime previous = s.lastUpdate;
    s.lastUpdate = now;
    ++s.updates;
    if (!testFinish || !FinishTest(s.stop, now, previous, s.armedAt))
        return false;
    s.running = false;
    // Counting down, the finishing tick shows how late it came: 00:00:00 on time.
    if (s.countDown)
        s.time = FormatTime(Forward(s.stop, s.elapsed));
    return true;
}

bool Tick(TimerState &s, const QDateTime &now) {
    if (!s.finished) {
        // Everything shown and tested is in whole seconds: the other ticks of a second change nothing.
        // (Date and time of a local date-time are cheap; its distance from the epoch is not.)
        if (s.lastUpdate.isValid() && s.lastUpdate.date() == now.date() &&
            s.lastUpdate.time().msecsSinceStartOfDay() / 1000 == now.time().msecsSinceStartOfDay() / 1000)
            return false;
        return UpdateTimer(s, now);
    }
    s.interval = 500;
    if (s.displayBack != TimerColours::kFlashBack)
        paint(s, TimerColours::kFlashFore, TimerColours::kFlashBack);
    else
        paint(s, s.savedFore, s.savedBack);
    return false;
}

int TickInterval(const TimerState &s) {
    return s.finished ? s.interval : 1000;
}

void Start(TimerState &s, const QDateTime &now, int stopwatchFore, int stopwatchBack) {
    s.stateText = QStringLiteral("ReStarted :");
    const QString nowText = TimeOfDayText(now);
    if (s.timerType != QLatin1String("Counter")) {
        // Go on from the time shown.
        s.start = FormatTime(wrap(secondsOf(now) - SecondsOfDay(s.time)));
        paint(s, stopwatchFore, stopwatchBack);
    } else {
        const int done = s.countDown ? Forward(s.start, s.elapsed) : SecondsOfDay(s.time);
        s.start = FormatTime(wrap(secondsOf(now) - done));
        s.stop = durationPlus(s.start, s.countExactly);
        paint(s, TimerColours::kCounterFore, TimerColours::kCounterBack);
    }
    s.running = true;
    // The time spent paused is no gap a stop time could have passed in.
    s.lastUpdate = now;
}

void Stop(TimerState &s, const QDateTime &now) {
    s.stateText = QStringLiteral("Last Paused at ");
    s.running = false;
    s.elapsed = TimeOfDayText(now);
    paint(s, TimerColours::kPausedFore, TimerColours::kPausedBack);
}

RestartOutcome RestartButton(TimerState &s, const QDateTime &now) {
    const QString kind = s.typeCaption.left(5).toUpper();
    if (kind == QLatin1String("TIMER"))
        return RestartOutcome::ResetCounter;
    if (kind == QLatin1String("ALARM"))
        return RestartOutcome::CannotResetAlarm;
    s.start = TimeOfDayText(now);
    s.elapsed = s.start;
    s.stateText = QStringLiteral("Started :");
    UpdateTimer(s, now);
    return RestartOutcome::StopwatchZeroed;
}

void RestartCounter(TimerState &s, const QDateTime &now) {
    int span = Forward(s.start, s.stop);
    if (span == 0)
        span = kDay;
    s.start = TimeOfDayText(now);
    s.stop = FormatTime(wrap(secondsOf(now) + span));
    s.armedAt = now;
    s.lastUpdate = now;
}

int NextGridPoint(const QString &stop, int span, const QDateTime &now) {
    if (span <= 0)
        span = kDay;
    // The stop time was last reached `late` seconds ago; the grid points after it lie a span apart.
    const int late = wrap(secondsOf(now) - SecondsOfDay(stop));
    const int steps = late / span + 1;
    return wrap(qint64(SecondsOfDay(stop)) + qint64(steps) * span);
}

void RestartAlarm(TimerState &s, const QDateTime &now) {
    int span = Forward(s.start, s.stop);
    if (span == 0)
        span = kDay;
    const int next = NextGridPoint(s.stop, span, now);
    s.start = FormatTime(wrap(next - span));
    s.stop = FormatTime(next);
    s.armedAt = now;
    s.lastUpdate = now;
}

void ResetCounter(TimerState &s, const QDateTime &now) {
    s.start = TimeOfDayText(now);
    s.stop = durationPlus(s.start, s.countExactly);
    paint(s, TimerColours::kCounterFore, TimerColours::kCounterBack);
    s.running = true;
    s.interval = 100;
    s.finished = false;
    s.armedAt = QDateTime();
    s.lastUpdate = now;
    s.title = Title(s);
}

void SetCaption(TimerState &s, const QString &caption) {
    s.caption = caption;
    s.title = (s.finished ? QStringLiteral("(FINISHED) ") : QString()) + s.time.mid(1, 4) + caption;
}

void MarkFinished(TimerState &s) {
    s.finished = true;
    s.running = false;
    s.title = Title(s);
}

QString PropertiesTitle(const TimerState &s, const QString &timeNow) {
    return QStringLiteral("Properties for Timer : ") + s.caption.left(40) + QStringLiteral(" [ at ") +
           timeNow + QStringLiteral(" ]");
}

QString PropertiesText(const TimerState &s) {
    const QString crlf = QStringLiteral("\r\n");
    QString t = QStringLiteral("Name    : ") + s.caption + crlf + crlf + QStringLiteral("Current : ") +
                s.time + crlf + crlf + QStringLiteral("Type    : ") + s.timerType + crlf + crlf;
    if (s.timerType == QLatin1String("Stopwatch"))
        t += QStringLiteral("Started : ") + s.start + crlf + QStringLiteral("Elasped : ") + s.elapsed + crlf +
             QStringLiteral("Current : ") + s.time + crlf;
    else if (s.timerType == QLatin1String("Alarm"))
        t += QStringLiteral("Started : ") + s.start + crlf + QStringLiteral("Stop at : ") + s.stop + crlf +
             QStringLiteral("Current : ") + s.time + crlf;
    else if (s.timerType == QLatin1String("Counter"))
        t += QStringLiteral("Will count to : ") + s.countExactly + crlf;
    t += crlf + QStringLiteral("When this timer goes off it will ...") + crlf;
    if (s.logDiary)
        t += QStringLiteral("  * Log to the Diary in the Category: ") + s.category + crlf;
    if (s.runOn)
        t += QStringLiteral("  * Run the program:  ") + s.runProgram + crlf;
    if (s.soundOn)
        t += QStringLiteral("  * Play the Wave File  ") + crlf;
    if (s.popupOn)
        t += QStringLiteral("  * Popup a Window ") + crlf;
    if (s.restartOn)
        t += QStringLiteral("  * Restart counting again ") + crlf;
    if (!s.runTMR.isEmpty())
        t += QStringLiteral("  * Launch Another Timer = ") + s.runTMR + crlf;
    t += crlf + crlf + crlf;
    return t;
}

void ApplyCreate(TimerState &s, const CreateArgs &a, const QDateTime &now, const QString &defaultSound) {
    s.countDown = a.countDown;
    s.runTMR = a.launchTimer;
    s.sourceFile = a.sourceFile;
    s.fromElsewhere = a.fromElsewhere;
    s.start = a.start;
    const bool hasStop = a.stop.trimmed() != QLatin1String("0");
    const bool hasDuration = a.duration.trimmed() != QLatin1String("0");
    if (hasStop || hasDuration) {
        s.running = true;
        s.pushButtonsVisible = false;
        s.countExactly = a.duration;
        s.stop = a.stop;
        s.stopLabel = QStringLiteral("Stop at ");
        if (hasDuration) {
            s.timerType = QStringLiteral("Counter");
            s.typeCaption = QStringLiteral("Timer - ") + a.duration;
            // A counter's stop follows from its start and length; a given stop time is ignored.
            s.stop = durationPlus(a.start, a.duration);
        } else {
            s.timerType = QStringLiteral("Alarm");
            s.typeCaption = QStringLiteral("Alarm - ") + a.stop;
        }
    } else {
        s.timerType = QStringLiteral("Stopwatch");
        s.stopLineVisible = false;
        s.elapsed = TimeOfDayText(now);
        s.remindersVisible = false;
        s.pushButtonsVisible = true;
        s.countDown = false;
        s.countDirectionEnabled = false;
        s.typeCaption = QStringLiteral("Stopwatch");
    }
    s.soundOn = a.sound;
    if (a.sound)
        s.soundFile = defaultSound;
    s.popupOn = a.popup;
    s.restartOn = a.restart;
    const QString program = a.program.trimmed();
    s.runOn = !program.isEmpty() && program != QLatin1String("0");
    s.runProgram = s.runOn ? a.program : QString();
    s.logDiary = a.diary;
    s.categoryVisible = a.diary;
    s.lastUpdate = QDateTime();
    UpdateTimer(s, now, false);
    if (!a.caption.isEmpty())
        SetCaption(s, a.caption);
    s.category = a.category;
    s.captionLocked = a.lockCaption;
    s.hidden = a.hidden;
}

} // namespace TimerLogic
