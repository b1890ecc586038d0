// Runs the built report tool in a fresh program folder, as a user would.
#include "fakes.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestNorvaneStart : public QObject {
    Q_OBJECT
private slots:
    void startsAndLogsInItsFolder() {
        FakePlatform platform;
        const QString program = platform.path(QStringLiteral("norvane"));
        // The copy in the fixture's folder becomes the program folder, so anything the tool writes
        // beside itself lands there.
        QVERIFY(
            QFile::copy(QDir(QStringLiteral(PROGRAM_FOLDER)).filePath(QStringLiteral("norvane")), program));
        QVERIFY(QDir(platform.folder()).mkpath(QStringLiteral("home")));
        QProcess norvane;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // HOME and XDG_DATA_HOME point into the fixture's folder, so any write to the user's home
        // or data folders would show up there.
        env.insert(QStringLiteral("HOME"), platform.path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), platform.path(QStringLiteral("home/data")));
        norvane.setProcessEnvironment(env);
        // The working directory lies elsewhere, so a log found beside the program cannot have come
        // from the working directory.
        norvane.setWorkingDirectory(QDir::tempPath());
        norvane.start(program, QStringList());
        QVERIFY(norvane.waitForStarted(30000));
        // Its own log beside it, and nothing written anywhere before Create Report.
        const QString log = platform.path(QStringLiteral("norvane.log"));
        // The line of dashes in the log marks that the tool has got that far; the test waits for
        // it instead of for a fixed time.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains(QString(54, QLatin1Char('-')).toUtf8()), 30000);
        QCOMPARE(norvane.state(), QProcess::Running);
        // Checked while the process still runs: the report file, a settings file in the program
        // folder and a data folder under the redirected data home must all be absent.
        QVERIFY(!QFile::exists(platform.path(QStringLiteral("vozidovirezizor_norvane.htm"))));
        QVERIFY(!QFile::exists(platform.path(QStringLiteral("timer.ini"))));
        QVERIFY(!QFile::exists(platform.path(QStringLiteral("home/data/kestrix"))));
        norvane.kill();
        norvane.waitForFinished(30000);
    }
};

QTEST_GUILESS_MAIN(TestNorvaneStart)
#include "tst_norvanestart.moc"
