#include "fakes.h"

#include "timer/main/instanceguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

constexpr int kProcessTimeoutMs = 20000;

QString socketPath(const QString &serverName) {
    return QDir(QDir::tempPath()).filePath(serverName);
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

private Q_SLOTS:
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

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
        QLocalServer::removeServer(guard.serverName()); // the killed helper's file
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

        QLocalSocket silent;
        silent.connectToServer(primary.serverName());
        QVERIFY(silent.waitForConnected(kProcessTimeoutMs));
        silent.write("\0\0", 2); // half a length, then nothing more
        QVERIFY(silent.waitForBytesWritten(kProcessTimeoutMs));

        const HelperRun run =
            runHelper({QStringLiteral("send"), m_platform->folder(), QStringLiteral("Tea")});
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kProcessTimeoutMs);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Tea"));
        QCOMPARE(silent.state(), QLocalSocket::ConnectedState);
    }

    void aClientThatNeverFinishesIsDropped() {
        InstanceGuard primary(m_platform->folder());
        primary.setClientTimeoutMs(50);
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        QLocalSocket silent;
        QSignalSpy gone(&silent, &QLocalSocket::disconnected);
        silent.connectToServer(primary.serverName());
        QVERIFY(silent.waitForConnected(kProcessTimeoutMs));
        silent.write("\0\0", 2);
        QVERIFY(gone.wait(kProcessTimeoutMs));
        QCOMPARE(received.count(), 0);
        QVERIFY(log().contains(QStringLiteral("Instance: dropped a client that sent no message in time")));
    }

    void anOversizedMessageIsRefused() {
        InstanceGuard primary(m_platform->folder());
        QVERIFY(primary.becomePrimary());
        QSignalSpy received(&primary, &InstanceGuard::received);

        QLocalSocket client;
        QSignalSpy gone(&client, &QLocalSocket::disconnected);
        client.connectToServer(primary.serverName());
        QVERIFY(client.waitForConnected(kProcessTimeoutMs));
        QByteArray header(4, '\0');
        qToBigEndian<quint32>(quint32(InstanceGuard::MaxMessageBytes) + 1, header.data());
        client.write(header + "Tea");
        QVERIFY(gone.wait(kProcessTimeoutMs));
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);
        QCOMPARE(client.bytesAvailable(), qint64(0));
        QVERIFY(primary.isListening());
    }
};

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
