#include "fakes.h"

#include "timer/engine/ticker.h"

#include <QtTest>

#include <functional>

namespace {
struct Client : TickClient {
    bool enabled = true;
    int interval = 100;
    int ticks = 0;
    std::function<void()> onTick;
    bool clockEnabled() const override { return enabled; }
    int clockInterval() const override { return interval; }
    void clockTick() override {
        ++ticks;
        if (onTick)
            onTick();
    }
};
} // namespace

class TestTicker : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    SharedTicker &ticker() { return SharedTicker::instance(); }
    // `rounds` rounds of the ticker, 100 ms apart on the test clock.
    void run(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            m_platform->clock.advance(100);
            ticker().tickNow();
        }
    }

    // The rounds the automatic timer would run over `ms` of the test clock: it sleeps as long as
    // the ticker asks, then delivers a round.
    int runAsScheduled(qint64 ms) {
        int rounds = 0;
        for (qint64 left = ms; rounds <= ms;) {
            const int wait = ticker().msUntilNextRound();
            if (wait < 0 || wait > left) {
                m_platform->clock.advance(left);
                break;
            }
            m_platform->clock.advance(wait);
            left -= wait;
            ticker().tickNow();
            ++rounds;
        }
        return rounds;
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        ticker().setAutomatic(false);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void intervalsAndEnabledClocks() {
        Client fast;
        Client flashing;
        flashing.interval = 500;
        Client off;
        off.enabled = false;
        ticker().add(&fast);
        ticker().add(&flashing);
        ticker().add(&off);
        ticker().add(&fast); // once only
        run(20);
        QCOMPARE(fast.ticks, 20);
        QCOMPARE(flashing.ticks, 4);
        QCOMPARE(off.ticks, 0);
        off.enabled = true; // a clock switched on ticks at the next round
        run(1);
        QCOMPARE(off.ticks, 1);
        ticker().remove(&fast);
        ticker().remove(&flashing);
        ticker().remove(&off);
        run(3);
        QCOMPARE(fast.ticks, 21);
    }

    void clientsLeavingAndJoiningDuringARound() {
        Client first;
        Client leaving;
        Client last;
        Client joining;
        leaving.onTick = [&] {
            ticker().remove(&leaving);
            ticker().remove(&last);
            ticker().add(&joining);
        };
        ticker().add(&first);
        ticker().add(&leaving);
        ticker().add(&last);
        run(1);
        QCOMPARE(first.ticks, 1);
        QCOMPARE(leaving.ticks, 1);
        QCOMPARE(last.ticks, 0);    // removed before its turn
        QCOMPARE(joining.ticks, 0); // waits for the next round
        run(1);
        QCOMPARE(leaving.ticks, 1);
        QCOMPARE(joining.ticks, 1);
        QCOMPARE(first.ticks, 2);
        ticker().remove(&first);
        ticker().remove(&joining);
    }

    // A whole-second clock ticks in the first round of each second, whatever the phase of its
    // first tick, and the ticker sleeps until then when no other clock is due.
    void wholeSecondClocksTickAtTheSecond() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.203"));
        Client status;
        status.interval = 1000;
        QStringList ticks;
        status.onTick = [&] {
            ticks.append(ticker().roundNow().time().toString(QStringLiteral("HH:mm:ss.zzz")));
        };
        ticker().add(&status);
        QCOMPARE(ticker().msUntilNextRound(), 0); // a clock just switched on ticks at once
        ticker().tickNow();
        QCOMPARE(ticker().msUntilNextRound(), 800); // 10:00:01.003
        run(25);                                    // to 10:00:02.703
        QCOMPARE(ticks, QStringList({QStringLiteral("10:00:00.203"), QStringLiteral("10:00:01.003"),
                                     QStringLiteral("10:00:02.003")}));
        QCOMPARE(ticker().msUntilNextRound(), 300);

        Client fast;
        ticker().add(&fast);
        QCOMPARE(ticker().msUntilNextRound(), 0);
        run(1); // 10:00:02.803
        QCOMPARE(ticker().msUntilNextRound(), 100);
        fast.enabled = false;
        QCOMPARE(ticker().msUntilNextRound(), 200);
        status.enabled = false;
        QCOMPARE(ticker().msUntilNextRound(), -1); // nothing to wake for
        ticker().remove(&status);
        ticker().remove(&fast);
    }

    void roundsASecond_data() {
        QTest::addColumn<bool>("timerRunning");
        QTest::addColumn<int>("timerInterval");
        QTest::addColumn<int>("rounds"); // in ten seconds
        QTest::addColumn<int>("timerTicks");
        QTest::newRow("main window alone") << false << 0 << 10 << 0;
        QTest::newRow("with a stopped timer") << false << 100 << 10 << 0;
        QTest::newRow("with a client of a tenth") << true << 100 << 100 << 101;
        // A running timer window: its rounds are the main window's.
        QTest::newRow("with a running timer") << true << 1000 << 10 << 11;
        // Its rounds fall half a second after the main window's.
        QTest::newRow("with a flashing timer") << true << 500 << 30 << 21;
    }

    void roundsASecond() {
        QFETCH(bool, timerRunning);
        QFETCH(int, timerInterval);
        QFETCH(int, rounds);
        QFETCH(int, timerTicks);
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.403"));
        Client status;
        status.interval = 1000;
        QStringList seconds;
        status.onTick = [&] {
            seconds.append(ticker().roundNow().time().toString(QStringLiteral("HH:mm:ss")));
        };
        Client timer;
        timer.interval = timerInterval;
        timer.enabled = timerRunning;
        ticker().add(&status);
        if (timerInterval > 0)
            ticker().add(&timer);
        ticker().tickNow();
        QCOMPARE(runAsScheduled(10000), rounds);
        QCOMPARE(status.ticks, 11);
        QCOMPARE(seconds.last(), QStringLiteral("10:00:10")); // each second shown as it begins
        QCOMPARE(timer.ticks, timerTicks);
        ticker().remove(&status);
        ticker().remove(&timer);
    }

    void aTickThatChangesTheBeatSetsTheNextWait() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.403"));
        Client timer;
        timer.interval = 1000;
        timer.onTick = [&] { timer.interval = 100; }; // it has just finished, and flashes
        ticker().add(&timer);
        const auto registered = qScopeGuard([&] { ticker().remove(&timer); });
        ticker().tickNow();
        QCOMPARE(ticker().msUntilNextRound(), 100);
        timer.onTick = [&] { timer.interval = 1000; }; // started again
        m_platform->clock.advance(100);
        ticker().tickNow();
        QCOMPARE(ticker().msUntilNextRound(), 500); // the next second
    }

    void aClockSwitchedOnWakesTheTicker() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.203"));
        Client status;
        status.interval = 1000;
        Client timer;
        timer.enabled = false;
        ticker().add(&status);
        ticker().add(&timer);
        ticker().tickNow();
        ticker().setAutomatic(true);
        QCOMPARE(ticker().scheduledWait(), 800);
        timer.enabled = true; // asleep until told
        QCOMPARE(ticker().scheduledWait(), 800);
        ticker().wake(&timer);
        QCOMPARE(ticker().scheduledWait(), 0);
        ticker().setAutomatic(false);
        QCOMPARE(ticker().scheduledWait(), -1);
        ticker().remove(&status);
        ticker().remove(&timer);
    }

    // A timer stopped and started again (or finished, then flashing) before the ticker saw it off.
    void offAndOnBetweenRoundsTicksInTheNextRound() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.203"));
        Client timer;
        timer.interval = 1000;
        ticker().add(&timer);
        const auto registered = qScopeGuard([&] { ticker().remove(&timer); });
        ticker().tickNow();
        QCOMPARE(ticker().msUntilNextRound(), 800);
        timer.enabled = false;
        timer.enabled = true;
        ticker().wake(&timer);
        QCOMPARE(ticker().msUntilNextRound(), 0);
        ticker().tickNow();
        QCOMPARE(timer.ticks, 2);
    }

    void aLateRoundDoesNotBunchTicks() {
        Client c;
        ticker().add(&c);
        run(1);
        m_platform->clock.advance(5000); // the program was stalled
        ticker().tickNow();
        run(1);
        QCOMPARE(c.ticks, 3);
        ticker().remove(&c);
    }
};

QTEST_GUILESS_MAIN(TestTicker)
#include "tst_ticker.moc"
