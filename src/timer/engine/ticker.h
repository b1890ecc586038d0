#pragma once

#include "support/clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

// One clock for every timer window and the main window. Its rounds land just after a tenth of a
// second of the wall clock, and each hands a tick to every registered client whose own clock is
// enabled and whose interval has come round: running timers and the main window's status line
// tick as each second begins, finished timers flash every half second. 200 timers cost at most 10
// wake-ups a second instead of 2,000, and a second's first tick comes right after the second begins.
// It wakes only for a round in which some client is due: with only whole-second clients enabled
// that is once a second, and with no clock enabled never.
class TickClient {
public:
    virtual ~TickClient() = default;
    virtual bool clockEnabled() const = 0;
    // An interval of whole seconds is aligned to the wall clock: the client ticks in the first round
    // of each second (or of every n-th second), whatever the phase of its first tick. Asked after
    // each tick, so a tick may change the beat that follows it.
    virtual int clockInterval() const = 0;
    virtual void clockTick() = 0;
};

class SharedTicker : public QObject {
    Q_OBJECT
public:
    static SharedTicker &instance();

    void add(TickClient *client);
    void remove(TickClient *client);

    // The date and time of the round being delivered: read once for all the clients of a round.
    QDateTime roundNow() const;
    // The same with the UTC instant and the elapsed clock.
    Moment roundMoment() const;

    // A client's clock has just been switched on: it ticks in the next round (whenever it ticked
    // last), and the ticker, which may be asleep until the next second, brings that round forward.
    // Switching off needs no call.
    void wake(TickClient *client);

    // Delivers one round of ticks now, as the timer would (tests drive the clock with this).
    void tickNow();

    // Milliseconds from now to the next round in which a client is due, on the current clocks;
    // -1 when no client's clock is enabled. The automatic timer sleeps this long.
    int msUntilNextRound() const;

    // The wait the automatic timer was last started with; -1 when it is stopped (tests).
    int scheduledWait() const { return m_timer.isActive() ? m_timer.interval() : -1; }

    // Off: rounds come only from tickNow() (tests, so no real timer adds ticks of its own).
    void setAutomatic(bool automatic);
    bool automatic() const { return m_automatic; }

private:
    SharedTicker();
    void schedule();

    struct Entry {
        TickClient *client;
        qint64 nextDue; // elapsed-clock ms at which this client is next due
        bool wasEnabled;
    };
    QTimer m_timer;
    std::vector<Entry> m_entries;
    bool m_inRound = false;
    Moment m_round;
    bool m_automatic = true;
};
