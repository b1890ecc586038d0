#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <sys/types.h>

// AF_UNIX stream sockets on plain descriptors, for the instance guard. QtNetwork would do the same,
// but loading it (and Kerberos, libproxy... through it) costs the program a noticeable part of its
// start. Every function reports a failure as an errno value through `error`.
namespace LocalSocket {

// Owns one descriptor and closes it exactly once.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept : m_fd(other.release()) {}
    Fd &operator=(Fd &&other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// The system's text for an errno value.
QString errorText(int error);

// A non-blocking listening socket bound to `path`, whose file has mode 0600 whatever the umask;
// EADDRINUSE when the path exists, ENAMETOOLONG when it does not fit a socket address (never a
// truncated name).
Fd listenOn(const QString &path, int *error);
// The next waiting client as a non-blocking descriptor; EAGAIN when there is none.
Fd acceptFrom(int listeningFd, int *error);

// A non-blocking descriptor connected to `path`, waiting at most until `deadline` for a listener
// whose queue is full (ETIMEDOUT then).
Fd connectTo(const QString &path, const QDeadlineTimer &deadline, int *error);
// Writes all of `bytes` before `deadline`; a peer that has gone is EPIPE, never a SIGPIPE.
bool sendAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline, int *error);
// The user of the process at the other end of a connected socket: for an accepted client the one
// that connected, for a client the one that listened, as the kernel recorded it then.
bool peerUser(int fd, uid_t *user, int *error);
// Reads until `wanted` bytes arrived, the peer closed (fewer bytes, `error` 0) or `deadline` passed.
QByteArray receive(int fd, qsizetype wanted, const QDeadlineTimer &deadline, int *error);

} // namespace LocalSocket
