#include "support/clock.h"

#include <QTimeZone>

#include <ctime>

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// QDate(1970, 1, 1).toJulianDay()
constexpr qint64 kEpochJulianDay = 2'440'588;

qint64 faceMs(const QDateTime &local) {
    return (local.date().toJulianDay() - kEpochJulianDay) * kMsPerDay + local.time().msecsSinceStartOfDay();
}

} // namespace

int Moment::offsetSeconds() const {
    const qint64 ms = faceMs(local) - utcMs;
    // The two were read together: the difference is whole seconds, give or take a rounding.
    return int(ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000));
}

QDateTime Moment::localAt(qint64 utc) const {
    switch (local.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime::fromMSecsSinceEpoch(utc, local.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime::fromMSecsSinceEpoch(utc, Qt::OffsetFromUTC, local.offsetFromUtc());
    case Qt::UTC:
        return QDateTime::fromMSecsSinceEpoch(utc, Qt::UTC);
    case Qt::LocalTime:
        break;
    }
    // The C library's local time: the zone file in force now.
    return QDateTime::fromMSecsSinceEpoch(utc, Qt::LocalTime);
}

bool ClockSetting::movedAt(const Moment &m) const {
    constexpr qint64 kWallSetMs = 1500;
    const qint64 moved = m.wallBaseMs() - wallBaseMs;
    return m.offsetSeconds() != offsetSeconds || moved > kWallSetMs || moved < -kWallSetMs;
}

QDateTime ClockFace(const QDateTime &local) {
    if (!local.isValid())
        return QDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

Moment Clock::moment() const {
    Moment m;
    m.local = now();
    m.utcMs = m.local.toMSecsSinceEpoch();
    m.elapsedMs = elapsedMs();
    return m;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

int SystemClock::msecInSecond() const {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
    return int(ms < 0 ? ms + 1000 : ms);
}

qint64 SystemClock::elapsedMs() const {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

Moment SystemClock::moment() const {
    Moment m;
    m.elapsedMs = elapsedMs();
    m.utcMs = QDateTime::currentMSecsSinceEpoch();
    // The local time of that very instant, in the zone the C library has in force now (it looks at
    // the zone file again when that has changed).
    m.local = QDateTime::fromMSecsSinceEpoch(m.utcMs, Qt::LocalTime);
    return m;
}
