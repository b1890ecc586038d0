#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

// One clock for every timer window. It wakes ten times a second, just after each tenth of a second
// of the wall clock, and hands a tick to each registered client whose own clock is enabled and
// whose interval (100 ms, 500 ms while flashing) has come round. 200 timers cost 10 wake-ups a
// second instead of 2,000, and a second's first tick comes right after the second begins.
class TickClient {
public:
    virtual ~TickClient() = default;
    virtual bool clockEnabled() const = 0;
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

    // Delivers one round of ticks now, as the timer would (tests drive the clock with this).
    void tickNow();

    // Off: rounds come only from tickNow() (tests, so no real timer adds ticks of its own).
    void setAutomatic(bool automatic);
    bool automatic() const { return m_automatic; }

private:
    SharedTicker();
    void schedule();

    struct Entry {
        TickClient *client;
        qint64 nextDue; // monotonic ms at which this client is next due
        bool wasEnabled;
    };
    QTimer m_timer;
    std::vector<Entry> m_entries;
    bool m_inRound = false;
    QDateTime m_roundNow;
    bool m_automatic = true;
};
