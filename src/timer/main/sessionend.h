#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the end of the desktop session (the session manager's commit request) and SIGTERM or SIGHUP
// into one call of `onEnd` from the event loop. A signal handler may only write to a pipe, so the
// handler writes a byte and a socket notifier picks it up.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(std::function<void()> onEnd, QObject *parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

    // What the notifier and the session manager call: `onEnd` runs once, however often it is asked.
    void end();

private:
    std::function<void()> m_onEnd;
    QSocketNotifier *m_notifier = nullptr;
    bool m_ended = false;
};
