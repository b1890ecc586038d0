#include "timer/main/instanceguard.h"

#include "support/appinfo.h"
#include "support/modlog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr int kHeaderBytes = 4;
const QByteArray kAck = QByteArrayLiteral("OK\n");
// Long enough for a program that is busy starting; a live server accepts at once even then.
constexpr int kProbeTimeoutMs = 2000;
constexpr int kStartLockTimeoutMs = 5000;

void logLine(const QString &text) {
    WriteLog(QStringLiteral("Instance: ") + text, 1);
}

QString canonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

int remaining(const QDeadlineTimer &deadline) {
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

InstanceGuard::InstanceGuard(const QString &programFolder, QObject *parent)
    : QObject(parent),
      m_name(serverNameFor(programFolder.isEmpty() ? AppInfo::programFolder() : programFolder)) {}

InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::serverNameFor(const QString &programFolder) {
    const QByteArray key = canonicalFolder(programFolder).toUtf8() + '\n' + QByteArray::number(getuid());
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("kestrix-timer-") + QString::fromLatin1(hash.left(16));
}

bool InstanceGuard::isListening() const {
    return m_server && m_server->isListening();
}

bool InstanceGuard::becomePrimary() {
    if (isListening())
        return true;
    // Two programs started together must not both take a server file for stale and remove it.
    QLockFile startLock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    if (!startLock.tryLock(kStartLockTimeoutMs))
        logLine(QStringLiteral("could not lock ") + startLock.fileName() + QStringLiteral(", going on"));

    if (listen())
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
        logLine(QStringLiteral("cannot listen on ") + m_name + QStringLiteral(": ") +
                m_server->errorString() + QStringLiteral("; running without a guard"));
        return true;
    }
    if (primaryAnswers()) {
        logLine(QStringLiteral("another timer runs from this folder (") + m_name + QLatin1Char(')'));
        return false;
    }
    logLine(QStringLiteral("removing the stale server ") + m_name);
    QLocalServer::removeServer(m_name);
    if (listen())
        return true;
    logLine(QStringLiteral("cannot listen on ") + m_name + QStringLiteral(": ") + m_server->errorString() +
            QStringLiteral("; running without a guard"));
    return true;
}

bool InstanceGuard::listen() {
    if (!m_server) {
        m_server = new QLocalServer(this);
        // No access options: with them Qt renames its socket into place, which would silently take
        // the name from a live program. The umask keeps other users out.
        m_server->setSocketOptions(QLocalServer::NoOptions);
        connect(m_server, &QLocalServer::newConnection, this, &InstanceGuard::acceptClients);
    }
    if (!m_server->listen(m_name))
        return false;
    logLine(QStringLiteral("listening on ") + m_server->fullServerName());
    return true;
}

bool InstanceGuard::primaryAnswers() {
    QLocalSocket probe;
    probe.connectToServer(m_name);
    const bool live = probe.waitForConnected(kProbeTimeoutMs);
    probe.abort();
    return live;
}

void InstanceGuard::acceptClients() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // A client that never finishes its message must not hold on to the server's resources.
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            logLine(QStringLiteral("dropped a client that sent no message in time"));
            socket->abort();
        });
        deadline->start(m_clientTimeoutMs);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readClient(socket); });
        readClient(socket);
    }
}

void InstanceGuard::readClient(QLocalSocket *socket) {
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    uchar header[kHeaderBytes];
    socket->peek(reinterpret_cast<char *>(header), kHeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length > quint32(MaxMessageBytes)) {
        logLine(QStringLiteral("dropped a client announcing ") + QString::number(length) +
                QStringLiteral(" bytes"));
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + qint64(length))
        return;
    socket->skip(kHeaderBytes);
    const QString text = QString::fromUtf8(socket->read(length));
    socket->setProperty("answered", true);
    socket->write(kAck);
    socket->flush();
    socket->disconnectFromServer();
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
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(remaining(deadline))) {
        logLine(QStringLiteral("cannot reach the running timer: ") + socket.errorString());
        return false;
    }
    QByteArray frame(kHeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline))) {
            logLine(QStringLiteral("cannot send to the running timer: ") + socket.errorString());
            return false;
        }
    }
    while (socket.bytesAvailable() < kAck.size()) {
        if (!socket.waitForReadyRead(remaining(deadline))) {
            logLine(QStringLiteral("the running timer did not acknowledge '") + argumentText +
                    QStringLiteral("': ") + socket.errorString());
            return false;
        }
    }
    const bool acknowledged = socket.read(kAck.size()) == kAck;
    socket.disconnectFromServer();
    if (acknowledged)
        logLine(QStringLiteral("handed '") + argumentText + QStringLiteral("' to the running timer"));
    else
        logLine(QStringLiteral("the running timer answered wrongly"));
    return acknowledged;
}
