// Desktop notifications over a real session bus (the test runs under dbus-run-session) with a
// stand-in notification service that writes down what it is sent.
#include "timerfixture.h"

#include "support/platform.h"
#include "support/widgets/dbusnotifier.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/records/csvlog.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestNotifications : public QObject {
    Q_OBJECT

private:
    // One service process serves the whole test case, and its record file lives in this temporary
    // folder.
    QTemporaryDir m_dir;
    QProcess m_service;
    QString record() const { return m_dir.filePath(QStringLiteral("notifications.txt")); }
    // One entry per Notify call, with the trailing empty line dropped; empty while the service has
    // written nothing.
    QStringList recorded() const {
        return QString::fromUtf8(readAll(record())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Starts a two-second counter at 10:00:00, then runs the fixture's platform for those two
    // seconds so the counter can reach its finish.
    static void finishCounter(TimerPlatform &platform, const QString &caption) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = caption;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:02");
        CreateTimerWindow(a);
        platform.runSeconds(2);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QVERIFY(m_dir.isValid());
        m_service.start(QStringLiteral(NOTIFYSTUB_PATH), {record()});
        QVERIFY(m_service.waitForStarted(30000));
        // Waits for the "ready" line, which the stub prints only after it owns the bus name, so
        // later Notify calls reach it.
        QVERIFY(m_service.waitForReadyRead(30000));
        QCOMPARE(m_service.readAllStandardOutput().trimmed(), QByteArray("ready"));
    }
    void cleanupTestCase() {
        m_service.kill();
        m_service.waitForFinished(30000);
    }
    // Removed before each test, so recorded() sees only that test's notifications.
    void init() { QFile::remove(record()); }

    void summaryBodyAndIconReachTheService() {
        DBusNotifier notifier;
        notifier.setApplicationName(QStringLiteral("Kestrix Timer"));
        notifier.setIcon(QStringLiteral("kestrix-timer"));
        notifier.setDesktopEntry(QStringLiteral("com.kestrix.Timer"));
        notifier.notify(QStringLiteral("Tea | ready"), QStringLiteral("Finished at 10:00:05"));
        // Waits, because the call is handled and written down by another process.
        QTRY_VERIFY_WITH_TIMEOUT(!recorded().isEmpty(), 30000);
        // The summary's own pipes are kept as written, so the expected line shows more
        // pipe-separated parts than the stub's four fields.
        QCOMPARE(recorded(), QStringList{"Tea | ready|Finished at 10:00:05|kestrix-timer|com.kestrix.Timer"});
    }

    // Off by default: only the timer that finishes with the option on is posted. Calls from one
    // connection arrive in order, so when the second is there the first would be too.
    void finishingTimerPostsItsCaptionWhenSwitchedOn() {
        TimerPlatform platform;
        // The CSV log path is placed in the fixture's folder before any timer finishes.
        SetCsvFile(platform.path(QStringLiteral("timerlog.csv")));
        DBusNotifier notifier;
        Platform::setNotifier(&notifier);
        // The option starts off, so the first counter's finish must post nothing.
        QVERIFY(!modTimer::Options().desktopNotification);
        finishCounter(platform, QStringLiteral("Quiet"));
        modTimer::Options().desktopNotification = true;
        finishCounter(platform, QStringLiteral("Tea"));
        QTRY_VERIFY_WITH_TIMEOUT(!recorded().isEmpty(), 30000);
        // The option and notifier are reset before the checks, because a failing comparison
        // returns from the test and would otherwise leave them set.
        modTimer::Options().desktopNotification = false;
        Platform::setNotifier(nullptr);
        QCOMPARE(recorded().size(), 1);
        const QStringList fields = recorded().at(0).split(QLatin1Char('|'));
        QCOMPARE(fields.value(0), QStringLiteral("Tea"));
        // Only the prefix is compared; the seconds of the finish time are left unchecked.
        QVERIFY2(fields.value(1).startsWith(QStringLiteral("Finished at 10:00:")),
                 qPrintable(fields.value(1)));
    }
};

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
