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

// Why `folder` must not hold the server, or the empty text when it is a folder of this user that
// nobody else can enter. lstat, so a link planted in its place is never followed.
QString folderProblem(const QString &folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return LocalSocket::errorText(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::getuid())
        return QStringLiteral("it belongs to user ") + QString::number(info.st_uid);
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users have rights on it (mode ") +
               QString::number(info.st_mode & 07777, 8) + QLatin1Char(')');
    return {};
}

// The folder for the server, or the empty text when there is no private one.
QString privateFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString problem = QDir::isAbsolutePath(runtime) ? folderProblem(runtime)
                                                              : QStringLiteral("it is not an absolute path");
        if (problem.isEmpty())
            return QDir::cleanPath(runtime);
        logLine(QStringLiteral("not using the runtime folder ") + runtime + QStringLiteral(": ") + problem);
    }
    // In the shared temporary folder anybody could have made it first, so it is used only when it
    // turns out to be ours and closed to others, never repaired: a chmod could follow a link.
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("kestrix-timer-") + QString::number(::getuid()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        logLine(QStringLiteral("cannot make the folder ") + folder + QStringLiteral(": ") +
                LocalSocket::errorText(errno));
        return {};
    }
    const QString problem = folderProblem(folder);
    if (problem.isEmpty())
        return folder;
    logLine(QStringLiteral("not using the folder ") + folder + QStringLiteral(": ") + problem);
    return {};
}

QString canonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Two programs started together must not both take a server file for stale and remove it, so the
// start holds an flock on "<name>.lock" while it looks. The holder removes the file as it lets go, so
// none are left behind; a program that locked that file meanwhile finds it is no longer the one at
// the path and locks again. A link at the path is never followed: opening through it would create
// or lock whatever file it points to.
class StartLock {
public:
    explicit StartLock(const QString &path) : m_path(QFile::encodeName(path)) {
        const QDeadlineTimer deadline(kStartLockTimeoutMs);
        LocalSocket::Fd fd;
        while (!deadline.hasExpired()) {
            if (!fd.isValid()) {
                do
                    fd.reset(::open(m_path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
                while (!fd.isValid() && errno == EINTR);
                if (!fd.isValid())
                    break;
            }
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
                struct stat held {};
                struct stat named {};
                if (::fstat(fd.get(), &held) == 0 && ::lstat(m_path.constData(), &named) == 0 &&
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

QString InstanceGuard::findSocketPath() const {
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(m_name);
}

bool InstanceGuard::isListening() const {
    return m_server.isValid();
}

bool InstanceGuard::becomePrimary() {
    if (isListening())
        return true;
    m_socketPath = findSocketPath();
    if (m_socketPath.isEmpty()) {
        logLine(QStringLiteral("no private folder for ") + m_name +
                QStringLiteral("; running without a guard"));
        return true;
    }
    const StartLock startLock(m_socketPath + QStringLiteral(".lock"));

    int error = 0;
    if (listen(&error))
        return true;
    if (error == EADDRINUSE) {
        uid_t owner = 0;
        const int probe = probePrimary(&owner);
        if (probe == 0 && owner == ::getuid()) {
            logLine(QStringLiteral("another timer runs from this folder (") + m_name + QLatin1Char(')'));
            return false;
        }
        // Not a program of ours, whoever managed to put it there: neither handed anything nor
        // removed.
        if (probe == 0) {
            logLine(QStringLiteral("the server ") + m_name + QStringLiteral(" belongs to user ") +
                    QString::number(owner) + QStringLiteral("; running without a guard"));
            return true;
        }
        // Only a file nobody listens on is stale; a program too busy to answer keeps its name.
        if (probe == ECONNREFUSED || probe == ENOENT) {
            logLine(QStringLiteral("removing the stale server ") + m_name);
            ::unlink(QFile::encodeName(m_socketPath).constData());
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
    // Bound in place rather than renamed into place: a rename would silently take the name from a
    // live program.
    const QString &path = m_socketPath;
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

LocalSocket::Fd InstanceGuard::connectToServer(const QDeadlineTimer &deadline, uid_t *owner,
                                               int *error) const {
    LocalSocket::Fd socket = LocalSocket::connectTo(m_socketPath, deadline, error);
    if (socket.isValid() && !LocalSocket::peerUser(socket.get(), owner, error))
        socket.reset();
    return socket;
}

int InstanceGuard::probePrimary(uid_t *owner) const {
    int error = 0;
    const LocalSocket::Fd probe = connectToServer(QDeadlineTimer(kProbeTimeoutMs), owner, &error);
    return probe.isValid() ? 0 : error;
}

void InstanceGuard::closeServer() {
    if (!m_server.isValid())
        return;
    delete m_serverNotifier;
    m_serverNotifier = nullptr;
    m_server.reset();
    const QByteArray path = QFile::encodeName(m_socketPath);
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
        // Dropped before a byte is read: a text from another user would run a program as this one.
        uid_t user = 0;
        if (!LocalSocket::peerUser(socket.get(), &user, &error)) {
            logLine(QStringLiteral("dropped a client of an unknown user: ") + LocalSocket::errorText(error));
            continue;
        }
        if (user != ::getuid()) {
            logLine(QStringLiteral("dropped a client of user ") + QString::number(user));
            continue;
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
    if (m_socketPath.isEmpty())
        m_socketPath = findSocketPath();
    if (m_socketPath.isEmpty()) {
        logLine(QStringLiteral("cannot reach the running timer: no private folder"));
        return false;
    }
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    int error = 0;
    uid_t owner = 0;
    const LocalSocket::Fd socket = connectToServer(deadline, &owner, &error);
    if (!socket.isValid()) {
        logLine(QStringLiteral("cannot reach the running timer: ") + LocalSocket::errorText(error));
        return false;
    }
    if (owner != ::getuid()) {
        logLine(QStringLiteral("not handing '") + argumentText + QStringLiteral("' to the server ") + m_name +
                QStringLiteral(" of user ") + QString::number(owner));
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
