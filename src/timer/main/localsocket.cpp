#include "timer/main/localsocket.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace LocalSocket {

namespace {

// Room for several programs started at the same moment; more simply wait in connect().
constexpr int kBacklog = 16;

struct Address {
    sockaddr_un un{};
    socklen_t length = 0;
};

bool makeAddress(const QString &path, Address *address) {
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || encoded.size() >= qsizetype(sizeof(address->un.sun_path)) ||
        encoded.contains('\0'))
        return false;
    address->un.sun_family = AF_UNIX;
    std::memcpy(address->un.sun_path, encoded.constData(), size_t(encoded.size()));
    address->un.sun_path[encoded.size()] = '\0';
    address->length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(encoded.size()) + 1);
    return true;
}

const sockaddr *asSockaddr(const Address &address) {
    return reinterpret_cast<const sockaddr *>(&address.un);
}

int pollTimeout(const QDeadlineTimer &deadline) {
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

// Waits until `fd` is ready for `events`; a hang-up or error counts as ready, so the next call
// reports it.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline, int *error) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, pollTimeout(deadline));
        if (ready > 0)
            return true;
        if (ready == 0) {
            *error = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR) {
            *error = errno;
            return false;
        }
    }
}

} // namespace

void Fd::reset(int fd) {
    // Never retried on EINTR: Linux frees the descriptor either way, and a retry could close a
    // descriptor another part of the program has just been given.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

QString errorText(int error) {
    return qt_error_string(error);
}

Fd listenOn(const QString &path, int *error) {
    Address address;
    if (!makeAddress(path, &address)) {
        *error = ENAMETOOLONG;
        return {};
    }
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.isValid()) {
        *error = errno;
        return {};
    }
    if (::bind(fd.get(), asSockaddr(address), address.length) != 0) {
        *error = errno;
        return {};
    }
    // bind() leaves the file as open as the umask allows; until the chmod, nobody can connect
    // anyway, as listen() has not been called yet.
    if (::chmod(address.un.sun_path, 0600) != 0 || ::listen(fd.get(), kBacklog) != 0) {
        *error = errno;
        ::unlink(address.un.sun_path); // the file this call has just made
        return {};
    }
    return fd;
}

Fd acceptFrom(int listeningFd, int *error) {
    for (;;) {
        const int fd = ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0)
            return Fd(fd);
        if (errno != EINTR) {
            *error = errno == EWOULDBLOCK ? EAGAIN : errno;
            return {};
        }
    }
}

Fd connectTo(const QString &path, const QDeadlineTimer &deadline, int *error) {
    Address address;
    if (!makeAddress(path, &address)) {
        *error = ENAMETOOLONG;
        return {};
    }
    for (;;) {
        // Blocking, so that connect() waits while the listener's queue is full; the send timeout
        // bounds that wait. A new socket after an interruption: no half-done connect is reused.
        Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd.isValid()) {
            *error = errno;
            return {};
        }
        const qint64 ms = qMax<qint64>(1, deadline.remainingTime());
        const timeval wait{time_t(ms / 1000), suseconds_t((ms % 1000) * 1000)};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(fd.get(), asSockaddr(address), address.length) == 0) {
            const int flags = ::fcntl(fd.get(), F_GETFL);
            if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
                *error = errno;
                return {};
            }
            return fd;
        }
        const int failure = errno;
        if (failure == EINTR && !deadline.hasExpired())
            continue;
        *error = failure == EAGAIN || failure == EINTR ? ETIMEDOUT : failure;
        return {};
    }
}

bool sendAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline, int *error) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n >= 0) {
            sent += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            *error = errno;
            return false;
        }
        if (!waitFor(fd, POLLOUT, deadline, error))
            return false;
    }
    return true;
}

bool peerUser(int fd, uid_t *user, int *error) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        *error = errno;
        return false;
    }
    if (length != sizeof credentials) {
        *error = EPROTO;
        return false;
    }
    *user = credentials.uid;
    return true;
}

QByteArray receive(int fd, qsizetype wanted, const QDeadlineTimer &deadline, int *error) {
    QByteArray data;
    *error = 0;
    while (data.size() < wanted) {
        char buffer[256];
        const size_t room = size_t(qMin<qsizetype>(qsizetype(sizeof buffer), wanted - data.size()));
        const ssize_t n = ::recv(fd, buffer, room, 0);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            *error = errno;
            break;
        }
        if (!waitFor(fd, POLLIN, deadline, error))
            break;
    }
    return data;
}

} // namespace LocalSocket
