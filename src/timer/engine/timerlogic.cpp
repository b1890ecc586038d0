#include "timer/engine/timerlogic.h"

#include "support/timetext.h"

#include <algorithm>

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

bool isCounter(const TimerState &s) {
    return s.kind() == TimerKind::Counter;
}

// A count begins as a second of the wall clock begins, and the ticks come as one begins; but the
// wall clock and the elapsed clock the count runs on are read one after the other (a reading that
// straddles a second's start puts the count's beginning a hair before it), and the wall clock
// drifts from the elapsed clock by a few milliseconds while it is kept in step. Within this much
// of a whole second, a count has reached that second, and its beginning lies in it: without this a
// counter could finish a second late, its end a second after its start plus its length.
constexpr qint64 kTickSlackMs = 50;

// The shown times of day from the elapsed-clock moments, on the wall clock and in the zone of
// `now`: the start, a counter's stop, and the last update of a timer that no longer runs.
void showTimesOfDay(TimerState &s, const Moment &now) {
    s.start = TimeOfDayText(now.localAtElapsed(s.originMs + kTickSlackMs));
    if (isCounter(s))
        s.stop = TimeOfDayText(now.localAtElapsed(s.originMs + s.spanSeconds * 1000 + kTickSlackMs));
    if (!s.running)
        s.elapsed = TimeOfDayText(now.localAtElapsed(s.lastElapsedMs));
    s.shownWith = ClockSetting::of(now);
}

// The count starts (again) `back` seconds before the current second of the wall clock began: the
// count's seconds turn with the wall clock's, as the ticks come.
void startCount(TimerState &s, const Moment &now, qint64 back) {
    s.originMs = now.elapsedMs - now.local.time().msec() - back * 1000;
    s.lastElapsedMs = now.elapsedMs;
    showTimesOfDay(s, now);
}

qint64 countedMs(const TimerState &s, const Moment &now) {
    return std::max<qint64>(0, (s.running ? now.elapsedMs : s.lastElapsedMs) - s.originMs);
}

qint64 countedSeconds(const TimerState &s, const Moment &now) {
    return (countedMs(s, now) + kTickSlackMs) / 1000;
}

} // namespace

bool AlarmWaitsForTomorrow(const QTime &stop, const QDateTime &now) {
    const QTime time(stop.hour(), stop.minute(), stop.second());
    const QTime nowTime(now.time().hour(), now.time().minute(), now.time().second());
    return time <= nowTime && !FinishTest(time.toString(QStringLiteral("HH:mm:ss")), now, QDateTime());
}

QDateTime StopMoment(const TimerState &s, const Moment &now) {
    if (!s.running || s.isFinished())
        return QDateTime();
    switch (s.kind()) {
    case TimerKind::Stopwatch:
        return QDateTime();
    case TimerKind::Counter:
        return now.localAtElapsed(s.originMs + s.spanSeconds * 1000);
    case TimerKind::Alarm:
        break;
    }
    const QTime stop = QTime::fromString(s.stop, QStringLiteral("HH:mm:ss"));
    if (!stop.isValid())
        return QDateTime();
    QDateTime at = now.local;
    at.setTime(stop);
    if (at <= now.local && !FinishTest(s.stop, now.local, s.lastUpdate, s.armedAt))
        at = at.addDays(1);
    return at;
}

qint64 CountedSeconds(const TimerState &s, const Moment &now) {
    return countedSeconds(s, now);
}

void FollowClock(TimerState &s, const Moment &now) {
    if (!s.shownWith.movedAt(now))
        return;
    showTimesOfDay(s, now);
}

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
    // How long ago the clock's face last showed the stop time.
    const int late = wrap(secondsOf(now) - stopSeconds);
    // Every second of every running alarm comes here. Far from the stop time, with the previous
    // update a few seconds back on the same date of the clock's face, the stop time cannot have
    // fallen into the gap.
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
    // On the clock's face, with no zone: the arithmetic neither moves with summer time nor asks the
    // C library about the zone.
    const QDateTime face = ClockFace(now);
    const QDateTime reached = face.addSecs(-late);
    if (armedAt.isValid() && reached <= ClockFace(armedAt))
        return false;
    if (late < kFinishWindowSeconds)
        return true;
    // A gap since the previous update (a sleeping machine, a stalled program, a clock set forward,
    // a zone further east) that the stop time fell into.
    return lastUpdate.isValid() && reached > ClockFace(lastUpdate) && reached <= face;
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

bool UpdateTimer(TimerState &s, const Moment &now, bool testFinish) {
    FollowClock(s, now);
    s.title = Title(s);
    s.elapsed = TimeOfDayText(now.local);
    const QDateTime previous = s.lastUpdate;
    s.lastUpdate = now.local;
    s.lastElapsedMs = now.elapsedMs;
    const qint64 counted = countedSeconds(s, now);
    const bool counter = isCounter(s);
    qint64 shown = counted;
    if (s.countDown)
        shown = counter ? s.spanSeconds - shown : Forward(s.elapsed, s.stop);
    s.time = FormatTime(shown);
    s.stateText = QStringLiteral("Time Now ");
    ++s.updates;
    if (!testFinish)
        return false;
    const bool finished =
        counter ? counted >= s.spanSeconds : FinishTest(s.stop, now.local, previous, s.armedAt);
    if (!finished)
        return false;
    s.running = false;
    // Counting down, the finishing tick shows how late it came: 00:00:00 on time.
    if (s.countDown)
        s.time = FormatTime(counter ? counted - s.spanSeconds : Forward(s.stop, s.elapsed));
    return true;
}

bool Tick(TimerState &s, const Moment &now) {
    if (!s.finished) {
        // Everything shown and tested is in whole seconds: the other ticks of a second change nothing.
        // (Date and time of a local date-time are cheap; its distance from the epoch is not.) A clock
        // set back by a second shows the same second again a second later: that tick counts.
        if (s.lastUpdate.isValid() && s.lastUpdate.date() == now.local.date() &&
            s.lastUpdate.time().msecsSinceStartOfDay() / 1000 ==
                now.local.time().msecsSinceStartOfDay() / 1000 &&
            now.elapsedMs - s.lastElapsedMs < 1000)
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

void Start(TimerState &s, const Moment &now, int stopwatchFore, int stopwatchBack) {
    s.stateText = QStringLiteral("ReStarted :");
    if (!isCounter(s)) {
        // Go on from the time shown.
        startCount(s, now, SecondsOfDay(s.time));
        paint(s, stopwatchFore, stopwatchBack);
    } else {
        // Counting down, the display shows what is left: go on from what was counted.
        const qint64 done = s.countDown ? CountedSeconds(s, now) : SecondsOfDay(s.time);
        startCount(s, now, done);
        paint(s, TimerColours::kCounterFore, TimerColours::kCounterBack);
    }
    s.running = true;
    // The time spent paused is no gap a stop time could have passed in.
    s.lastUpdate = now.local;
}

void Stop(TimerState &s, const Moment &now) {
    s.stateText = QStringLiteral("Last Paused at ");
    s.running = false;
    s.elapsed = TimeOfDayText(now.local);
    s.lastElapsedMs = now.elapsedMs;
    paint(s, TimerColours::kPausedFore, TimerColours::kPausedBack);
}

RestartOutcome RestartButton(TimerState &s, const Moment &now) {
    if (s.kind() == TimerKind::Counter)
        return RestartOutcome::ResetCounter;
    if (s.kind() == TimerKind::Alarm)
        return RestartOutcome::CannotResetAlarm;
    startCount(s, now, 0);
    s.elapsed = s.start;
    s.stateText = QStringLiteral("Started :");
    UpdateTimer(s, now);
    return RestartOutcome::StopwatchZeroed;
}

void RestartCounter(TimerState &s, const Moment &now) {
    if (!isCounter(s)) {
        // An alarm (or a stopwatch) counts its span again from now, to a time of day.
        qint64 span = s.spanSeconds > 0 ? s.spanSeconds : Forward(s.start, s.stop);
        if (span == 0)
            span = kDay;
        s.stop = FormatTime(wrap(secondsOf(now.local) + span));
    }
    startCount(s, now, 0);
    s.armedAt = now.local;
    s.lastUpdate = now.local;
}

int NextGridPoint(const QString &stop, int span, const QDateTime &now) {
    if (span <= 0)
        span = kDay;
    // The stop time was last reached `late` seconds ago; the grid points after it lie a span apart.
    const int late = wrap(secondsOf(now) - SecondsOfDay(stop));
    const int steps = late / span + 1;
    return wrap(qint64(SecondsOfDay(stop)) + qint64(steps) * span);
}

void RestartAlarm(TimerState &s, const Moment &now) {
    int span = int(s.spanSeconds > 0 ? s.spanSeconds : Forward(s.start, s.stop));
    if (span == 0)
        span = kDay;
    const int next = NextGridPoint(s.stop, span, now.local);
    s.stop = FormatTime(next);
    // The span runs from the grid point at or before now.
    startCount(s, now, Forward(FormatTime(wrap(next - span)), TimeOfDayText(now.local)));
    s.armedAt = now.local;
    s.lastUpdate = now.local;
}

void ResetCounter(TimerState &s, const Moment &now) {
    s.running = true;
    startCount(s, now, 0);
    paint(s, TimerColours::kCounterFore, TimerColours::kCounterBack);
    s.interval = 100;
    s.finished = false;
    s.armedAt = QDateTime();
    s.lastUpdate = now.local;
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
    switch (s.kind()) {
    case TimerKind::Stopwatch:
        t += QStringLiteral("Started : ") + s.start + crlf + QStringLiteral("Elasped : ") + s.elapsed + crlf +
             QStringLiteral("Current : ") + s.time + crlf;
        break;
    case TimerKind::Alarm:
        t += QStringLiteral("Started : ") + s.start + crlf + QStringLiteral("Stop at : ") + s.stop + crlf +
             QStringLiteral("Current : ") + s.time + crlf;
        break;
    case TimerKind::Counter:
        t += QStringLiteral("Will count to : ") + s.countExactly + crlf;
        break;
    }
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

void ApplyCreate(TimerState &s, const CreateArgs &a, const Moment &now, const QString &defaultSound) {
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
            s.spanSeconds = std::max<qint64>(0, ReadTimeFields(a.duration).total());
        } else {
            s.timerType = QStringLiteral("Alarm");
            s.typeCaption = QStringLiteral("Alarm - ") + a.stop;
            s.spanSeconds = Forward(a.start, a.stop);
        }
    } else {
        s.timerType = QStringLiteral("Stopwatch");
        s.stopLineVisible = false;
        s.remindersVisible = false;
        s.pushButtonsVisible = true;
        s.countDown = false;
        s.countDirectionEnabled = false;
        s.typeCaption = QStringLiteral("Stopwatch");
    }
    // The start is a time of day at or before now (up to a day back): the count began that long
    // before this second of the wall clock.
    startCount(s, now, Forward(a.start, TimeOfDayText(now.local)));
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
