// Timers across changes of the clock: a zone further east or west, the wall clock set forward or
// back, a suspend, and the nights summer time begins and ends. Counters and stopwatches keep to the
// elapsed clock, alarms to the local clock's face, and what is shown and recorded follows the zone.
#include "timerfixture.h"

#include "support/timetext.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/settingsfile.h"

#include <QPointer>
#include <QTimeZone>
#include <QtTest>

namespace {

enum class Change { None, Zone, Wall, Suspend };

// The moment of the change: after the tick of the timers' 60th second.
constexpr int kChangeAt = 60;

} // namespace

class TestClockChanges : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;
    qint64 m_elapsedAtStart = 0;

    FakeClock &clock() { return m_platform->clock; }

    // Seconds on the elapsed clock since the timers began.
    int elapsed() { return int((clock().elapsedMs() - m_elapsedAtStart) / 1000); }

    QByteArray csv() { return readAll(m_platform->path(QStringLiteral("timerlog.csv"))); }

    static QPointer<frmTimer> open(TimerKind kind, TimerLogic::CreateArgs a) {
        a.kind = kind;
        return CreateTimerWindow(a);
    }

    // An eight-second counter with its records, begun at 10:00:00 UTC as that second begins.
    QPointer<frmTimer> eightSecondCounterAtTen() {
        clock().setNow(QDateTime::fromString(QStringLiteral("2026-12-12T10:00:00Z"), Qt::ISODate)
                           .toTimeZone(QTimeZone("UTC")));
        TimerLogic::CreateArgs c;
        c.caption = QStringLiteral("Tea");
        c.start = QStringLiteral("10:00:00");
        c.duration = QStringLiteral("00:00:08");
        c.countDown = true;
        c.diary = true;
        c.category = QStringLiteral("work");
        return open(TimerKind::Counter, c);
    }

private Q_SLOTS:
    void init() {
        m_platform = new TimerPlatform;
        SetCsvFile(m_platform->path(QStringLiteral("timerlog.csv")));
        SetSecondCsvFile(QString());
        ResetDiaryForTest();
        InitDiary(SettingsFile());
    }

    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // The time service keeps the wall clock in step by slewing it, so it runs a few milliseconds
    // ahead of the elapsed clock the count runs on: the tick as the counter's last wall second
    // begins still finishes it, and its record ends its length after its start.
    void wallClockAheadByMillisecondsFinishesInTheSecond() {
        const QPointer<frmTimer> counter = eightSecondCounterAtTen();
        m_platform->runSeconds(7);
        QVERIFY(counter->state().running);
        // The last second: the elapsed clock 3 ms short of the wall clock's whole second.
        clock().advance(997);
        clock().jumpWallClock(3);
        SharedTicker::instance().tickNow();
        TimerPlatform::settle();
        QVERIFY(!counter->state().running);
        QCOMPARE(counter->state().time, QStringLiteral("00:00:00"));
        QVERIFY2(csv().endsWith("work,Tea,20261212,10:00:00,10:00:08,00:00:08,Counter\r\n"),
                 csv().constData());
    }

    // The two clocks are read one after the other: a reading that straddles a second's start puts the
    // count's beginning a hair before that second, and the times shown are worked out again from it
    // when the zone changes. The start shown is still the second the count began in, and the record
    // ends its length after it.
    void countBegunAHairBeforeItsSecondKeepsItsStart() {
        const QPointer<frmTimer> counter = eightSecondCounterAtTen();
        // The beginning, read against the wall clock, lies a millisecond before 10:00:00.
        clock().jumpWallClock(-1);
        clock().advance(1);
        m_platform->runSeconds(2);
        clock().setZone(QTimeZone("Asia/Tokyo"));
        m_platform->runSeconds(6);
        TimerPlatform::settle();
        QVERIFY(!counter->state().running);
        QCOMPARE(counter->state().start, QStringLiteral("19:00:00"));
        QVERIFY2(csv().endsWith("work,Tea,20261212,19:00:00,19:00:08,00:00:08,Counter\r\n"),
                 csv().constData());
    }

    void changes_data() {
        QTest::addColumn<QByteArray>("zone");    // the zone the timers begin in
        QTest::addColumn<QString>("startUtc");   // when they begin
        QTest::addColumn<int>("change");         // Change, after the tick of second 60
        QTest::addColumn<QByteArray>("toZone");  // Change::Zone: the new zone
        QTest::addColumn<int>("moveSeconds");    // Change::Wall: the clock set by; Change::Suspend: asleep
        QTest::addColumn<QString>("length");     // the counter's
        QTest::addColumn<QString>("alarmAt");    // the alarm's time of day
        QTest::addColumn<bool>("alarmRepeats");  // restarts for a whole day
        QTest::addColumn<QString>("startShown"); // the counter's "Started at" after the change
        QTest::addColumn<QString>("stopShown");  // and its "Stop at"
        QTest::addColumn<int>("counterDoneAt");  // elapsed seconds of its finish
        QTest::addColumn<int>("alarmDoneAt");    // elapsed seconds of the alarm's first finish
        QTest::addColumn<int>("watchUntil");     // ticks go on to here: the alarm goes off once
        QTest::addColumn<QByteArray>("counterRecord");

        const QByteArray utc = "UTC", tokyo = "Asia/Tokyo", berlin = "Europe/Berlin";
        const QString tenMinutes = QStringLiteral("00:10:00");
        // At 10:01:00 the zone goes nine hours east: the alarm at 15:00 was jumped over and goes off
        // at once, late; the counter still runs its ten minutes.
        QTest::newRow("zone east") << utc << "2026-12-12T10:00:00Z" << int(Change::Zone) << tokyo << 0
                                   << tenMinutes << "15:00:00" << false << "19:00:00"
                                   << "19:10:00" << 600 << 61 << 700
                                   << QByteArray("work,Tea,20261212,19:00:00,19:10:00,00:10:00,Counter");
        // At 19:01:00 in Tokyo the zone goes nine hours west: the alarm at 19:30 is now nine and a
        // half hours away, and waits for the local clock to show it.
        QTest::newRow("zone west") << tokyo << "2026-12-12T10:00:00Z" << int(Change::Zone) << utc << 0
                                   << tenMinutes << "19:30:00" << false << "10:00:00"
                                   << "10:10:00" << 600 << 60 + 34140 << 1900
                                   << QByteArray("work,Tea,20261212,10:00:00,10:10:00,00:10:00,Counter");
        QTest::newRow("clock set forward an hour")
            << utc << "2026-12-12T10:00:00Z" << int(Change::Wall) << QByteArray() << 3600 << tenMinutes
            << "10:30:00" << false << "11:00:00"
            << "11:10:00" << 600 << 61 << 700
            << QByteArray("work,Tea,20261212,11:00:00,11:10:00,00:10:00,Counter");
        // Set back at 10:01:00 to 09:59:00: the alarm at 10:30 comes 31 minutes later.
        QTest::newRow("clock set back two minutes")
            << utc << "2026-12-12T10:00:00Z" << int(Change::Wall) << QByteArray() << -120 << tenMinutes
            << "10:30:00" << false << "09:58:00"
            << "10:08:00" << 600 << 60 + 1860 << 2000
            << QByteArray("work,Tea,20261212,09:58:00,10:08:00,00:10:00,Counter");
        // Asleep from 10:01:00 to 10:31:00: both finish on the first tick after, late.
        QTest::newRow("suspended half an hour")
            << utc << "2026-12-12T10:00:00Z" << int(Change::Suspend) << QByteArray() << 1800 << tenMinutes
            << "10:30:00" << false << "10:00:00"
            << "10:10:00" << 1861 << 1861 << 1900
            << QByteArray("work,Tea,20261212,10:00:00,10:31:01,00:31:01,Counter");
        // From 01:55 CET: 02:00 becomes 03:00 CEST. The alarm at 02:30, a time the night does not
        // have, goes off at the first second after the gap.
        QTest::newRow("summer time begins")
            << berlin << "2027-03-28T00:55:00Z" << int(Change::None) << QByteArray() << 0 << tenMinutes
            << "02:30:00" << false << "01:55:00"
            << "03:05:00" << 600 << 300 << 700
            << QByteArray("work,Tea,20270328,01:55:00,03:05:00,00:10:00,Counter");
        // From 02:20 CEST: 03:00 CEST becomes 02:00 CET. The daily alarm at 02:30 goes off at the
        // first 02:30 only; the 45-minute counter ends at 02:05 CET.
        QTest::newRow("summer time ends")
            << berlin << "2027-10-31T00:20:00Z" << int(Change::None) << QByteArray() << 0
            << QStringLiteral("00:45:00") << "02:30:00" << true << "02:20:00"
            << "02:05:00" << 2700 << 600 << 4300
            << QByteArray("work,Tea,20271031,02:20:00,02:05:00,00:45:00,Counter");
    }

    void changes() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, startUtc);
        QFETCH(int, change);
        QFETCH(QByteArray, toZone);
        QFETCH(int, moveSeconds);
        QFETCH(QString, length);
        QFETCH(QString, alarmAt);
        QFETCH(bool, alarmRepeats);
        QFETCH(QString, startShown);
        QFETCH(QString, stopShown);
        QFETCH(int, counterDoneAt);
        QFETCH(int, alarmDoneAt);
        QFETCH(int, watchUntil);
        QFETCH(QByteArray, counterRecord);

        QVERIFY(QTimeZone(zone).isValid());
        clock().setNow(QDateTime::fromString(startUtc, Qt::ISODate).toTimeZone(QTimeZone(zone)));
        m_elapsedAtStart = clock().elapsedMs();
        const QString startText = TimerLogic::TimeOfDayText(clock().now());

        TimerLogic::CreateArgs c;
        c.caption = QStringLiteral("Tea");
        c.start = startText;
        c.duration = length;
        c.countDown = true;
        c.diary = true;
        c.category = QStringLiteral("work");
        const QPointer<frmTimer> counter = open(TimerKind::Counter, c);

        TimerLogic::CreateArgs w;
        w.caption = QStringLiteral("Walk");
        w.start = startText;
        w.autostart = true;
        w.diary = true;
        w.category = QStringLiteral("work");
        const QPointer<frmTimer> stopwatch = open(TimerKind::Stopwatch, w);

        TimerLogic::CreateArgs a;
        a.caption = QStringLiteral("Call");
        a.start = alarmRepeats ? alarmAt : startText;
        a.stop = alarmAt;
        a.popup = true; // a reminder box for each finish
        a.restart = alarmRepeats;
        a.countDown = true;
        const QPointer<frmTimer> alarm = open(TimerKind::Alarm, a);
        QVERIFY(counter && stopwatch && alarm);
        QVERIFY(counter->state().running && stopwatch->state().running && alarm->state().running);

        int counterDone = -1;
        int alarmDone = -1;
        auto look = [&] {
            if (counterDone < 0 && counter->state().finished) {
                counterDone = elapsed();
                // The stopwatch beside it has counted as long.
                QCOMPARE(stopwatch->state().time, FormatTime(counterDone));
            }
            if (alarmDone < 0 && !TimerPlatform::reminderBoxes().isEmpty())
                alarmDone = elapsed();
        };

        m_platform->runSeconds(kChangeAt);
        look();
        switch (Change(change)) {
        case Change::None:
            break;
        case Change::Zone:
            clock().setZone(QTimeZone(toZone));
            break;
        case Change::Wall:
            clock().jumpWallClock(qint64(moveSeconds) * 1000);
            break;
        case Change::Suspend:
            clock().advance(qint64(moveSeconds) * 1000);
            break;
        }
        m_platform->runSeconds(1);
        look();
        QCOMPARE(counter->state().start, startShown);
        QCOMPARE(counter->state().stop, stopShown);
        QCOMPARE(counter->state().elapsed, TimerLogic::TimeOfDayText(clock().now()));
        if (!counter->state().finished)
            QCOMPARE(counter->state().time, FormatTime(ReadTimeFields(length).total() - (kChangeAt + 1)));
        QCOMPARE(stopwatch->state().time, FormatTime(elapsed()));

        while (elapsed() < watchUntil) {
            m_platform->runSeconds(1);
            look();
        }
        if (alarmDone < 0 && alarmDoneAt > watchUntil) {
            // A long wait: straight to the second before, then the one it is due in.
            clock().advance(qint64(alarmDoneAt - 1 - elapsed()) * 1000);
            SharedTicker::instance().tickNow();
            TimerPlatform::settle();
            QVERIFY(TimerPlatform::reminderBoxes().isEmpty());
            m_platform->runSeconds(1);
            look();
        }
        QCOMPARE(counterDone, counterDoneAt);
        QCOMPARE(alarmDone, alarmDoneAt);
        QCOMPARE(TimerPlatform::reminderBoxes().size(), 1); // once, also when it repeats

        // Records: the local times at start and finish in the zone of the day, the span counted.
        QVERIFY2(csv().contains(counterRecord + "\r\n"), csv().constData());
        // The stopwatch records the span it counted when it is closed.
        const int walked = elapsed();
        TimerCollection::KillAllTimers();
        TimerPlatform::settle();
        QVERIFY2(csv().contains(",Walk,"), csv().constData());
        const QByteArray walk = csv().mid(csv().indexOf(",Walk,"));
        QVERIFY2(walk.contains("," + FormatTime(walked).toLatin1() + ",Stopwatch\r\n"), walk.constData());
    }
};

QTEST_MAIN(TestClockChanges)
#include "tst_clockchanges.moc"
