#include "support/clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

SystemClock::SystemClock() : m_origin(0) {}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

int SystemClock::msecInSecond() const {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
    return int(ms < 0 ? ms + 1000 : ms);
}

qint64 SystemClock::monotonicMs() const {
    // QDeadlineTimer's clock is monotonic (CLOCK_MONOTONIC on Linux).
    return QDeadlineTimer::current().deadline() - m_origin;
}

void SystemClock::pause(int ms) {
    if (!QCoreApplication::instance()) {
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
