#include "fakes.h"

#include "timer/main/instanceguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kProcessTimeoutMs = 20000;

QString socketPath(const QString &serverName) {
    return QDir(QDir::tempPath()).filePath(serverName);
}

QByteArray frame(const QByteArray &payload) {
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

// A second program written by hand on a plain socket, so each byte and each pause is the test's.
class RawClient {
public:
    explicit RawClient(const QString &serverName) {
        const QByteArray path = QFile::encodeName(socketPath(serverName));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= qsizetype(sizeof(address.sun_path)))
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            close();
    }
    ~RawClient() { close(); }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool isConnected() const { return m_fd >= 0; }
    bool write(const QByteArray &bytes) {
        return ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // True once the server has closed its end; what it sent before is in answer().
    bool serverClosed() {
        for (;;) {
            char buffer[64];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                m_answer.append(buffer, n);
                continue;
            }
            if (n == 0)
                return true;
            if (errno != EINTR)
                return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }
    QByteArray answer() const { return m_answer; }

private:
    int m_fd = -1;
    QByteArray m_answer;
};

// Points QDir::tempPath(), and with it the guard's files, at another folder while it lives.
class TempPathOverride {
public:
    explicit TempPathOverride(const QString &folder)
        : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TempPathOverride() {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool m_had;
    QByteArray m_old;
};

// How many descriptors of this process are open on the file now at `path`.
int descriptorsOn(const QByteArray &path) {
    struct stat named {};
    if (::stat(path.constData(), &named) != 0)
        return 0;
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat open {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 &&
            open.st_dev == named.st_dev && open.st_ino == named.st_ino)
            ++count;
    }
    return count;
}

// The start lock goes with its holder; a test that stopped one midway takes its own away.
void removeStartLock(const QString &folder) {
    QFile::remove(socketPath(InstanceGuard::serverNameFor(folder) + QStringLiteral(".lock")));
}

int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// Runs the helper to its end while this process's event loop keeps serving the guard.
struct HelperRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray output;
    bool finished = false;
};

HelperRun runHelper(const QStringList &arguments) {
    HelperRun run;
    QProcess process;
    QSignalSpy done(&process, &QProcess::finished);
    process.start(QStringLiteral(INSTANCEHELPER_PATH), arguments);
    if (!process.waitForStarted(kProcessTimeoutMs))
        return run;
    run.finished = done.wait(kProcessTimeoutMs) || !done.isEmpty();
    if (!run.finished) {
        process.kill();
        process.waitForFinished(kProcessTimeoutMs);
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.output = process.readAllStandardOutput();
    return run;
}

// Starts the helper as the folder's program and waits for it to say so.
bool startListeningHelper(QProcess &process, const QString &folder) {
    process.start(QStringLiteral(INSTANCEHELPER_PATH), {QStringLiteral("listen"), folder});
    if (!process.waitForStarted(kProcessTimeoutMs))
        return false;
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running || !process.waitForReadyRead(kProcessTimeoutMs))
            return false;
    }
    return process.readLine() == "primary\n";
}

void killHelper(QProcess &process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill(); // SIGKILL: the helper gets no chance to tidy up its server file
    process.waitForFinished(kProcessTimeoutMs);
}

} // namespace

class TestInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

    QString log() const { return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log")))); }
    QString helperLog(const QString &folder) const {
        return QString::fromUtf8(readAll(QDir(folder).filePath(QStringLiteral("instancehelper.log"))));
    }

    // The primary in this process receives `text` from a second program started from `folder`.
    void handOver(const QString &folder, const QString &text) {
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        const HelperRun run = runHelper({QStringLiteral("send"), folder, text});
        QVERIFY(run.finished);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), text);
        QVERIFY(primary.isListening());
    }

    // Every way in and out of a guard once: a hand-over, a refused and a timed-out client, a probe
    // from a second guard, a failed send and a lock that cannot be taken.
    void exerciseOneGuard() {
        QTemporaryDir other;
        QVERIFY(other.isValid());
        {
            InstanceGuard primary(m_platform->folder());
            primary.setClientTimeoutMs(20);
            QVERIFY(primary.becomePrimary());
            QSignalSpy received(&primary, &InstanceGuard::received);

            RawClient handOver(primary.serverName());
            QVERIFY(handOver.write(frame("Tea")));
            RawClient oversized(primary.serverName());
            QVERIFY(oversized.write(QByteArray(4, '\xff')));
            RawClient silent(primary.serverName());
            QTRY_VERIFY_WITH_TIMEOUT(handOver.serverClosed() && oversized.serverClosed() &&
                                         silent.serverClosed(),
                                     kProcessTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);

            InstanceGuard second(m_platform->folder());
            QVERIFY(!second.becomePrimary());
            InstanceGuard alone(other.path());
            QVERIFY(!alone.sendToPrimary(QStringLiteral("Tea"), 2000));

            InstanceGuard locked(other.path());
            const QString lockPath = socketPath(locked.serverName() + QStringLiteral(".lock"));
            QVERIFY(QDir().mkdir(lockPath));
            QVERIFY(locked.becomePrimary());
            QDir().rmdir(lockPath);
            QCoreApplication::processEvents();
        }
        removeStartLock(other.path());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() {
        removeStartLock(m_platform->folder());
        m_platform.reset();
    }

    void firstGuardBecomesPrimary() {
        InstanceGuard guard(m_platform->folder());
        QVERIFY(QRegularExpression(QStringLiteral("^kestrix-timer-[0-9a-f]{16}$"))
                    .match(guard.serverName())
                    .hasMatch());
        QVERIFY(!guard.isListening());
        QVERIFY(guard.becomePrimary());
        QVERIFY(guard.isListening());
        QVERIFY(QFileInfo::exists(socketPath(guard.serverName())));
        QVERIFY(guard.becomePrimary());
        QVERIFY(log().contains(QStringLiteral("Instance: listening on ") + socketPath(guard.serverName())));
    }

    void closedPrimaryLeavesTheNameFree() {
        QString name;
        {
            InstanceGuard guard(m_platform->folder());
            QVERIFY(guard.becomePrimary());
            name = guard.serverName();
        }
        QVERIFY(!QFileInfo::exists(socketPath(name)));
        InstanceGuard next(m_platform->folder());
        QVERIFY(next.becomePrimary());
        QVERIFY(!log().contains(QStringLiteral("stale")));
    }

    void defaultFolderIsTheProgramFolder() {
        QCOMPARE(InstanceGuard().serverName(), InstanceGuard::serverNameFor(m_platform->folder()));
    }

    void secondProgramHandsOverTheTimerName() {
        handOver(m_platform->folder(), QStringLiteral("Tea"));
        QVERIFY(log().contains(QStringLiteral("Instance: received 'Tea'")));
        QVERIFY(
            helperLog(m_platform->folder()).contains(QStringLiteral("another timer runs from this folder")));
        QVERIFY(
            helperLog(m_platform->folder()).contains(QStringLiteral("handed 'Tea' to the running timer")));
    }

    void secondProgramWithoutNameHandsOverTheEmptyText() { handOver(m_platform->folder(), QString()); }

    void textKeepsBlanksAndNonAsciiLetters() {
        handOver(m_platform->folder(), QStringLiteral("Tee f\u00fcr zwei  \u2615"));
    }

    void linkToTheFolderFindsTheSameProgram() {
        QTemporaryDir links;
        QVERIFY(links.isValid());
        const QString link = links.filePath(QStringLiteral("same"));
        QVERIFY(QFile::link(m_platform->folder(), link));
        QCOMPARE(InstanceGuard::serverNameFor(link), InstanceGuard::serverNameFor(m_platform->folder()));
        QCOMPARE(InstanceGuard::serverNameFor(m_platform->folder() + QStringLiteral("/")),
                 InstanceGuard::serverNameFor(m_platform->folder()));
        handOver(link, QStringLiteral("Tea"));
    }

    void differentFoldersHaveTheirOwnPrograms() {
        QTemporaryDir other;
        QVERIFY(other.isValid());
        InstanceGuard first(m_platform->folder());
        InstanceGuard second(other.path());
        QVERIFY(first.serverName() != second.serverName());
        QVERIFY(first.becomePrimary());
        QVERIFY(second.becomePrimary());
        QVERIFY(first.isListening());
        QVERIFY(second.isListening());
        removeStartLock(other.path());
    }

    void thisProcessHandsOverToARunningProgram() {
        QProcess helper;
        QVERIFY(startListeningHelper(helper, m_platform->folder()));

        InstanceGuard guard(m_platform->folder());
        QVERIFY(!guard.becomePrimary());
        QVERIFY(!guard.isListening());
        QVERIFY(guard.sendToPrimary(QStringLiteral("Tea"), kProcessTimeoutMs));
        QVERIFY(guard.sendToPrimary(QString(), kProcessTimeoutMs));
        QTRY_VERIFY_WITH_TIMEOUT(helper.bytesAvailable() >= qint64(sizeof("received:Tea\nreceived:\n") - 1),
                                 kProcessTimeoutMs);
        QCOMPARE(helper.readAll(), QByteArray("received:Tea\nreceived:\n"));
        QVERIFY(log().contains(QStringLiteral("Instance: another timer runs from this folder")));
        killHelper(helper);
        QFile::remove(socketPath(guard.serverName())); // the killed helper's file
    }

    void serverLeftByAKilledProgramIsReplaced() {
        QProcess helper;
        QVERIFY(startListeningHelper(helper, m_platform->folder()));
        killHelper(helper);
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        InstanceGuard guard(m_platform->folder());
        QVERIFY(QFileInfo::exists(socketPath(guard.serverName())));
        QVERIFY(guard.becomePrimary());
        QVERIFY(guard.isListening());
        QVERIFY(log().contains(QStringLiteral("Instance: removing the stale server ") + guard.serverName()));

        // The new server really answers: a second program hands over to it.
        QSignalSpy received(&guard, &InstanceGuard::received);
        const HelperRun run =
            runHelper({QStringLiteral("send"), m_platform->folder(), QStringLiteral("Tea")});
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Tea"));
    }

    void sendingWithoutARunningProgramFails() {
        InstanceGuard guard(m_platform->folder());
        QVERIFY(!guard.sendToPrimary(QStringLiteral("Tea"), 2000));
        QVERIFY(log().contains(QStringLiteral("Instance: cannot reach the running timer")));
    }

    void aSilentClientDoesNotHoldUpTheNext() {
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        RawClient silent(primary.serverName());
        QVERIFY(silent.isConnected());
        QVERIFY(silent.write(QByteArray(2, '\0'))); // half a length, then nothing more

        const HelperRun run =
            runHelper({QStringLiteral("send"), m_platform->folder(), QStringLiteral("Tea")});
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Tea"));
        QVERIFY(!silent.serverClosed());
    }

    void aClientThatNeverFinishesIsDropped_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a length") << QByteArray(2, '\0');
        QTest::newRow("part of the text") << frame("Tea").left(5);
    }

    void aClientThatNeverFinishesIsDropped() {
        QFETCH(QByteArray, sent);
        InstanceGuard primary(m_platform->folder());
        primary.setClientTimeoutMs(50);
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        RawClient silent(primary.serverName());
        QVERIFY(silent.isConnected());
        QVERIFY(silent.write(sent));
        QTRY_VERIFY_WITH_TIMEOUT(silent.serverClosed(), kProcessTimeoutMs);
        QCOMPARE(silent.answer(), QByteArray());
        QCOMPARE(received.count(), 0);
        QVERIFY(log().contains(QStringLiteral("Instance: dropped a client that sent no message in time")));
    }

    void anOversizedMessageIsRefused() {
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        RawClient client(primary.serverName());
        QVERIFY(client.isConnected());
        QByteArray header(4, '\0');
        qToBigEndian<quint32>(quint32(InstanceGuard::MaxMessageBytes) + 1, header.data());
        QVERIFY(client.write(header + "Tea"));
        QTRY_VERIFY_WITH_TIMEOUT(client.serverClosed(), kProcessTimeoutMs);
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);
        QCOMPARE(client.answer(), QByteArray());
        QVERIFY(log().contains(QStringLiteral("Instance: dropped a client announcing 65537 bytes")));
        QVERIFY(primary.isListening());
    }

    void aMessageInPiecesArrivesWhole() {
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        // Byte by byte, so the length and a letter of two bytes are both split.
        const QString text = QStringLiteral("Tee f\u00fcr zwei");
        const QByteArray bytes = frame(text.toUtf8());
        RawClient client(primary.serverName());
        QVERIFY(client.isConnected());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            QVERIFY(client.write(bytes.mid(i, 1)));
            QCoreApplication::processEvents();
            if (i + 1 < bytes.size())
                QVERIFY(!client.serverClosed());
        }
        QTRY_VERIFY_WITH_TIMEOUT(client.serverClosed(), kProcessTimeoutMs);
        QCOMPARE(client.answer(), QByteArray("OK\n"));
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCOMPARE(received.at(0).at(0).toString(), text);
    }

    void aClientLeavingRightAfterItsMessageIsStillHeard() {
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        // The answer then goes to a closed socket: that must not end this process (SIGPIPE).
        RawClient client(primary.serverName());
        QVERIFY(client.isConnected());
        QVERIFY(client.write(frame("Tea")));
        client.close();
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Tea"));
        QVERIFY(primary.isListening());
    }

    void aTooLongSocketPathRunsWithoutAGuard() {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString deep = base.filePath(QString(100, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(deep));
        const TempPathOverride temp(deep);
        QCOMPARE(QDir::tempPath(), deep);

        InstanceGuard guard(m_platform->folder());
        QVERIFY(QFile::encodeName(socketPath(guard.serverName())).size() >= 108);
        QVERIFY(guard.becomePrimary());
        QVERIFY(!guard.isListening());
        QVERIFY(log().contains(QStringLiteral("Instance: cannot listen on ") + guard.serverName() +
                               QStringLiteral(": ") + qt_error_string(ENAMETOOLONG) +
                               QStringLiteral("; running without a guard")));
        // No socket under a cut-off name, and the start lock has gone with its holder.
        QCOMPARE(QDir(deep).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());

        QVERIFY(!guard.sendToPrimary(QStringLiteral("Tea"), 2000));
        QVERIFY(log().contains(QStringLiteral("Instance: cannot reach the running timer: ") +
                               qt_error_string(ENAMETOOLONG)));
    }

    void aFolderAtTheSocketPathRunsWithoutAGuard() {
        InstanceGuard guard(m_platform->folder());
        const QString path = socketPath(guard.serverName());
        QVERIFY(QDir().mkdir(path));
        const bool primary = guard.becomePrimary();
        const bool listening = guard.isListening();
        QDir().rmdir(path);
        QVERIFY(primary);
        QVERIFY(!listening);
        QVERIFY(log().contains(QStringLiteral("Instance: cannot listen on ") + guard.serverName() +
                               QStringLiteral(": ")));
        QVERIFY(log().contains(QStringLiteral("; running without a guard")));
    }

    void theStartLockIsReleasedAndRemoved() {
        InstanceGuard guard(m_platform->folder());
        const QString lockPath = socketPath(guard.serverName() + QStringLiteral(".lock"));
        QVERIFY(guard.becomePrimary());
        // The lock lasts only while the guard looks for a program, and leaves nothing behind.
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    // A start that waited on the lock file while its holder removed it must not go on with a lock on
    // the removed file, where the next start would never see it: it locks the file now at the path,
    // and waits for whoever holds that one.
    void aLockOnARemovedFileIsTakenAgain() {
        InstanceGuard guard(m_platform->folder());
        const QByteArray lockPath =
            QFile::encodeName(socketPath(guard.serverName() + QStringLiteral(".lock")));
        const int first = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(first >= 0);
        QVERIFY(::flock(first, LOCK_EX | LOCK_NB) == 0);

        std::atomic<bool> returned{false};
        bool guardWaitedForTheThird = false;
        std::thread others([&] {
            const QDeadlineTimer deadline(4000);
            // The guard has the file open and waits for it: its holder removes it and lets go.
            while (!deadline.hasExpired() && descriptorsOn(lockPath) < 2) {
            }
            ::unlink(lockPath.constData());
            // A third start takes the file now at the path...
            const int third = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            ::flock(third, LOCK_EX);
            ::close(first);
            // ... and the guard, on finding its lock on a removed file, waits for that one.
            while (!deadline.hasExpired() && descriptorsOn(lockPath) < 2) {
            }
            guardWaitedForTheThird = !deadline.hasExpired() && !returned;
            ::close(third);
        });
        const bool primary = guard.becomePrimary();
        returned = true;
        others.join();
        QVERIFY(guardWaitedForTheThird);
        QVERIFY(primary);
        QVERIFY(guard.isListening());
        QVERIFY(!log().contains(QStringLiteral("could not lock")));
    }

    void aFolderAtTheLockPathOnlyCostsTheLock() {
        InstanceGuard guard(m_platform->folder());
        const QString lockPath = socketPath(guard.serverName() + QStringLiteral(".lock"));
        QVERIFY(QDir().mkdir(lockPath));
        const bool primary = guard.becomePrimary();
        QDir().rmdir(lockPath);
        QVERIFY(primary);
        QVERIFY(guard.isListening());
        QVERIFY(log().contains(QStringLiteral("Instance: could not lock ") + lockPath +
                               QStringLiteral(", going on")));
    }

    void everyDescriptorIsClosed() {
        // Once to open what Qt keeps for good (event dispatcher, log), then counted.
        exerciseOneGuard();
        if (QTest::currentTestFailed())
            return;
        const int before = openDescriptors();
        exerciseOneGuard();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(openDescriptors(), before);
    }
};

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
