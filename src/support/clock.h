#pragma once

#include <QDateTime>
#include <QtGlobal>

// The current date and time, and a monotonic time for deadlines. Everything that asks "what time is
// it" goes through here, so tests can stand at midnight, at a month's end or on a suspended machine.
class Clock {
public:
    virtual ~Clock() = default;

    // The local date and time.
    virtual QDateTime now() const = 0;

    // Milliseconds into the wall clock's current second: now().time().msec(), as every time zone is
    // a whole number of seconds from UTC. The system clock answers without working out the local
    // time (which makes the C library look at the time zone file again).
    virtual int msecInSecond() const { return now().time().msec(); }

    // Milliseconds on a clock that never jumps (not with the wall clock, not across midnight).
    virtual qint64 monotonicMs() const = 0;

    // Lets the program's events run for about `ms` milliseconds (a nested event loop). Only for the
    // few places that must wait for something outside the program, such as a file held by another one.
    virtual void pause(int ms) = 0;
};

class SystemClock : public Clock {
public:
    SystemClock();
    QDateTime now() const override;
    int msecInSecond() const override;
    qint64 monotonicMs() const override;
    void pause(int ms) override;

private:
    qint64 m_origin;
};
