#pragma once

#include <QDateTime>
#include <QtGlobal>

// One reading of the clocks: the wall clock as local date and time and as UTC, and the elapsed
// clock. Timers measure spans on the elapsed clock, which no one sets and which counts through a
// suspend; they show and compare times of day on the wall clock, in the zone in force.
struct Moment {
    QDateTime local;      // the local date and time, in the zone in force at this instant
    qint64 utcMs = 0;     // the same instant, in milliseconds since the epoch
    qint64 elapsedMs = 0; // the elapsed clock

    // Seconds the local time is ahead of UTC now: moves with a change of zone or of summer time.
    int offsetSeconds() const;

    // The wall clock less the elapsed clock: moves only when someone sets the wall clock (and by
    // a few milliseconds a day as it is kept in step).
    qint64 wallBaseMs() const { return utcMs - elapsedMs; }

    // The local date and time of the instant `utc` in the zone `local` is in (its own summer time
    // included).
    QDateTime localAt(qint64 utc) const;

    // The local date and time of the moment the elapsed clock read `elapsed`, on the wall clock as
    // it is set now.
    QDateTime localAtElapsed(qint64 elapsed) const { return localAt(utcMs - (elapsedMs - elapsed)); }
};

// How the wall clock was set at one reading: the zone's offset and the wall clock against the
// elapsed clock. Times of day worked out then are worked out again once either has moved.
struct ClockSetting {
    int offsetSeconds = 0;
    qint64 wallBaseMs = 0;

    static ClockSetting of(const Moment &m) { return ClockSetting{m.offsetSeconds(), m.wallBaseMs()}; }
    // Another offset (a zone change, summer time), or the wall clock set by more than a second and a
    // half (keeping it in step moves it by far less).
    bool movedAt(const Moment &m) const;
};

// The date and time as they are read on a clock's face, without a zone: summer time and zone
// changes do not move it, so local times compare as a person reads them.
QDateTime ClockFace(const QDateTime &local);

// The current date and time, and an elapsed time for spans and deadlines. Everything that asks
// "what time is it" goes through here, so tests can stand at midnight, at a month's end, on a
// suspended machine, in another time zone or on a clock someone has just set.
class Clock {
public:
    virtual ~Clock() = default;

    // The local date and time.
    virtual QDateTime now() const = 0;

    // Milliseconds into the wall clock's current second: now().time().msec(), as every time zone is
    // a whole number of seconds from UTC. The system clock answers without working out the local
    // time (which makes the C library look at the time zone file again).
    virtual int msecInSecond() const { return now().time().msec(); }

    // Milliseconds on a clock that no one sets and that goes on through a suspend (on Linux
    // CLOCK_BOOTTIME): not moved by the wall clock, a zone or summer time.
    virtual qint64 elapsedMs() const = 0;

    // The three clocks read together.
    virtual Moment moment() const;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    int msecInSecond() const override;
    qint64 elapsedMs() const override;
    Moment moment() const override;
};
