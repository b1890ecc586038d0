#include "timer/main/instanceguard.h"

#include "support/appinfo.h"
#include "support/modlog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHeaderBytes = 4;
const QByteArray kAck = QByteArrayLiteral("OK\n");
// Long enough for a program that is busy starting; a live server accepts at once even then.
constexpr int kProbeTimeoutMs = 2000;
constexpr int kStartLockTimeoutMs = 5000;
constexpr long kStartLockStepNs = 10 * 1000 * 1000;
// Out of descriptors or memory: the listening socket stays readable, so accepting pauses a while
// instead of spinning.
constexpr int kAcceptPauseMs = 1000;

void logLine(const QString &text) {
    WriteLog(QStringLiteral("Instance: ") + text, 1);
}

QString canonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Two programs started together must not both take a server file for stale and remove it, so the
// start holds an flock on "<name>.lock" while it looks. The holder removes the file as it lets go, so
// none are left behind; a program that locked that file meanwhile finds it is no longer the one at
// the path and locks again.
class StartLock {
public:
    explicit StartLock(const QString &path) : m_path(QFile::encodeName(path)) {
        const QDeadlineTimer deadline(kStartLockTimeoutMs);
        LocalSocket::Fd fd;
        while (!deadline.hasExpired()) {
            if (!fd.isValid()) {
                do
                    fd.reset(::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
                while (!fd.isValid() && errno == EINTR);
                if (!fd.isValid())
                    break;
            }
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
                struct stat held {};
                struct stat named {};
                if (::fstat(fd.get(), &held) == 0 && ::stat(m_path.constData(), &named) == 0 &&
                    held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                    m_fd = std::move(fd);
                    return;
                }
                fd.reset(); // removed by the one before: lock the file now at the path
                continue;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                break;
            const timespec step{0, kStartLockStepNs};
            ::nanosleep(&step, nullptr);
        }
        logLine(QStringLiteral("could not lock ") + path + QStringLiteral(", going on"));
    }
    ~StartLock() {
        // Removed while still held, then let go.
        if (m_fd.isValid())
            ::unlink(m_path.constData());
    }
    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

private:
    QByteArray m_path;
    LocalSocket::Fd m_fd;
};

} // namespace

// One connected second program; closed once its message is in, it gave up or it took too long.
class InstanceGuard::Client : public QObject {
public:
    Client(LocalSocket::Fd socket, QObject *parent)
        : QObject(parent), fd(std::move(socket)), notifier(fd.get(), QSocketNotifier::Read) {}

    // Leaves the descriptor at once; the object itself goes from the event loop, as this may run
    // inside its own notifier's signal.
    void finish() {
        notifier.setEnabled(false);
        deadline.stop();
        fd.reset();
        deleteLater();
    }
    bool finished() const { return !fd.isValid(); }

    // Declared before the notifier, so the notifier is gone before the descriptor closes.
    LocalSocket::Fd fd;
    QSocketNotifier notifier;
    QTimer deadline;
    QByteArray data;
};

InstanceGuard::InstanceGuard(const QString &programFolder, QObject *parent)
    : QObject(parent),
      m_name(serverNameFor(programFolder.isEmpty() ? AppInfo::programFolder() : programFolder)) {}

InstanceGuard::~InstanceGuard() {
    closeServer();
}

QString InstanceGuard::serverNameFor(const QString &programFolder) {
    const QByteArray key = canonicalFolder(programFolder).toUtf8() + '\n' + QByteArray::number(getuid());
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("kestrix-timer-") + QString::fromLatin1(hash.left(16));
}

QString InstanceGuard::socketPath() const {
    return QDir(QDir::tempPath()).filePath(m_name);
}

bool InstanceGuard::isListening() const {
    return m_server.isValid();
}

bool InstanceGuard::becomePrimary() {
    if (isListening())
        return true;
    const StartLock startLock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));

    int error = 0;
    if (listen(&error))
        return true;
    if (error == EADDRINUSE) {
        const int probe = probePrimary();
        if (probe == 0) {
            logLine(QStringLiteral("another timer runs from this folder (") + m_name + QLatin1Char(')'));
            return false;
        }
        // Only a file nobody listens on is stale; a program too busy to answer keeps its name.
        if (probe == ECONNREFUSED || probe == ENOENT) {
            logLine(QStringLiteral("removing the stale server ") + m_name);
            ::unlink(QFile::encodeName(socketPath()).constData());
            if (listen(&error))
                return true;
        } else {
            error = probe;
        }
    }
    logLine(QStringLiteral("cannot listen on ") + m_name + QStringLiteral(": ") +
            LocalSocket::errorText(error) + QStringLiteral("; running without a guard"));
    return true;
}

bool InstanceGuard::listen(int *error) {
    // Bound as it is, without a chmod or a rename into place: a rename would silently take the
    // name from a live program. The umask keeps other users out.
    const QString path = socketPath();
    LocalSocket::Fd server = LocalSocket::listenOn(path, error);
    if (!server.isValid())
        return false;
    struct stat info {};
    if (::fstatat(AT_FDCWD, QFile::encodeName(path).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        m_socketDevice = quint64(info.st_dev);
        m_socketInode = quint64(info.st_ino);
    }
    m_server = std::move(server);
    m_serverNotifier = new QSocketNotifier(m_server.get(), QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &InstanceGuard::acceptClients);
    logLine(QStringLiteral("listening on ") + path);
    return true;
}

int InstanceGuard::probePrimary() const {
    int error = 0;
    const LocalSocket::Fd probe =
        LocalSocket::connectTo(socketPath(), QDeadlineTimer(kProbeTimeoutMs), &error);
    return probe.isValid() ? 0 : error;
}

void InstanceGuard::closeServer() {
    if (!m_server.isValid())
        return;
    delete m_serverNotifier;
    m_serverNotifier = nullptr;
    m_server.reset();
    const QByteArray path = QFile::encodeName(socketPath());
    struct stat info {};
    if (::fstatat(AT_FDCWD, path.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        quint64(info.st_dev) == m_socketDevice && quint64(info.st_ino) == m_socketInode)
        ::unlink(path.constData());
}

void InstanceGuard::acceptClients() {
    for (;;) {
        int error = 0;
        LocalSocket::Fd socket = LocalSocket::acceptFrom(m_server.get(), &error);
        if (!socket.isValid()) {
            if (error == EAGAIN)
                return;
            if (error == ECONNABORTED || error == EPROTO)
                continue;
            logLine(QStringLiteral("cannot accept a client: ") + LocalSocket::errorText(error));
            m_serverNotifier->setEnabled(false);
            QTimer::singleShot(kAcceptPauseMs, this, [this] {
                if (m_serverNotifier)
                    m_serverNotifier->setEnabled(true);
            });
            return;
        }
        auto *client = new Client(std::move(socket), this);
        // A client that never finishes its message must not hold on to the server's resources.
        client->deadline.setSingleShot(true);
        connect(&client->deadline, &QTimer::timeout, client, [client] {
            logLine(QStringLiteral("dropped a client that sent no message in time"));
            client->finish();
        });
        client->deadline.start(m_clientTimeoutMs);
        connect(&client->notifier, &QSocketNotifier::activated, client,
                [this, client] { readClient(client); });
        readClient(client);
    }
}

void InstanceGuard::readClient(Client *client) {
    // Reads no further than the message, so a client can never make the server buffer more.
    while (!client->finished()) {
        qsizetype wanted = kHeaderBytes;
        if (client->data.size() >= kHeaderBytes) {
            const quint32 length = qFromBigEndian<quint32>(client->data.constData());
            if (length > quint32(MaxMessageBytes)) {
                logLine(QStringLiteral("dropped a client announcing ") + QString::number(length) +
                        QStringLiteral(" bytes"));
                client->finish();
                return;
            }
            wanted += qsizetype(length);
            if (client->data.size() == wanted) {
                answerClient(client);
                return;
            }
        }
        const qsizetype have = client->data.size();
        client->data.resize(wanted);
        const ssize_t n = ::read(client->fd.get(), client->data.data() + have, size_t(wanted - have));
        client->data.resize(have + qMax<qsizetype>(0, n));
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        client->finish(); // gone before its message was complete, or broken
    }
}

void InstanceGuard::answerClient(Client *client) {
    const QString text =
        QString::fromUtf8(client->data.constData() + kHeaderBytes, client->data.size() - kHeaderBytes);
    // Three bytes into a socket nothing was written to before always fit; a client that has
    // already gone only misses its answer.
    int error = 0;
    LocalSocket::sendAll(client->fd.get(), kAck, QDeadlineTimer(0), &error);
    client->finish();
    logLine(QStringLiteral("received '") + text + QLatin1Char('\''));
    // Queued, so a receiver that opens a box or ends the program never runs inside the socket's
    // own signal.
    QMetaObject::invokeMethod(
        this, [this, text] { Q_EMIT received(text); }, Qt::QueuedConnection);
}

bool InstanceGuard::sendToPrimary(const QString &argumentText, int timeoutMs) {
    const QByteArray payload = argumentText.toUtf8();
    if (payload.size() > MaxMessageBytes) {
        logLine(QStringLiteral("argument text too long to hand over"));
        return false;
    }
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    int error = 0;
    const LocalSocket::Fd socket = LocalSocket::connectTo(socketPath(), deadline, &error);
    if (!socket.isValid()) {
        logLine(QStringLiteral("cannot reach the running timer: ") + LocalSocket::errorText(error));
        return false;
    }
    QByteArray frame(kHeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    if (!LocalSocket::sendAll(socket.get(), frame, deadline, &error)) {
        logLine(QStringLiteral("cannot send to the running timer: ") + LocalSocket::errorText(error));
        return false;
    }
    const QByteArray answer = LocalSocket::receive(socket.get(), kAck.size(), deadline, &error);
    if (answer.size() < kAck.size()) {
        logLine(QStringLiteral("the running timer did not acknowledge '") + argumentText +
                QStringLiteral("': ") +
                (error ? LocalSocket::errorText(error) : QStringLiteral("the connection was closed")));
        return false;
    }
    const bool acknowledged = answer == kAck;
    if (acknowledged)
        logLine(QStringLiteral("handed '") + argumentText + QStringLiteral("' to the running timer"));
    else
        logLine(QStringLiteral("the running timer answered wrongly"));
    return acknowledged;
}
