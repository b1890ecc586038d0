/*
 * Turns SIGTERM, SIGHUP and the session manager's commit request into a single call of the onEnd
 * callback from the event loop. A signal handler writes one byte into a global socket pair. A
 * socket notifier on the other end drains it and calls end(), which runs onEnd only the first
 * time. Only the SessionEnd that creates the pair installs the handlers, and its destructor
 * restores the default handlers before closing the pair.
 */
#include "timer/main/sessionend.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Index 0 is written by the handler and index 1 is read by the notifier; -1 means no pair is set
// up.
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Nothing else is safe here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

void catchSignal(int number) {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

void defaultSignal(int number) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject *parent)
    : QObject(parent), m_onEnd(std::move(onEnd)) {
    // Only the first instance sets up the pair; a later one receives just the commit request.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) == 0) {
        // Neither end may block: the handler must never wait, and the reader drains what is there.
        ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
        m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char buffer[16];
            // Several signals that arrive together are drained at once and lead to a single end()
            // call.
            while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
            }
            end();
        });
        catchSignal(SIGTERM);
        catchSignal(SIGHUP);
    }
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { end(); });
}

SessionEnd::~SessionEnd() {
    if (m_notifier) {
        // The default handlers are restored first, so no signal writes to the pair once it is
        // closed.
        defaultSignal(SIGTERM);
        defaultSignal(SIGHUP);
        delete m_notifier;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}

void SessionEnd::end() {
    if (m_ended)
        return;
    m_ended = true;
    if (m_onEnd)
        m_onEnd();
}
