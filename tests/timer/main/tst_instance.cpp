/*
 * Exercises InstanceGuard on Linux: a guard in this process becomes primary and listens on a Unix
 * socket named after a program folder. Hand-written raw clients, a separate helper program and
 * forked children play the second program, a stalled client or another user. Each test gets a
 * fresh FakePlatform from init(), and the assertions read that platform's timer.log. For the whole
 * run TMPDIR points at a temporary folder open to all and XDG_RUNTIME_DIR is unset, so the guard's
 * files land in a fallback folder under that temporary folder. The helpers at the top compute
 * where the guard keeps its socket and start lock, so a test can plant sockets, folders or links
 * there before calling becomePrimary(). Changes to the environment, the umask or the user are made
 * through scoped objects or forked children, so each test leaves the process as it found it.
 */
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
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Upper bound for every wait on the helper process, on signals and on children. It also becomes
// the forked child's 20-second receive timeout in anotherUserCannotHandOver.
constexpr int kProcessTimeoutMs = 20000;
// "nobody": a user that is not the one running the tests.
constexpr uid_t kOtherUser = 65534;

// Follows QDir::tempPath(), and so TMPDIR, and ends in the real uid: for uid 1000 the folder name
// ends in -1000.
QString fallbackFolder() {
    return QDir::tempPath() + QStringLiteral("/kestrix-timer-") + QString::number(::getuid());
}

// The folder the guard keeps its server in: the runtime folder when there is one, else its own
// folder in the temporary folder, made here as the guard makes it so a test can put files there first.
QString serverFolder() {
    // Any non-empty value is taken as it stands. Unlike the guard, this helper checks neither the
    // folder's mode, owner or link nor whether the path is absolute, so a test with an unusual
    // runtime folder computes the expected path itself.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    ::mkdir(QFile::encodeName(fallbackFolder()).constData(), 0700);
    return fallbackFolder();
}

// Also gives the start lock's path when the name carries the ".lock" suffix.
QString socketPath(const QString &serverName) {
    return QDir(serverFolder()).filePath(serverName);
}

// The struct is zeroed first, so the terminator comes from the zeroing. The check allows at most
// 107 path bytes in the 108-byte sun_path and returns false for anything longer rather than
// cutting it.
bool makeAddress(const QString &path, sockaddr_un *address) {
    const QByteArray encoded = QFile::encodeName(path);
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (encoded.size() >= qsizetype(sizeof(address->sun_path)))
        return false;
    std::memcpy(address->sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// A plain listening socket at `path`, or -1.
int listenAt(const QString &path) {
    sockaddr_un address{};
    if (!makeAddress(path, &address))
        return -1;
    // The listening socket is non-blocking, so a later accept4 on it returns -1 at once when
    // nobody connected, instead of hanging the test.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // bind fails if anything already exists at the path, so this never replaces a file. The
    // backlog of 16 lets several connections queue before any accept.
    if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
                    ::listen(fd, 16) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A zero-timeout poll: it is true only if something is already waiting to be read or the writer
// has gone. A QTRY loop can therefore call it repeatedly while the event loop keeps running.
bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

// Runs in a forked child, so only system calls: the raw ones change the user of this one thread,
// which is all the child has. With `passPermissions`, the child keeps the right to ignore file
// permissions, as a program of that user that found another way in would have.
bool becomeOtherUser(bool passPermissions) {
    // PR_SET_KEEPCAPS keeps the permitted capabilities across the uid change below. Without it,
    // moving all three uids away from root clears them.
    if (passPermissions && ::prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0)
        return false;
    // The order is groups, then gids, then uids: once the uid is no longer root, the other two
    // calls would be refused.
    if (::syscall(SYS_setgroups, 0, nullptr) != 0 ||
        ::syscall(SYS_setresgid, kOtherUser, kOtherUser, kOtherUser) != 0 ||
        ::syscall(SYS_setresuid, kOtherUser, kOtherUser, kOtherUser) != 0)
        return false;
    // Without kept capabilities, success is judged by the effective uid now being the other user.
    if (!passPermissions)
        return ::geteuid() == kOtherUser;
    // Version 3 takes two data words. Only the first is filled, so the effective and permitted
    // sets hold CAP_DAC_OVERRIDE alone and every other capability is dropped.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    data[0].effective = data[0].permitted = 1u << CAP_DAC_OVERRIDE;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A forked child, killed and reaped however the test ends.
struct Child {
    pid_t pid = -1;
    // pid stays -1 when fork failed and is 0 inside the child, so only the parent ever kills.
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// What a child tells the test through a pipe; `step` says how far it got.
struct ChildReport {
    // Stays -1 until the child sets it. Each test gives its own meaning to steps 0 to 3.
    int step = -1;
    // errno taken at the step where the child stopped, or 0.
    int error = 0;
    // Connections the child accepted; bytes below counts what it received over all of them.
    int count = 0;
    int bytes = 0;
};

// A blocking read of one whole report, retried on EINTR. A short read, or end of file from a child
// that exited without writing, gives false. A report is far smaller than PIPE_BUF, so each one
// arrives in a single piece.
bool readReport(int fd, ChildReport *report) {
    ssize_t n;
    do
        n = ::read(fd, report, sizeof *report);
    while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof *report);
}

// A raw write because it runs in the forked child. If the write fails, the child exits with code 1
// and the parent reads end of file, never a partial report.
void writeReport(int fd, const ChildReport &report) {
    if (::write(fd, &report, sizeof report) < 0)
        ::_exit(1);
}

// A length-prefixed message: four big-endian bytes hold the payload size, then the payload
// follows. "Tea" becomes 00 00 00 03 followed by the three letters.
QByteArray frame(const QByteArray &payload) {
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

// A second program written by hand on a plain socket, so each byte and each pause is the test's.
class RawClient {
public:
    // Connects, blocking, to the socket path the guard uses for this name. On a path too long for
    // sun_path or a failed connect, m_fd stays -1, which isConnected() reports.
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
    // MSG_NOSIGNAL turns a send to a closed server into an EPIPE failure instead of a SIGPIPE that
    // would end the test run. Success means every byte went out in this one call.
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
        // Drains whatever is queued without blocking and keeps it in m_answer. Repeated calls from
        // a QTRY loop therefore add up the answer and stop at end of file.
        for (;;) {
            char buffer[64];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                m_answer.append(buffer, n);
                continue;
            }
            if (n == 0)
                return true;
            // EAGAIN means the server is still open with nothing to read, so the result is false.
            // Any other error, such as a reset, counts as closed.
            if (errno != EINTR)
                return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }
    QByteArray answer() const { return m_answer; }

private:
    int m_fd = -1;
    QByteArray m_answer;
};

// Sets or unsets an environment variable while it lives.
class EnvOverride {
public:
    // Records whether the variable existed and its old value before changing it. The destructor
    // then restores an unset variable as unset rather than as empty. A nullopt value unsets the
    // variable.
    EnvOverride(const char *name, const std::optional<QByteArray> &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvOverride() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvOverride(const EnvOverride &) = delete;
    EnvOverride &operator=(const EnvOverride &) = delete;

private:
    // Not copied, so it must outlive the object; both callers pass string literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Points QDir::tempPath(), and with it the guard's fallback folder, at another folder while it lives.
class TempPathOverride : public EnvOverride {
public:
    explicit TempPathOverride(const QString &folder) : EnvOverride("TMPDIR", QFile::encodeName(folder)) {}
};

// Sets the process's umask while it lives, so a test sees what the guard makes under any umask.
class UmaskOverride {
public:
    // umask() returns the previous mask, which the destructor puts back.
    explicit UmaskOverride(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskOverride() { ::umask(m_old); }
    UmaskOverride(const UmaskOverride &) = delete;
    UmaskOverride &operator=(const UmaskOverride &) = delete;

private:
    mode_t m_old;
};

// How many descriptors of this process are open on the file now at `path`.
int descriptorsOn(const QByteArray &path) {
    // Files are matched by device and inode, not by name. A missing path gives 0, and a descriptor
    // still open on a file that was unlinked from the path is not counted.
    struct stat named {};
    if (::stat(path.constData(), &named) != 0)
        return 0;
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Each entry of /proc/self/fd is a link to an open file, and stat() follows it to that file.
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
    // The path is built as the guard builds it: server name plus ".lock" in the socket folder.
    // QFile::remove just returns false when nothing is there, as after a normal start.
    QFile::remove(socketPath(InstanceGuard::serverNameFor(folder) + QStringLiteral(".lock")));
}

// Only meaningful when compared with another count taken the same way, so whatever the listing
// itself holds open shows up on both sides.
int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// Runs the helper to its end while this process's event loop keeps serving the guard.
struct HelperRun {
    // Stays -1, and status stays CrashExit, unless the helper finished in time.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray output;
    // False when the helper failed to start or was killed after the timeout; the other fields are
    // then not meaningful.
    bool finished = false;
};

// The spy is attached before start so a quick exit is not missed. QSignalSpy::wait spins this
// event loop, which is what lets the guard in this process accept and answer the helper meanwhile.
HelperRun runHelper(const QStringList &arguments) {
    HelperRun run;
    QProcess process;
    QSignalSpy done(&process, &QProcess::finished);
    process.start(QStringLiteral(INSTANCEHELPER_PATH), arguments);
    if (!process.waitForStarted(kProcessTimeoutMs))
        return run;
    // The isEmpty() check covers a finished signal that was delivered before wait() began, for
    // example while waitForStarted ran.
    run.finished = done.wait(kProcessTimeoutMs) || !done.isEmpty();
    // A helper that hangs is killed and reaped here, so no process outlives the test.
    if (!run.finished) {
        process.kill();
        process.waitForFinished(kProcessTimeoutMs);
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    // Read after the exit, when all of its standard output is buffered.
    run.output = process.readAllStandardOutput();
    return run;
}

// Starts the helper as the folder's program and waits for it to say so.
bool startListeningHelper(QProcess &process, const QString &folder) {
    // The helper reports its decision as one line. Anything other than exactly "primary", or an
    // exit or silence lasting the whole timeout, counts as failure.
    process.start(QStringLiteral(INSTANCEHELPER_PATH), {QStringLiteral("listen"), folder});
    if (!process.waitForStarted(kProcessTimeoutMs))
        return false;
    // Loops because output may arrive in pieces before the newline.
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running || !process.waitForReadyRead(kProcessTimeoutMs))
            return false;
    }
    return process.readLine() == "primary\n";
}

// Does nothing for a helper that has already gone. Waiting after the kill makes exitStatus() read
// CrashExit afterwards.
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
    // The guard's files go to a temporary folder of this run, and not to a runtime folder the
    // session running the tests may have.
    std::unique_ptr<QTemporaryDir> m_temp;
    // Held in optionals so initTestCase can set them up and cleanupTestCase can undo them after
    // every test has run.
    std::optional<TempPathOverride> m_tempPath;
    std::optional<EnvOverride> m_runtime;

    // Returns the whole log so far. Tests look for substrings because the log also holds lines
    // from earlier steps of the same test.
    QString log() const { return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log")))); }
    QString helperLog(const QString &folder) const {
        return QString::fromUtf8(readAll(QDir(folder).filePath(QStringLiteral("instancehelper.log"))));
    }

    // The primary in this process receives `text` from a second program started from `folder`.
    void handOver(const QString &folder, const QString &text) {
        // The primary lives in this process, so the helper's send is served only while runHelper
        // spins the event loop.
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        const HelperRun run = runHelper({QStringLiteral("send"), folder, text});
        QVERIFY(run.finished);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        // The QTRY waits for the first signal; processEvents and the second compare then show that
        // no second emission follows.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), text);
        // The server keeps listening after a hand-over, ready for the next program.
        QVERIFY(primary.isListening());
    }

    // Every way in and out of a guard once: a hand-over, a refused and a timed-out client, a probe
    // from a second guard, a failed send and a lock that cannot be taken.
    void exerciseOneGuard() {
        // A second folder gives guards with no primary, so the failed send and the lock case never
        // touch the main folder's server.
        QTemporaryDir other;
        QVERIFY(other.isValid());
        {
            InstanceGuard primary(m_platform->folder());
            // With 20 ms the silent client is dropped well within the wait below.
            primary.setClientTimeoutMs(20);
            QVERIFY(primary.becomePrimary());
            QSignalSpy received(&primary, &InstanceGuard::received);

            RawClient handOver(primary.serverName());
            QVERIFY(handOver.write(frame("Tea")));
            RawClient oversized(primary.serverName());
            // Four 0xff bytes announce 4294967295 bytes, far above MaxMessageBytes, so the server
            // refuses and closes.
            QVERIFY(oversized.write(QByteArray(4, '\xff')));
            // Connects and sends nothing; only the client timeout can end it.
            RawClient silent(primary.serverName());
            QTRY_VERIFY_WITH_TIMEOUT(handOver.serverClosed() && oversized.serverClosed() &&
                                         silent.serverClosed(),
                                     kProcessTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);

            // Same folder while the first guard listens, so this one must not become primary.
            InstanceGuard second(m_platform->folder());
            QVERIFY(!second.becomePrimary());
            InstanceGuard alone(other.path());
            QVERIFY(!alone.sendToPrimary(QStringLiteral("Tea"), 2000));

            // A folder at the lock path makes the lock impossible. Becoming primary anyway covers
            // the branch that gives up on the lock.
            InstanceGuard locked(other.path());
            const QString lockPath = socketPath(locked.serverName() + QStringLiteral(".lock"));
            QVERIFY(QDir().mkdir(lockPath));
            QVERIFY(locked.becomePrimary());
            // The folder is removed while every guard still exists, and processEvents lets work
            // queued during the block run before they are destroyed.
            QDir().rmdir(lockPath);
            QCoreApplication::processEvents();
        }
        // cleanup() removes only the main folder's lock, so the other folder's lock is removed
        // here.
        removeStartLock(other.path());
        // Carries out deferred deletions posted during the block, so objects queued with
        // deleteLater() are gone before the caller counts descriptors.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Values of XDG_RUNTIME_DIR for theServerLivesInAPrivateFolder. Only PrivateRuntimeFolder is
    // expected to be used; every other kind falls back.
    enum RuntimeFolder {
        NoRuntimeFolder,
        PrivateRuntimeFolder,
        OpenRuntimeFolder,
        RelativeRuntimeFolder,
        LinkedRuntimeFolder
    };
    // Kinds of unfit fallback folder. In each the guard must run without a guard rather than use,
    // repair or take over what it finds.
    enum FallbackFolder { OpenToTheGroup, OpenToAll, LinkToAFolder, AFile, OwnedByAnother };

private Q_SLOTS:
    void initTestCase() {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        // Open to all like /tmp, so that only the guard's own folder keeps other users out.
        QVERIFY(::chmod(QFile::encodeName(m_temp->path()).constData(), 01777) == 0);
        // Every guard in the run then makes its fallback folder under this temporary folder.
        m_tempPath.emplace(m_temp->path());
        m_runtime.emplace("XDG_RUNTIME_DIR", std::nullopt);
    }
    // Reset in reverse order of set-up, so TMPDIR is restored before the folder it named is
    // deleted.
    void cleanupTestCase() {
        m_runtime.reset();
        m_tempPath.reset();
        m_temp.reset();
    }

    void init() { m_platform = std::make_unique<FakePlatform>(); }
    // The lock is removed before the platform goes, since the lock's path is derived from the
    // platform's folder.
    void cleanup() {
        removeStartLock(m_platform->folder());
        m_platform.reset();
    }

    void firstGuardBecomesPrimary() {
        InstanceGuard guard(m_platform->folder());
        // The name is a fixed prefix followed by exactly sixteen lowercase hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^kestrix-timer-[0-9a-f]{16}$"))
                    .match(guard.serverName())
                    .hasMatch());
        QVERIFY(!guard.isListening());
        QVERIFY(guard.becomePrimary());
        QVERIFY(guard.isListening());
        QVERIFY(QFileInfo::exists(socketPath(guard.serverName())));
        // A second call on a guard that already listens still returns true.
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
        // Destroying the primary removes its socket file. The next guard therefore starts without
        // meeting a stale server, which the absence of "stale" in the log confirms.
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

    // A null QString must arrive as the empty text rather than be dropped.
    void secondProgramWithoutNameHandsOverTheEmptyText() { handOver(m_platform->folder(), QString()); }

    void textKeepsBlanksAndNonAsciiLetters() {
        // Two blanks in a row and letters outside ASCII must come through unchanged: the ü takes
        // two bytes in UTF-8 and the cup takes three.
        handOver(m_platform->folder(), QStringLiteral("Tee f\u00fcr zwei  \u2615"));
    }

    void linkToTheFolderFindsTheSameProgram() {
        QTemporaryDir links;
        QVERIFY(links.isValid());
        const QString link = links.filePath(QStringLiteral("same"));
        QVERIFY(QFile::link(m_platform->folder(), link));
        // A link to the folder and a trailing slash both give the same name as the folder itself,
        // so the name comes from the folder it resolves to.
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
        // Both can be primary at once because their names differ.
        QVERIFY(second.becomePrimary());
        QVERIFY(first.isListening());
        QVERIFY(second.isListening());
        // cleanup() clears only the main folder's lock.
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
        // The wait is for both lines at once. sizeof counts the terminating zero, hence the minus
        // one: 13 + 10 = 23 bytes.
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
        // CrashExit confirms the SIGKILL, so the helper's socket file is still there for the guard
        // to find.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        InstanceGuard guard(m_platform->folder());
        QVERIFY(QFileInfo::exists(socketPath(guard.serverName())));
        // Nothing answers at the leftover file, so the guard must remove it and listen in its
        // place.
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
        // The silent client is still connected, so the helper was served while the silent client
        // waited, not after it was dropped.
        QVERIFY(!silent.serverClosed());
    }

    void aClientThatNeverFinishesIsDropped_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a length") << QByteArray(2, '\0');
        // The whole length and one letter, so the server is still waiting for two more bytes.
        QTest::newRow("part of the text") << frame("Tea").left(5);
    }

    void aClientThatNeverFinishesIsDropped() {
        QFETCH(QByteArray, sent);
        InstanceGuard primary(m_platform->folder());
        // 50 ms keeps each row short while still being far below the wait for the close.
        primary.setClientTimeoutMs(50);
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        RawClient silent(primary.serverName());
        QVERIFY(silent.isConnected());
        QVERIFY(silent.write(sent));
        QTRY_VERIFY_WITH_TIMEOUT(silent.serverClosed(), kProcessTimeoutMs);
        // Dropped without any answer: the client never gets "OK".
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
        // One byte above the limit, so the refusal rests on the announced length alone. The log
        // shows 65537, one more than MaxMessageBytes.
        qToBigEndian<quint32>(quint32(InstanceGuard::MaxMessageBytes) + 1, header.data());
        QVERIFY(client.write(header + "Tea"));
        QTRY_VERIFY_WITH_TIMEOUT(client.serverClosed(), kProcessTimeoutMs);
        // Lets any late emission be delivered before the count is checked.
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
        // processEvents after each byte lets the server read the partial frame. Until the last
        // byte it must keep the connection open.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            QVERIFY(client.write(bytes.mid(i, 1)));
            QCoreApplication::processEvents();
            if (i + 1 < bytes.size())
                QVERIFY(!client.serverClosed());
        }
        QTRY_VERIFY_WITH_TIMEOUT(client.serverClosed(), kProcessTimeoutMs);
        // After a whole message the server answers "OK" and a newline, then closes.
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
        // Closed before the answer can be read, so the server writes to a socket whose other end
        // is gone.
        client.close();
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Tea"));
        QVERIFY(primary.isListening());
    }

    void aTooLongSocketPathRunsWithoutAGuard() {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        // A 100-letter folder name makes the socket path longer than the 108 bytes of sun_path;
        // the check below confirms it.
        const QString deep = base.filePath(QString(100, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(deep));
        // TMPDIR changes for this test only, and fallbackFolder() below is read while the change
        // is in place.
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
        const auto all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        // The only entry left in deep is the fallback folder, and that folder is empty.
        QCOMPARE(QDir(deep).entryList(all), QStringList{QFileInfo(fallbackFolder()).fileName()});
        QCOMPARE(QDir(fallbackFolder()).entryList(all), QStringList());

        // Sending fails with the same ENAMETOOLONG, so the client side never cuts the path either.
        QVERIFY(!guard.sendToPrimary(QStringLiteral("Tea"), 2000));
        QVERIFY(log().contains(QStringLiteral("Instance: cannot reach the running timer: ") +
                               qt_error_string(ENAMETOOLONG)));
    }

    void aFolderAtTheSocketPathRunsWithoutAGuard() {
        InstanceGuard guard(m_platform->folder());
        const QString path = socketPath(guard.serverName());
        // A folder where the socket goes makes binding fail. rmdir runs before the asserts, so a
        // failed assert leaves nothing behind.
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
        // The path is computed before becomePrimary() so the check below looks where the lock was.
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
        // The test plays the start lock's holder: with the exclusive lock held here,
        // becomePrimary() has to wait for it.
        const int first = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(first >= 0);
        QVERIFY(::flock(first, LOCK_EX | LOCK_NB) == 0);

        std::atomic<bool> returned{false};
        bool guardWaitedForTheThird = false;
        // A thread, not the event loop, plays the other starts, because becomePrimary() blocks
        // this thread while it waits.
        std::thread others([&] {
            // One 4-second deadline bounds both busy waits. Two descriptors in this process on the
            // file mean the guard has opened it beside the test's own. If the deadline expires,
            // guardWaitedForTheThird ends false.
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
            // True only if the guard opened the new file and was still inside becomePrimary(), so
            // it waited on the third start's lock rather than going on with the lock on the
            // removed file.
            guardWaitedForTheThird = !deadline.hasExpired() && !returned;
            ::close(third);
        });
        // Returns only after the thread has released the locks.
        const bool primary = guard.becomePrimary();
        // Set right after the return, so the thread can tell whether the guard was still waiting.
        returned = true;
        others.join();
        QVERIFY(guardWaitedForTheThird);
        QVERIFY(primary);
        QVERIFY(guard.isListening());
        // No "could not lock" message: the guard really took a lock rather than giving up on it.
        QVERIFY(!log().contains(QStringLiteral("could not lock")));
    }

    void aFolderAtTheLockPathOnlyCostsTheLock() {
        InstanceGuard guard(m_platform->folder());
        const QString lockPath = socketPath(guard.serverName() + QStringLiteral(".lock"));
        QVERIFY(QDir().mkdir(lockPath));
        // rmdir runs before the asserts, so a failed assert leaves no folder at the lock path.
        const bool primary = guard.becomePrimary();
        QDir().rmdir(lockPath);
        QVERIFY(primary);
        // Losing the lock costs only the lock: the guard still listens, and only the log shows it.
        QVERIFY(guard.isListening());
        QVERIFY(log().contains(QStringLiteral("Instance: could not lock ") + lockPath +
                               QStringLiteral(", going on")));
    }

    // inRuntimeFolder is the expected place. Only a private, absolute runtime folder that is not a
    // link is used; every other row falls back.
    void theServerLivesInAPrivateFolder_data() {
        QTest::addColumn<int>("runtime");
        QTest::addColumn<bool>("inRuntimeFolder");
        QTest::newRow("no runtime folder") << int(NoRuntimeFolder) << false;
        QTest::newRow("private runtime folder") << int(PrivateRuntimeFolder) << true;
        QTest::newRow("runtime folder open to others") << int(OpenRuntimeFolder) << false;
        QTest::newRow("relative runtime folder") << int(RelativeRuntimeFolder) << false;
        QTest::newRow("runtime folder behind a link") << int(LinkedRuntimeFolder) << false;
    }

    void theServerLivesInAPrivateFolder() {
        QFETCH(int, runtime);
        QFETCH(bool, inRuntimeFolder);
        QTemporaryDir temp;
        QTemporaryDir runtimeParent;
        QVERIFY(temp.isValid() && runtimeParent.isValid());
        const TempPathOverride tempPath(temp.path());
        const QString runtimeFolder = runtimeParent.filePath(QStringLiteral("run"));
        // Made 0700 here, so only the open row changes its mode.
        QVERIFY(::mkdir(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
        QString runtimeValue = runtimeFolder;
        if (runtime == OpenRuntimeFolder)
            QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0755) == 0);
        if (runtime == RelativeRuntimeFolder)
            runtimeValue = QDir::current().relativeFilePath(runtimeFolder);
        if (runtime == LinkedRuntimeFolder) {
            // A link to the private folder, so only its being a link makes it unfit.
            runtimeValue = runtimeParent.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(runtimeFolder, runtimeValue));
        }
        const EnvOverride runtimeEnv("XDG_RUNTIME_DIR", runtime == NoRuntimeFolder
                                                            ? std::nullopt
                                                            : std::optional(QFile::encodeName(runtimeValue)));

        InstanceGuard guard(m_platform->folder());
        // The runtime row expects the real folder, not runtimeValue; the two are the same there.
        const QString expected =
            QDir(inRuntimeFolder ? runtimeFolder : fallbackFolder()).filePath(guard.serverName());
        {
            // Nothing the guard makes may depend on the umask to keep others out.
            const UmaskOverride openUmask(0);
            QVERIFY(guard.becomePrimary());
        }
        QVERIFY(guard.isListening());
        QVERIFY(log().contains(QStringLiteral("Instance: listening on ") + expected));

        struct stat socket {};
        QVERIFY(::lstat(QFile::encodeName(expected).constData(), &socket) == 0);
        QVERIFY(S_ISSOCK(socket.st_mode));
        QCOMPARE(socket.st_uid, ::getuid());
        // Exactly 0600 even with umask 0, so the guard sets the socket's mode itself.
        QCOMPARE(socket.st_mode & 07777, mode_t(0600));

        struct stat fallback {};
        const bool fallbackMade = ::lstat(QFile::encodeName(fallbackFolder()).constData(), &fallback) == 0;
        // The fallback folder is made exactly when the runtime folder is not used.
        QCOMPARE(fallbackMade, !inRuntimeFolder);
        if (fallbackMade) {
            QVERIFY(S_ISDIR(fallback.st_mode));
            QCOMPARE(fallback.st_uid, ::getuid());
            QCOMPARE(fallback.st_mode & 07777, mode_t(0700));
        }
        if (runtime != NoRuntimeFolder && !inRuntimeFolder)
            QVERIFY(log().contains(QStringLiteral("Instance: not using the runtime folder ") + runtimeValue +
                                   QStringLiteral(": ")));

        // The next program of the folder looks in the same place.
        InstanceGuard second(m_platform->folder());
        QVERIFY(!second.becomePrimary());
        // Removed here while TMPDIR still names this test's folder; cleanup() runs after the
        // override is gone and would look elsewhere.
        removeStartLock(m_platform->folder());
    }

    void aFallbackFolderNotPrivateIsNotUsed_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("open to the group") << int(OpenToTheGroup);
        QTest::newRow("open to all") << int(OpenToAll);
        QTest::newRow("link to a folder") << int(LinkToAFolder);
        QTest::newRow("a file") << int(AFile);
        QTest::newRow("owned by another user") << int(OwnedByAnother);
    }

    void aFallbackFolderNotPrivateIsNotUsed() {
        QFETCH(int, kind);
        // Giving a folder to another user needs root; the other rows still run without it.
        if (kind == OwnedByAnother && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir temp;
        QTemporaryDir elsewhere;
        QVERIFY(temp.isValid() && elsewhere.isValid());
        const TempPathOverride tempPath(temp.path());
        const QString folder = fallbackFolder();
        const QByteArray encoded = QFile::encodeName(folder);

        // Where a guard that took the folder would find its server, or make one.
        QString inside = folder;
        switch (kind) {
        case OpenToTheGroup:
        case OpenToAll:
            QVERIFY(::mkdir(encoded.constData(), 0700) == 0);
            QVERIFY(::chmod(encoded.constData(), kind == OpenToAll ? 0777 : 0750) == 0);
            break;
        case LinkToAFolder:
            // The link points at a private folder of this user, so only its being a link makes it
            // unfit.
            inside = elsewhere.path();
            QVERIFY(::chmod(QFile::encodeName(inside).constData(), 0700) == 0);
            QVERIFY(QFile::link(inside, folder));
            break;
        case AFile:
            QVERIFY(writeAll(folder, "not a folder"));
            // Nothing can be planted inside a file.
            inside.clear();
            break;
        case OwnedByAnother:
            QVERIFY(::mkdir(encoded.constData(), 0700) == 0);
            QVERIFY(::chown(encoded.constData(), kOtherUser, kOtherUser) == 0);
            break;
        }
        // Recorded so the asserts below can show the guard neither changed nor replaced what was
        // there.
        struct stat before {};
        QVERIFY(::lstat(encoded.constData(), &before) == 0);

        InstanceGuard guard(m_platform->folder());
        // A program of this very user listens there: only the folder tells that it must not be trusted.
        int planted = -1;
        if (!inside.isEmpty()) {
            // A listener of this same user inside the folder. A guard that used the folder would
            // find a server answering there.
            planted = listenAt(QDir(inside).filePath(guard.serverName()));
            QVERIFY(planted >= 0);
        }
        const bool primary = guard.becomePrimary();
        const bool listening = guard.isListening();
        const bool sent = guard.sendToPrimary(QStringLiteral("Tea"), 2000);
        int accepted = -1;
        if (planted >= 0) {
            // The listener is non-blocking, so -1 here at once means no connection ever came from
            // the guard.
            accepted = ::accept4(planted, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (accepted >= 0)
                ::close(accepted);
            ::close(planted);
        }
        QVERIFY(primary);
        QVERIFY(!listening);
        QVERIFY(!sent);
        QCOMPARE(accepted, -1);
        QVERIFY(log().contains(QStringLiteral("Instance: not using the folder ") + folder +
                               QStringLiteral(": ")));
        QVERIFY(log().contains(QStringLiteral("Instance: no private folder for ") + guard.serverName() +
                               QStringLiteral("; running without a guard")));

        // Left as it was found: not repaired, not taken over, nothing put into it.
        struct stat after {};
        QVERIFY(::lstat(encoded.constData(), &after) == 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_ino, before.st_ino);
        // The planted server's file is still the only entry, so the guard put no socket or lock
        // beside it.
        if (!inside.isEmpty())
            QCOMPARE(
                QDir(inside).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{guard.serverName()});
    }

    void anotherUserCannotHandOver_data() {
        QTest::addColumn<bool>("passPermissions");
        // Without the capability the folder's permissions keep the child out, and connect() fails
        // with EACCES.
        QTest::newRow("kept out by the folder") << false;
        // With CAP_DAC_OVERRIDE the child gets past the file permissions, so only the guard's own
        // check of the peer's user can refuse it.
        QTest::newRow("past the folder") << true;
    }

    void anotherUserCannotHandOver() {
        QFETCH(bool, passPermissions);
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QVERIFY(primary.isListening());
        QSignalSpy received(&primary, &InstanceGuard::received);
        sockaddr_un address{};
        QVERIFY(makeAddress(socketPath(primary.serverName()), &address));
        const QByteArray message = frame("Tea");

        // sentPipe tells the parent the message is fully sent; reportPipe carries the final
        // ChildReport.
        int sentPipe[2];
        int reportPipe[2];
        QVERIFY(::pipe2(sentPipe, O_CLOEXEC) == 0);
        QVERIFY(::pipe2(reportPipe, O_CLOEXEC) == 0);
        Child child;
        child.pid = ::fork();
        // From here the child uses only system calls and _exit, never Qt or the test macros, and
        // never returns into the test.
        if (child.pid == 0) {
            ::close(sentPipe[0]);
            ::close(reportPipe[0]);
            ChildReport report;
            report.step = 0;
            // Step 0: the user could not be changed, which the parent turns into a skip.
            if (!becomeOtherUser(passPermissions)) {
                writeReport(reportPipe[1], report);
                ::_exit(0);
            }
            report.step = 1;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // Step 1 with errno: the connection was refused.
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                report.error = errno;
                writeReport(reportPipe[1], report);
                ::_exit(0);
            }
            report.step = 2;
            // The receive timeout keeps the child from waiting forever if the server neither
            // answers nor closes.
            const timeval wait{kProcessTimeoutMs / 1000, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            if (::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size()) {
                report.error = errno;
                writeReport(reportPipe[1], report);
                ::_exit(0);
            }
            report.step = 3;
            // Signals the parent only once the whole frame is in the socket.
            if (::write(sentPipe[1], "s", 1) != 1)
                ::_exit(1);
            char answer[16];
            ssize_t n;
            // Counts every answer byte until the server closes; errno then tells a reset from a
            // plain close.
            while ((n = ::recv(fd, answer, sizeof answer, 0)) > 0)
                report.bytes += int(n);
            report.error = n < 0 ? errno : 0;
            writeReport(reportPipe[1], report);
            ::_exit(0);
        }
        QVERIFY(child.pid > 0);
        ::close(sentPipe[1]);
        ::close(reportPipe[1]);
        // Waited for without the event loop, so the whole message is queued before the guard can
        // accept the connection.
        char sent = 0;
        while (::read(sentPipe[0], &sent, 1) < 0 && errno == EINTR) {
        }
        // The child writes its report only when the server has closed or reset the connection.
        // This QTRY also spins the event loop that lets the guard accept and drop it.
        QTRY_VERIFY_WITH_TIMEOUT(readable(reportPipe[0]), kProcessTimeoutMs);
        ChildReport report;
        const bool reported = readReport(reportPipe[0], &report);
        ::close(sentPipe[0]);
        ::close(reportPipe[0]);
        QVERIFY(reported);
        if (report.step == 0)
            QSKIP("cannot become another user here");
        QCoreApplication::processEvents();
        // Counted before this user's own message below, so 0 means the other user's text was never
        // delivered.
        QCOMPARE(received.count(), 0);
        if (!passPermissions) {
            QCOMPARE(report.step, 1);
            QCOMPARE(report.error, EACCES);
        } else {
            QCOMPARE(report.step, 3);
            QCOMPARE(report.bytes, 0);
            // Closed with the message still unread: the kernel then resets the connection.
            QCOMPARE(report.error, ECONNRESET);
            QVERIFY(log().contains(QStringLiteral("Instance: dropped a client of user ") +
                                   QString::number(kOtherUser)));
        }
        // The same message from this user is taken.
        RawClient own(primary.serverName());
        QVERIFY(own.isConnected());
        QVERIFY(own.write(message));
        QTRY_VERIFY_WITH_TIMEOUT(own.serverClosed(), kProcessTimeoutMs);
        QCOMPARE(own.answer(), QByteArray("OK\n"));
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
    }

    // A server of another user at the name is never taken for this folder's program: a start
    // asked for a timer would otherwise hand it to a stranger and end without it.
    void aServerOfAnotherUserIsNeverHandedTo() {
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        // The name is computed without a guard, so the child can bind it before any guard exists.
        const QString name = InstanceGuard::serverNameFor(m_platform->folder());
        const QString path = socketPath(name);
        sockaddr_un address{};
        QVERIFY(makeAddress(path, &address));

        // readyPipe reports the bind and the user change; goPipe holds the child back until the
        // guard and the helper are done; reportPipe carries what the child accepted.
        int readyPipe[2];
        int goPipe[2];
        int reportPipe[2];
        QVERIFY(::pipe2(readyPipe, O_CLOEXEC) == 0);
        QVERIFY(::pipe2(goPipe, O_CLOEXEC) == 0);
        QVERIFY(::pipe2(reportPipe, O_CLOEXEC) == 0);
        Child child;
        child.pid = ::fork();
        if (child.pid == 0) {
            ::close(readyPipe[0]);
            ::close(goPipe[1]);
            ::close(reportPipe[0]);
            // Bound while still allowed into the folder; the kernel records the user at listen().
            ChildReport report;
            report.step = 0;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
                !becomeOtherUser(false) || ::listen(fd, 16) != 0) {
                report.error = errno;
                writeReport(readyPipe[1], report);
                ::_exit(0);
            }
            report.step = 1;
            writeReport(readyPipe[1], report);
            char go;
            while (::read(goPipe[0], &go, 1) < 0 && errno == EINTR) {
            }
            report.step = 2;
            // Accepts every queued connection without blocking and reads whatever each one sent.
            // The loop ends at the first accept that finds none.
            for (;;) {
                const int client = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK);
                if (client < 0)
                    break;
                ++report.count;
                char buffer[256];
                ssize_t n;
                while ((n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                    report.bytes += int(n);
                ::close(client);
            }
            writeReport(reportPipe[1], report);
            ::_exit(0);
        }
        QVERIFY(child.pid > 0);
        ::close(readyPipe[1]);
        ::close(goPipe[0]);
        ::close(reportPipe[1]);
        ChildReport ready;
        const bool started = readReport(readyPipe[0], &ready);
        ::close(readyPipe[0]);
        QVERIFY(started);
        if (ready.step == 0) {
            ::close(goPipe[1]);
            ::close(reportPipe[0]);
            QSKIP("cannot become another user here");
        }
        // The inode is recorded so the end can show the guard neither removed nor replaced the
        // child's file.
        struct stat squatted {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &squatted) == 0);

        InstanceGuard guard(m_platform->folder());
        const bool primary = guard.becomePrimary();
        const bool listening = guard.isListening();
        const bool handed = guard.sendToPrimary(QStringLiteral("Tea"), 2000);
        // A whole second program: it starts as the program of the folder.
        const HelperRun run =
            runHelper({QStringLiteral("send"), m_platform->folder(), QStringLiteral("Tea")});

        // Only now is the child let through to accept, so every connection the guard and the
        // helper made is still queued.
        if (::write(goPipe[1], "g", 1) != 1)
            QFAIL("cannot reach the child");
        ::close(goPipe[1]);
        ChildReport report;
        const bool reported = readReport(reportPipe[0], &report);
        ::close(reportPipe[0]);
        struct stat after {};
        const bool stillThere = ::lstat(QFile::encodeName(path).constData(), &after) == 0;
        ::unlink(QFile::encodeName(path).constData());

        QVERIFY(primary);
        QVERIFY(!listening);
        QVERIFY(!handed);
        QVERIFY(run.finished);
        // The helper ends with code 3 in this case, unlike the 0 of a hand-over.
        QCOMPARE(run.exitCode, 3);
        QVERIFY(reported);
        QCOMPARE(report.step, 2);
        // Each of the three connected, so each looked at the server, and none sent it a byte.
        QVERIFY(report.count >= 3);
        QCOMPARE(report.bytes, 0);
        QVERIFY(stillThere);
        QCOMPARE(after.st_ino, squatted.st_ino);
        const QString owned = QStringLiteral("the server ") + name + QStringLiteral(" belongs to user ") +
                              QString::number(kOtherUser) + QStringLiteral("; running without a guard");
        QVERIFY(log().contains(QStringLiteral("Instance: ") + owned));
        QVERIFY(log().contains(QStringLiteral("Instance: not handing 'Tea' to the server ") + name +
                               QStringLiteral(" of user ") + QString::number(kOtherUser)));
        QVERIFY(helperLog(m_platform->folder()).contains(owned));
    }

    void aLinkAtTheLockPathIsNotFollowed_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("to nothing") << false;
        QTest::newRow("to a file") << true;
    }

    void aLinkAtTheLockPathIsNotFollowed() {
        QFETCH(bool, targetExists);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.filePath(QStringLiteral("precious"));
        const QByteArray content = "precious\n";
        // A known mode is set, so any change made through the link would show in it.
        if (targetExists) {
            QVERIFY(writeAll(target, content));
            QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
        }
        InstanceGuard guard(m_platform->folder());
        const QString lockPath = socketPath(guard.serverName() + QStringLiteral(".lock"));
        // A link where the lock goes; following it would create or open the target.
        QVERIFY(QFile::link(target, lockPath));

        const bool primary = guard.becomePrimary();
        const bool listening = guard.isListening();
        // Read before the link is removed below.
        const QString linkTarget = QFileInfo(lockPath).symLinkTarget();
        struct stat info {};
        const bool exists = ::lstat(QFile::encodeName(target).constData(), &info) == 0;
        // Removes only the link itself.
        QFile::remove(lockPath);

        QVERIFY(primary);
        // The lock is lost, but the guard still listens.
        QVERIFY(listening);
        QVERIFY(log().contains(QStringLiteral("Instance: could not lock ") + lockPath +
                               QStringLiteral(", going on")));
        // The link stays as it was, and whatever it points to was neither made nor touched.
        QCOMPARE(linkTarget, target);
        QCOMPARE(exists, targetExists);
        if (targetExists) {
            QCOMPARE(readAll(target), content);
            QCOMPARE(info.st_mode & 07777, mode_t(0644));
        }
        QCOMPARE(QDir(elsewhere.path())
                     .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 targetExists ? QStringList{QStringLiteral("precious")} : QStringList());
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
        // Any descriptor left open by a guard, its clients or its lock makes the second count
        // higher.
        QCOMPARE(openDescriptors(), before);
    }
};

// Creates the application object the event loop needs, then runs each private slot as a test.
QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
