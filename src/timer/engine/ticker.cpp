#include "timer/engine/ticker.h"

#include "support/clock.h"
#include "support/platform.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int kRoundMs = 100;
// Lands a round just after each tenth of a second rather than on its edge.
constexpr int kAfterEdgeMs = 3;
// A client is due when its interval has come round within this much.
constexpr int kSlackMs = 20;
} // namespace

SharedTicker &SharedTicker::instance() {
    static SharedTicker ticker;
    return ticker;
}

SharedTicker::SharedTicker() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        tickNow();
        schedule();
    });
}

void SharedTicker::add(TickClient *client) {
    if (!client)
        return;
    for (const Entry &e : m_entries)
        if (e.client == client)
            return;
    m_entries.push_back(Entry{client, 0, false});
    schedule();
}

void SharedTicker::remove(TickClient *client) {
    for (Entry &e : m_entries)
        if (e.client == client)
            e.client = nullptr; // compacted after the round, never while one runs
    if (!m_inRound)
        m_entries.erase(
            std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.client; }),
            m_entries.end());
    if (m_entries.empty())
        m_timer.stop();
}

QDateTime SharedTicker::roundNow() const {
    return m_inRound ? m_round.local : Platform::clock().now();
}

Moment SharedTicker::roundMoment() const {
    return m_inRound ? m_round : Platform::clock().moment();
}

void SharedTicker::setAutomatic(bool automatic) {
    m_automatic = automatic;
    if (!automatic)
        m_timer.stop();
    else
        schedule();
}

void SharedTicker::wake(TickClient *client) {
    // Off and on again between two rounds: the ticker never saw it off.
    for (Entry &e : m_entries)
        if (e.client && e.client == client)
            e.wasEnabled = false;
    // A round under way schedules the next one when it ends.
    if (!m_inRound)
        schedule();
}

void SharedTicker::schedule() {
    const int wait = m_automatic ? msUntilNextRound() : -1;
    if (wait < 0)
        m_timer.stop();
    else
        m_timer.start(wait);
}

int SharedTicker::msUntilNextRound() const {
    const qint64 elapsed = Platform::clock().elapsedMs();
    bool any = false;
    qint64 due = 0;
    for (const Entry &e : m_entries) {
        if (!e.client || !e.client->clockEnabled())
            continue;
        // A clock just switched on is due at once.
        const qint64 d = e.wasEnabled ? e.nextDue : elapsed;
        due = any ? std::min(due, d) : d;
        any = true;
    }
    if (!any)
        return -1;
    // The first round edge at which the earliest client counts as due, measured from the start of
    // the wall clock's current second.
    const int msInSecond = Platform::clock().msecInSecond();
    const qint64 dueInSecond = msInSecond + std::max<qint64>(0, due - elapsed) - kSlackMs;
    const qint64 edge = dueInSecond <= 0 ? 0 : (dueInSecond + kRoundMs - 1) / kRoundMs * kRoundMs;
    const qint64 wait = edge + kAfterEdgeMs - msInSecond;
    return int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max()));
}

void SharedTicker::tickNow() {
    if (m_inRound)
        return;
    m_inRound = true;
    m_round = Platform::clock().moment();
    const qint64 now = m_round.elapsedMs;
    // Clients added during the round wait for the next one.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry &e = m_entries[i];
        if (!e.client)
            continue;
        if (!e.client->clockEnabled()) {
            e.wasEnabled = false;
            continue;
        }
        if (!e.wasEnabled) {
            // A clock just switched on ticks at once.
            e.wasEnabled = true;
            e.nextDue = now;
        }
        if (now + kSlackMs < e.nextDue)
            continue;
        // A client added by this tick may move the entries: `e` is not used after it.
        e.client->clockTick();
        // The wait comes from the client as the tick left it (a timer that has just finished
        // flashes on a shorter beat); one removed by its own tick is left for the compaction.
        Entry &ticked = m_entries[i];
        if (!ticked.client)
            continue;
        const int interval = std::max(kRoundMs, ticked.client->clockInterval());
        if (interval % 1000 == 0)
            ticked.nextDue = now + interval - m_round.local.time().msec(); // the start of a later second
        else
            ticked.nextDue = std::max(ticked.nextDue + interval, now + interval - kSlackMs);
    }
    m_inRound = false;
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.client; }),
        m_entries.end());
}
