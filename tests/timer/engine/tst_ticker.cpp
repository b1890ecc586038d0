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
