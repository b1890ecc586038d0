#include "timer/engine/ticker.h"

#include "support/clock.h"
#include "support/platform.h"

#include <algorithm>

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
    return m_inRound ? m_roundNow : Platform::clock().now();
}

void SharedTicker::setAutomatic(bool automatic) {
    m_automatic = automatic;
    if (!automatic)
        m_timer.stop();
    else
        schedule();
}

void SharedTicker::schedule() {
    if (!m_automatic || m_entries.empty()) {
        m_timer.stop();
        return;
    }
    const int msInRound = Platform::clock().now().time().msec() % kRoundMs;
    m_timer.start(kRoundMs - msInRound + kAfterEdgeMs);
}

void SharedTicker::tickNow() {
    if (m_inRound)
        return;
    m_inRound = true;
    const qint64 now = Platform::clock().monotonicMs();
    m_roundNow = Platform::clock().now();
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
        const int interval = std::max(kRoundMs, e.client->clockInterval());
        e.nextDue = std::max(e.nextDue + interval, now + interval - kSlackMs);
        // A client added by this tick may move the entries: `e` is not used after it.
        e.client->clockTick();
    }
    m_inRound = false;
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.client; }),
        m_entries.end());
}
