// Runs the built timer in a fresh program folder, as a user would, and checks the files it set up.
#include "fakes.h"

#include "support/appinfo.h"
#include "timer/settings/defaultini.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestTimerStart : public QObject {
    Q_OBJECT

private:
    // Copies the programs and shipped files of the build tree into `folder` (never the settings or
    // logs a run in the build tree may have left there).
    static bool copyProgramFolder(const QString &folder) {
        const QDir source(QStringLiteral(PROGRAM_FOLDER));
        const QStringList shipped = {QStringLiteral("timer"),           QStringLiteral("soft.wav"),
                                     QStringLiteral("silence.wav"),     QStringLiteral("STEAMBLO.WAV"),
                                     QStringLiteral("hit1.WAV"),        QStringLiteral("beep.wav"),
                                     QStringLiteral("help-timer.html"), QStringLiteral("WHATSNEW.TXT")};
        for (const QString &name : shipped) {
            if (!QFile::copy(source.filePath(name), QDir(folder).filePath(name)))
                return false;
        }
        return QFileInfo(QDir(folder).filePath(QStringLiteral("timer"))).isExecutable();
    }

    // Starts timer in `folder` and waits until its log holds the start separator.
    static void startAndWait(QProcess &timer, const QString &folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        timer.setProcessEnvironment(env);
        timer.setWorkingDirectory(QDir::tempPath());
        timer.start(QDir(folder).filePath(QStringLiteral("timer")), {});
        QVERIFY(timer.waitForStarted(30000));
        const QString log = QDir(folder).filePath(QStringLiteral("timer.log"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains(QString(54, QLatin1Char('-')).toUtf8()), 30000);
    }

    static void stop(QProcess &timer) {
        QCOMPARE(timer.state(), QProcess::Running); // the main window keeps it alive
        timer.kill();
        timer.waitForFinished(30000);
    }

private Q_SLOTS:
    void firstStartCreatesTheSettings() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QProcess timer;
        startAndWait(timer, platform.folder());
        // The same folder seen from here gives the default text the program had to write.
        QCOMPARE(readAll(platform.path(QStringLiteral("timer.ini"))), DefaultIniText());
        QVERIFY(DefaultIniText().contains("[sound]\r\nwavefile=" + platform.path("STEAMBLO.WAV").toUtf8()));
        QVERIFY(readAll(platform.path(QStringLiteral("cat.txt"))).startsWith("admin\r\nsales\r\n"));
        QVERIFY(readAll(platform.path(QStringLiteral("favorite.txt")))
                    .startsWith("Coffee Break (personal) A\r\n"));
        const QByteArray log = readAll(platform.path(QStringLiteral("timer.log")));
        QVERIFY(log.endsWith(QString(54, QLatin1Char('-')).toUtf8() + "\r\n"));
        QVERIFY(!log.contains("Started Program"));
        stop(timer);
    }

    void laterStartKeepsTheSettings() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        const QByteArray mine = "; mine\r\n[general]\r\nFlashTimers=0\r\n";
        QVERIFY(writeAll(platform.path(QStringLiteral("timer.ini")), mine));
        QVERIFY(writeAll(platform.path(QStringLiteral("timer.log")), "earlier line\r\n"));
        QProcess timer;
        startAndWait(timer, platform.folder());
        QCOMPARE(readAll(platform.path(QStringLiteral("timer.ini"))), mine);
        QVERIFY(readAll(platform.path(QStringLiteral("timer.log"))).startsWith("earlier line\r\n"));
        stop(timer);
    }
};

QTEST_GUILESS_MAIN(TestTimerStart)
#include "tst_timerstart.moc"
