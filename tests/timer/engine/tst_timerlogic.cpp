/*
 * Exercises the TimerLogic engine through Qt Test slots, most of them data-driven. Each case
 * builds a TimerState with ApplyCreate through created(), then drives it with Tick, UpdateTimer,
 * Start, Stop and the restart calls at chosen clock readings. It then checks the text, flags, stop
 * times and colours the state holds. Readings come from the At helper, whose elapsed clock moves
 * in step with its wall clock, so a case that needs the two clocks to disagree edits elapsedMs by
 * hand. FinishTest and RestartAlarm are checked on their own for the window in which a stop time
 * counts as reached and for the next span after a late restart.
 */
#include "timer/engine/timerlogic.h"

#include <QtTest>

using namespace TimerLogic;

namespace {
// Every reading is built from this one day plus a day offset, so a case that crosses midnight says
// so by passing an offset of 1 or more.
const QDate kDay1(2026, 12, 12);

// Combines kDay1 shifted by dayOffset with a two-digit "HH:mm:ss" time; for example,
// at("00:00:05", 1) is five seconds past midnight on the following day.
QDateTime at(const QString &time, int dayOffset = 0) {
    return QDateTime(kDay1.addDays(dayOffset), QTime::fromString(time, QStringLiteral("HH:mm:ss")));
}

// A reading of the clocks in which the elapsed clock keeps step with the wall clock: nobody set the
// clock, and the zone (the test's local one) has not changed.
constexpr qint64 kElapsedBehindWall = 1'700'000'000'000;
// Fills all three clocks of a Moment from one wall time, so the difference between two At readings
// is the same on the wall, UTC and elapsed clocks.
struct At : Moment {
    At(const QDateTime &wall) { // NOLINT: read as the time it stands for
        local = wall;
        // toMSecsSinceEpoch counts from the UTC epoch, so utcMs does not change with the test's
        // local zone.
        utcMs = wall.toMSecsSinceEpoch();
        elapsedMs = utcMs - kElapsedBehindWall;
    }
    // Both shifts rebuild the reading from local, so a hand edit of elapsedMs on this At does not
    // carry over to the result.
    At addSecs(qint64 seconds) const { return At(local.addSecs(seconds)); }
    At addMSecs(qint64 ms) const { return At(local.addMSecs(ms)); }
};
// The At for at(time, dayOffset), used wherever the engine wants a Moment.
At when(const QString &time, int dayOffset = 0) {
    return At(at(time, dayOffset));
}

// Counter arguments: a start and a duration, with stop defaulting to "0"; createKinds shows that
// the engine replaces any stop given here with start plus duration.
CreateArgs counter(const QString &start, const QString &duration, const QString &stop = QStringLiteral("0")) {
    CreateArgs a;
    a.start = start;
    a.duration = duration;
    a.stop = stop;
    return a;
}

// Alarm arguments: a start and a fixed stop time of day, with the duration left at its CreateArgs
// default.
CreateArgs alarm(const QString &start, const QString &stop) {
    CreateArgs a;
    a.start = start;
    a.stop = stop;
    return a;
}

// Stopwatch arguments: only a start; display() picks this form whenever its stop column is "0".
CreateArgs stopwatch(const QString &start) {
    CreateArgs a;
    a.start = start;
    return a;
}

// Applies the arguments to a fresh TimerState at the reading for now; the sound path passed here
// is what createFinishActions expects in soundFile.
TimerState created(const CreateArgs &a, const QString &now) {
    TimerState s;
    ApplyCreate(s, a, when(now), QStringLiteral("/snd/default.wav"));
    return s;
}
} // namespace

// Each slot ending in _data adds rows that the slot of the same name reads back with QFETCH.
class TestTimerLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the start, the stop ("0" for a stopwatch), the count direction, the moment of
    // creation and the time text expected at that moment.
    void display_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("shown");
        QTest::newRow("count up") << "10:00:00"
                                  << "0" << false << "10:00:05"
                                  << "00:00:05";
        QTest::newRow("count down") << "09:55:00"
                                    << "10:05:00" << true << "10:00:00"
                                    << "00:05:00";
        // Creation happens at 00:03 on the same day, so a start of 23:58 is read as the previous
        // evening: 23:58 to 00:03 is five minutes.
        QTest::newRow("count up across midnight") << "23:58:00"
                                                  << "0" << false << "00:03:00"
                                                  << "00:05:00";
        // The stop of 09:00 lies behind 14:00, so it is taken as the next morning: ten hours to
        // midnight plus nine gives 19:00:00 left.
        QTest::newRow("alarm for tomorrow morning counting down") << "14:00:00"
                                                                  << "09:00:00" << true << "14:00:00"
                                                                  << "19:00:00";
        QTest::newRow("alarm for tomorrow after midnight") << "14:00:00"
                                                           << "09:00:00" << true << "01:00:00"
                                                           << "08:00:00";
        // A start written with a one-digit hour is still read: 09:46:00 minus 9:45:30 is thirty
        // seconds.
        QTest::newRow("one-digit hour text") << "9:45:30"
                                             << "0" << false << "09:46:00"
                                             << "00:00:30";
    }

    void display() {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(bool, countDown);
        QFETCH(QString, now);
        QFETCH(QString, shown);
        // Opened at `now` with a start earlier that day (or the day before).
        CreateArgs a = stop == QLatin1String("0") ? stopwatch(start) : alarm(start, stop);
        a.countDown = countDown;
        // The elapsed field holds the creation time as text, and stateText the "Time Now " prefix.
        const TimerState s = created(a, now);
        QCOMPARE(s.time, shown);
        QCOMPARE(s.elapsed, now);
        QCOMPARE(s.stateText, QStringLiteral("Time Now "));
    }

    // FinishTest(stop, now, lastUpdate, armedAt) says whether stop counts as reached at now. The
    // rows show a short late window when there is no previous update, a gap test when there is
    // one, and armedAt holding off a repeat.
    void finishTest_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("lastUpdate");
        QTest::addColumn<QDateTime>("armedAt");
        QTest::addColumn<bool>("finishes");
        // A default QDateTime is invalid; rows pass it where there was no previous update or no
        // arming.
        const QDateTime none;
        QTest::newRow("none never finishes") << "0" << at("00:00:00") << none << none << false;
        QTest::newRow("on the second") << "10:00:00" << at("10:00:00") << none << none << true;
        QTest::newRow("a second before") << "10:00:00" << at("09:59:59") << none << none << false;
        // With no previous update, a stop up to 19 seconds in the past still counts, while 20
        // seconds late does not.
        QTest::newRow("19 seconds late") << "10:00:00" << at("10:00:19") << none << none << true;
        QTest::newRow("20 seconds late") << "10:00:00" << at("10:00:20") << none << none << false;
        // 23:59:50 to 00:00:05 the next day is fifteen seconds, so the window is measured across
        // midnight.
        QTest::newRow("the window reaches back across midnight")
            << "23:59:50" << at("00:00:05", 1) << none << none << true;
        // With a previous update at 09:00, the stop at 10:00 falls inside the gap to 11:30 and
        // counts, though it is ninety minutes late.
        QTest::newRow("a gap the stop time fell into")
            << "10:00:00" << at("11:30:00") << at("09:00:00") << none << true;
        QTest::newRow("a gap across midnight")
            << "00:30:00" << at("01:00:00", 1) << at("23:00:00") << none << true;
        // From 13:00 to 08:00 three days on, noon was passed twice, and that is enough for a
        // finish.
        QTest::newRow("a gap of days") << "12:00:00" << at("08:00:00", 3) << at("13:00:00") << none << true;
        QTest::newRow("an ordinary second, far from the stop")
            << "10:00:00" << at("15:00:01") << at("15:00:00") << none << false;
        // The gap from 09:59:50 holds 10:00:00, so a tick 25 seconds late still finishes, past the
        // 19-second window.
        QTest::newRow("a short gap the stop time fell into")
            << "10:00:00" << at("10:00:25") << at("09:59:50") << none << true;
        // The previous update at 10:00:21 was already after the stop and 10:00:45 is beyond the
        // window, so neither rule applies.
        QTest::newRow("a short gap just after the stop time")
            << "10:00:00" << at("10:00:45") << at("10:00:21") << none << false;
        QTest::newRow("stop before the previous update waits for tomorrow")
            << "10:00:00" << at("10:01:00") << at("10:00:40") << none << false;
        // With lastUpdate equal to now there is no gap, and 30 seconds late is outside the window.
        QTest::newRow("created after its stop time")
            << "10:00:00" << at("10:00:30") << at("10:00:30") << none << false;
        // With now earlier than lastUpdate, no finish is reported, though 10:00 lies between the
        // two readings.
        QTest::newRow("clock turned back") << "10:00:00" << at("09:00:00") << at("11:00:00") << none << false;
        // With armedAt equal to now at the stop second, no finish is reported; the next row
        // finishes at the next day's stop, one second after an update.
        QTest::newRow("restarted for a whole day: not at once")
            << "10:00:00" << at("10:00:00") << at("10:00:00") << at("10:00:00") << false;
        QTest::newRow("restarted for a whole day: the next day")
            << "10:00:00" << at("10:00:00", 1) << at("09:59:59", 1) << at("10:00:00") << true;
    }

    void finishTest() {
        QFETCH(QString, stop);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, lastUpdate);
        QFETCH(QDateTime, armedAt);
        QFETCH(bool, finishes);
        QCOMPARE(FinishTest(stop, now, lastUpdate, armedAt), finishes);
    }

    // A countdown alarm from 09:00 to 10:00; the finishing update stops the timer and shows how
    // late it came rather than zero.
    void finishingTickShowsTheOverrun_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("shown");
        QTest::newRow("on time") << "10:00:00"
                                 << "00:00:00";
        QTest::newRow("23 seconds late after a stall") << "10:00:23"
                                                       << "00:00:23";
    }

    void finishingTickShowsTheOverrun() {
        QFETCH(QString, now);
        QFETCH(QString, shown);
        CreateArgs a = alarm(QStringLiteral("09:00:00"), QStringLiteral("10:00:00"));
        a.countDown = true;
        TimerState s = created(a, QStringLiteral("09:00:00"));
        QVERIFY(s.running);
        // This update sets a previous reading before the stop, so an update 23 seconds late still
        // falls in the gap and finishes.
        QVERIFY(!UpdateTimer(s, when(QStringLiteral("09:59:50"))));
        QVERIFY(UpdateTimer(s, when(now)));
        QVERIFY(!s.running);
        QCOMPARE(s.time, shown);
    }

    void createKinds_data() {
        QTest::addColumn<int>("kind"); // 0 stopwatch, 1 counter, 2 alarm
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("timerType");
        QTest::addColumn<QString>("typeCaption");
        QTest::addColumn<QString>("expectedStop");
        QTest::addColumn<bool>("running");
        // A counter started at 07:55 for ten minutes gets a stop of 08:05:00, not the 08:00:00 it
        // was given.
        QTest::newRow("counter's given stop is replaced") << 1 << "07:55:00"
                                                          << "08:00:00"
                                                          << "00:10:00"
                                                          << "Counter"
                                                          << "Timer - 00:10:00"
                                                          << "08:05:00" << true;
        // 23:55 plus ten minutes wraps to a stop of 00:05:00.
        QTest::newRow("counter across midnight") << 1 << "23:55:00"
                                                 << "0"
                                                 << "00:10:00"
                                                 << "Counter"
                                                 << "Timer - 00:10:00"
                                                 << "00:05:00" << true;
        QTest::newRow("alarm") << 2 << "14:00:00"
                               << "09:00:00"
                               << "0"
                               << "Alarm"
                               << "Alarm - 09:00:00"
                               << "09:00:00" << true;
        // A stopwatch keeps a stop of "0" and is not running until Start is called.
        QTest::newRow("stopwatch") << 0 << "10:00:00"
                                   << "0"
                                   << "0"
                                   << "Stopwatch"
                                   << "Stopwatch"
                                   << "0" << false;
    }

    void createKinds() {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, duration);
        QFETCH(QString, timerType);
        QFETCH(QString, typeCaption);
        QFETCH(QString, expectedStop);
        QFETCH(bool, running);
        CreateArgs a;
        a.start = start;
        a.stop = stop;
        a.duration = duration;
        // Each kind is created at its own start time, and no caption is set, so the caption keeps
        // its initial text.
        const TimerState s = created(a, start);
        QCOMPARE(s.timerType, timerType);
        QCOMPARE(s.typeCaption, typeCaption);
        QCOMPARE(s.stop, expectedStop);
        QCOMPARE(s.running, running);
        // Only the stopwatch shows the push buttons; the other two kinds show reminders, the stop
        // line and the count-direction choice.
        QCOMPARE(s.pushButtonsVisible, kind == 0);
        QCOMPARE(s.remindersVisible, kind != 0);
        QCOMPARE(s.stopLineVisible, kind != 0);
        QCOMPARE(s.countDirectionEnabled, kind != 0);
        QCOMPARE(s.caption, QStringLiteral("Text1")); // an empty caption keeps the initial text
        if (kind == 0)
            QCOMPARE(s.time, QStringLiteral("00:00:00"));
    }

    // Checks that each finish action in CreateArgs reaches its TimerState field, then repeats with
    // a program path and sound off.
    void createFinishActions() {
        CreateArgs a = counter(QStringLiteral("10:00:00"), QStringLiteral("00:05:00"));
        a.caption = QStringLiteral("Tea");
        a.sound = true;
        a.popup = true;
        a.restart = false;
        a.diary = true;
        a.category = QStringLiteral("personal");
        a.program = QStringLiteral("0");
        a.launchTimer = QStringLiteral("/t/MyTimers/Next.TMR");
        a.lockCaption = true;
        a.hidden = true;
        const TimerState s = created(a, QStringLiteral("10:00:00"));
        QVERIFY(s.soundOn);
        QCOMPARE(s.soundFile, QStringLiteral("/snd/default.wav"));
        QVERIFY(s.popupOn);
        QVERIFY(!s.restartOn);
        QVERIFY(!s.runOn); // "0" is no program
        QVERIFY(s.logDiary && s.categoryVisible);
        QCOMPARE(s.category, QStringLiteral("personal"));
        QCOMPARE(s.runTMR, QStringLiteral("/t/MyTimers/Next.TMR"));
        QVERIFY(s.captionLocked && s.hidden);
        QCOMPARE(s.caption, QStringLiteral("Tea"));
        // The title is the shown time's hours and minutes, "0:00", run straight into the caption.
        QCOMPARE(s.title, QStringLiteral("0:00Tea"));

        // The copy keeps every field of a, changing only the program and the sound flag.
        CreateArgs b = a;
        b.program = QStringLiteral("/usr/bin/true");
        b.sound = false;
        const TimerState t = created(b, QStringLiteral("10:00:00"));
        QVERIFY(t.runOn);
        QCOMPARE(t.runProgram, QStringLiteral("/usr/bin/true"));
        QVERIFY(!t.soundOn);
    }

    void stopwatchStartStopRestart() {
        TimerState s = created(stopwatch(QStringLiteral("10:00:00")), QStringLiteral("10:00:00"));
        // For a stopwatch, Start takes the foreground colour passed here, 1, and sets the
        // "ReStarted :" text.
        Start(s, when(QStringLiteral("10:00:00")), 1, 2);
        QVERIFY(s.running);
        QCOMPARE(s.stateText, QStringLiteral("ReStarted :"));
        QCOMPARE(s.displayFore, 1);
        UpdateTimer(s, when(QStringLiteral("10:01:10")));
        QCOMPARE(s.time, QStringLiteral("00:01:10"));
        Stop(s, when(QStringLiteral("10:01:10")));
        QVERIFY(!s.running);
        QCOMPARE(s.stateText, QStringLiteral("Last Paused at "));
        QCOMPARE(s.displayFore, TimerColours::kPausedFore);
        QCOMPARE(s.displayBack, TimerColours::kPausedBack);
        // Thirty seconds later it goes on from what it showed.
        Start(s, when(QStringLiteral("10:01:40")), 1, 2);
        // It showed 00:01:10 at the pause, and one second after the restart it shows 00:01:11, so
        // the thirty paused seconds are not counted.
        UpdateTimer(s, when(QStringLiteral("10:01:41")));
        QCOMPARE(s.time, QStringLiteral("00:01:11"));

        Stop(s, when(QStringLiteral("10:02:00")));
        // For a stopped stopwatch the restart button zeroes the time and reports StopwatchZeroed.
        QCOMPARE(RestartButton(s, when(QStringLiteral("10:03:00"))), RestartOutcome::StopwatchZeroed);
        QCOMPARE(s.time, QStringLiteral("00:00:00"));
        QVERIFY(!s.running); // a paused stopwatch stays paused at zero
    }

    // A stopwatch runs from 22:00 to midnight, pauses, and is restarted an hour later on the next
    // day; it still shows the two hours it had when resumed.
    void pausedStopwatchRestartedAfterMidnight() {
        TimerState s = created(stopwatch(QStringLiteral("22:00:00")), QStringLiteral("22:00:00"));
        Start(s, when(QStringLiteral("22:00:00")), 1, 2);
        UpdateTimer(s, when(QStringLiteral("00:00:00"), 1));
        QCOMPARE(s.time, QStringLiteral("02:00:00"));
        Stop(s, when(QStringLiteral("00:00:00"), 1));
        Start(s, when(QStringLiteral("01:00:00"), 1), 1, 2);
        UpdateTimer(s, when(QStringLiteral("01:00:00"), 1));
        QCOMPARE(s.time, QStringLiteral("02:00:00"));
    }

    void restartButtonByKind_data() {
        QTest::addColumn<QString>("timerType");
        QTest::addColumn<QString>("typeCaption");
        QTest::addColumn<int>("outcome");
        QTest::newRow("counter") << "Counter"
                                 << "Timer - 00:10:00" << int(RestartOutcome::ResetCounter);
        QTest::newRow("alarm") << "Alarm"
                               << "Alarm - 09:00:00" << int(RestartOutcome::CannotResetAlarm);
        QTest::newRow("stopwatch") << "Stopwatch"
                                   << "Stopwatch" << int(RestartOutcome::StopwatchZeroed);
    }

    void restartButtonByKind() {
        QFETCH(QString, timerType);
        QFETCH(QString, typeCaption);
        QFETCH(int, outcome);
        // A bare TimerState with only the type fields and a start set; the test expects only the
        // stopwatch outcome to change start.
        TimerState s;
        s.timerType = timerType;
        s.typeCaption = typeCaption;
        s.start = QStringLiteral("09:00:00");
        const QString before = s.start;
        QCOMPARE(int(RestartButton(s, when(QStringLiteral("10:00:00")))), outcome);
        QCOMPARE(s.start != before, outcome == int(RestartOutcome::StopwatchZeroed));
    }

    void counterStartKeepsItsProgress_data() {
        QTest::addColumn<bool>("countDown");
        QTest::newRow("counting up") << false;
        QTest::newRow("counting down") << true;
    }

    // A ten-minute counter run for four minutes and then paused keeps its progress: started again
    // at 10:30, its start moves back to 10:26 and its stop is ten minutes on. The colours are the
    // counter's own, not the 1 and 2 passed to Start.
    void counterStartKeepsItsProgress() {
        QFETCH(bool, countDown);
        CreateArgs a = counter(QStringLiteral("10:00:00"), QStringLiteral("00:10:00"));
        a.countDown = countDown;
        TimerState s = created(a, QStringLiteral("10:00:00"));
        UpdateTimer(s, when(QStringLiteral("10:04:00")));
        Stop(s, when(QStringLiteral("10:04:00")));
        Start(s, when(QStringLiteral("10:30:00")), 1, 2);
        QCOMPARE(s.start, QStringLiteral("10:26:00"));
        QCOMPARE(s.stop, QStringLiteral("10:36:00"));
        QCOMPARE(s.displayFore, TimerColours::kCounterFore);
        QCOMPARE(s.displayBack, TimerColours::kCounterBack);
    }

    void restartAndReset() {
        TimerState s = created(counter(QStringLiteral("10:00:00"), QStringLiteral("00:10:00")),
                               QStringLiteral("10:00:00"));
        // At 10:10:00 the ten-minute counter finishes, so UpdateTimer returns true.
        QVERIFY(UpdateTimer(s, when(QStringLiteral("10:10:00"))));
        // RestartCounter starts a full new period from the moment of the restart: 10:10:02 to
        // 10:20:02.
        RestartCounter(s, when(QStringLiteral("10:10:02")));
        QCOMPARE(s.start, QStringLiteral("10:10:02"));
        QCOMPARE(s.stop, QStringLiteral("10:20:02"));

        MarkFinished(s);
        QVERIFY(s.title.startsWith(QStringLiteral("(FINISHED) ")));
        SetCaption(s, QStringLiteral("Tea"));
        QVERIFY(s.title.startsWith(QStringLiteral("(FINISHED) "))); // an edit keeps the mark
        // ResetCounter clears the finished mark and the "(FINISHED) " prefix, sets the timer
        // running, and gives a stop ten minutes after 11:00.
        ResetCounter(s, when(QStringLiteral("11:00:00")));
        QVERIFY(!s.finished && s.running);
        QCOMPARE(s.stop, QStringLiteral("11:10:00"));
        QVERIFY(!s.title.startsWith(QStringLiteral("(FINISHED)")));
    }

    // RestartAlarm keeps the span from start to stop and moves both onto the latest step of that
    // span, counted from the old stop, that is not after the restart. For example, a one-minute
    // span with stop 10:01 restarted at 10:04:10 becomes 10:04 to 10:05.
    void alarmRestartKeepsItsSchedule_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("now"); // of the restart; "+1 " in front: the next day
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("newStop");
        QTest::newRow("hourly, on time") << "09:00:00"
                                         << "10:00:00"
                                         << "10:00:00"
                                         << "10:00:00"
                                         << "11:00:00";
        QTest::newRow("hourly, late within the span") << "09:00:00"
                                                      << "10:00:00"
                                                      << "10:00:20"
                                                      << "10:00:00"
                                                      << "11:00:00";
        QTest::newRow("a minute, late by less than a span") << "10:00:00"
                                                            << "10:01:00"
                                                            << "10:01:50"
                                                            << "10:01:00"
                                                            << "10:02:00";
        QTest::newRow("a minute, late by several spans") << "10:00:00"
                                                         << "10:01:00"
                                                         << "10:04:10"
                                                         << "10:04:00"
                                                         << "10:05:00";
        QTest::newRow("a minute, late onto a grid point") << "10:00:00"
                                                          << "10:01:00"
                                                          << "10:03:00"
                                                          << "10:03:00"
                                                          << "10:04:00";
        // The 45-minute span from 23:30 to 00:15, restarted at 00:15:20 the next day, moves to
        // 00:15 to 01:00.
        QTest::newRow("across midnight") << "23:30:00"
                                         << "00:15:00"
                                         << "+1 00:15:20"
                                         << "00:15:00"
                                         << "01:00:00";
        // One-minute steps from 23:59:30 pass 00:00:30; the next step, 00:01:30, is after
        // 00:01:10, so the span becomes 00:00:30 to 00:01:30.
        QTest::newRow("late across midnight") << "23:58:30"
                                              << "23:59:30"
                                              << "+1 00:01:10"
                                              << "00:00:30"
                                              << "00:01:30";
        // Steps of 45 minutes from 00:15 reach 10:00 after thirteen steps, the last one not after
        // 10:00:20.
        QTest::newRow("late by several spans, past the first grid point after midnight") << "23:30:00"
                                                                                         << "00:15:00"
                                                                                         << "10:00:20"
                                                                                         << "10:00:00"
                                                                                         << "10:45:00";
        // When start equals stop the span is zero, and both times stay at 09:00.
        QTest::newRow("no span is a day") << "09:00:00"
                                          << "09:00:00"
                                          << "10:00:20"
                                          << "09:00:00"
                                          << "09:00:00";
    }

    void alarmRestartKeepsItsSchedule() {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, now);
        QFETCH(QString, newStart);
        QFETCH(QString, newStop);
        // A "+1 " prefix moves the restart to the next day; right(8) keeps the "HH:mm:ss" part.
        const bool nextDay = now.startsWith(QStringLiteral("+1 "));
        const At restartAt = when(now.right(8), nextDay ? 1 : 0);
        TimerState s = created(alarm(start, stop), start);
        RestartAlarm(s, restartAt);
        QCOMPARE(s.start, newStart);
        QCOMPARE(s.stop, newStop);
        // The next finish comes when the new stop time is reached, and not before.
        s.running = true;
        // Forward gives the seconds from the restart's time of day ahead to the new stop; the next
        // line requires this moment to be strictly later.
        const At due = restartAt.addSecs(Forward(TimeOfDayText(restartAt.local), newStop));
        QVERIFY(due.local > restartAt.local);
        // One second before the due moment there is no finish, and at the due moment there is.
        QVERIFY(!UpdateTimer(s, due.addSecs(-1)));
        QVERIFY(UpdateTimer(s, due));
    }

    // An alarm whose start equals its stop finishes at 09:00. After RestartCounter it does not
    // finish again in the same second, ten seconds later, or a second before the next day's 09:00,
    // but it does at that 09:00, like the finishTest rows that set armedAt.
    void wholeDayRestartDoesNotFinishAgainAtOnce() {
        TimerState s = created(alarm(QStringLiteral("09:00:00"), QStringLiteral("09:00:00")),
                               QStringLiteral("09:00:00"));
        QVERIFY(UpdateTimer(s, when(QStringLiteral("09:00:00"))));
        RestartCounter(s, when(QStringLiteral("09:00:00")));
        QCOMPARE(s.stop, QStringLiteral("09:00:00"));
        s.running = true;
        QVERIFY(!UpdateTimer(s, when(QStringLiteral("09:00:00"))));
        QVERIFY(!UpdateTimer(s, when(QStringLiteral("09:00:10"))));
        QVERIFY(!UpdateTimer(s, when(QStringLiteral("08:59:59"), 1)));
        QVERIFY(UpdateTimer(s, when(QStringLiteral("09:00:00"), 1)));
    }

    void ticksWithinASecondChangeNothing() {
        TimerState s = created(counter(QStringLiteral("10:00:00"), QStringLiteral("00:10:00")),
                               QStringLiteral("10:00:00"));
        const quint64 updates = s.updates;
        // A tick 900 ms into the same second neither updates the state nor counts toward updates.
        QVERIFY(!Tick(s, when(QStringLiteral("10:00:00")).addMSecs(900)));
        QCOMPARE(s.updates, updates);
        // The first tick in a new second updates once and shows 00:00:01; it returns false, since
        // the stop is still ahead.
        QVERIFY(!Tick(s, when(QStringLiteral("10:00:01"))));
        QCOMPARE(s.updates, updates + 1);
        QCOMPARE(s.time, QStringLiteral("00:00:01"));
        // The second after the stop is still tested on its first tick.
        QVERIFY(Tick(s, when(QStringLiteral("10:10:00")).addMSecs(50)));
    }

    // Set back by a second, the wall clock shows a second again: the counter, a second further on
    // the elapsed clock, still counts it.
    void aSecondShownTwiceStillCounts() {
        CreateArgs a = counter(QStringLiteral("10:00:00"), QStringLiteral("00:00:10"));
        a.countDown = true;
        TimerState s = created(a, QStringLiteral("10:00:00"));
        At t = when(QStringLiteral("10:00:09"));
        QVERIFY(!Tick(s, t));
        QCOMPARE(s.time, QStringLiteral("00:00:01"));
        t.elapsedMs += 1000; // the wall clock stays at 10:00:09
        // The elapsed clock has moved ten seconds since creation, so the countdown reaches zero
        // and finishes, though the wall time is unchanged.
        QVERIFY(Tick(s, t));
        QCOMPARE(s.time, QStringLiteral("00:00:00"));
    }

    void flashing() {
        TimerState s;
        // The colour values are given only so the next tick's restore can be checked against them.
        SetUp(s, TimerKind::Counter, 0x111111, 0x222222);
        MarkFinished(s);
        // After MarkFinished a tick does not report a finish, but switches to a 500 ms interval
        // and the flash colours.
        QVERIFY(!Tick(s, when(QStringLiteral("10:00:00"))));
        QCOMPARE(s.interval, 500);
        QCOMPARE(s.displayBack, TimerColours::kFlashBack);
        QCOMPARE(s.displayFore, TimerColours::kFlashFore);
        // The following tick puts back the colours given to SetUp.
        Tick(s, when(QStringLiteral("10:00:01")));
        QCOMPARE(s.displayBack, 0x222222);
        QCOMPARE(s.displayFore, 0x111111);
    }

    void titles() {
        TimerState s;
        s.time = QStringLiteral("00:01:10");
        SetCaption(s, QStringLiteral("Tea"));
        QCOMPARE(s.title, QStringLiteral("0:01Tea"));
        s.time = QStringLiteral("01:23:45");
        // Title formats from the current time without a new SetCaption: "01:23:45" with caption
        // "Tea" gives "1:23 Tea".
        QCOMPARE(Title(s), QStringLiteral("1:23 Tea"));
    }

    void properties() {
        CreateArgs a = counter(QStringLiteral("10:00:00"), QStringLiteral("00:10:00"));
        a.caption = QStringLiteral("Tea");
        a.diary = true;
        a.category = QStringLiteral("personal");
        a.sound = true;
        a.restart = true;
        a.launchTimer = QStringLiteral("/t/Next.TMR");
        // Created at 10:02 with a start of 10:00, so the text shows two minutes as current and the
        // duration as the count target.
        const TimerState s = created(a, QStringLiteral("10:02:00"));
        QCOMPARE(PropertiesTitle(s, QStringLiteral("10:02:00")),
                 QStringLiteral("Properties for Timer : Tea [ at 10:02:00 ]"));
        // Lines are joined with CRLF, and each enabled finish action adds one bulleted line under
        // "When this timer goes off".
        QCOMPARE(PropertiesText(s),
                 QStringLiteral("Name    : Tea\r\n\r\nCurrent : 00:02:00\r\n\r\nType    : Counter\r\n\r\n"
                                "Will count to : 00:10:00\r\n\r\nWhen this timer goes off it will ...\r\n"
                                "  * Log to the Diary in the Category: personal\r\n"
                                "  * Play the Wave File  \r\n"
                                "  * Restart counting again \r\n"
                                "  * Launch Another Timer = /t/Next.TMR\r\n\r\n\r\n\r\n"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestTimerLogic)
#include "tst_timerlogic.moc"
