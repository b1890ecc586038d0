#include "fakes.h"

#include "support/launch.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/processlauncher.h"

#include <QDir>
#include <QtTest>

class TestLaunch : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    QString logText() const {
        return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
    }
    static bool writeScript(const QString &path, const QByteArray &body) {
        if (!writeAll(path, "#!/bin/sh\n" + body))
            return false;
        return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        Log::setLevelInForce(3);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void failureTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << "File not found\r\n/x/doc.txt";
        QTest::newRow("3") << 3 << "Path not found";
        QTest::newRow("5") << 5 << "Access denied";
        QTest::newRow("8") << 8 << "Out of memory";
        QTest::newRow("11") << 11 << "Invalid EXE file or error in EXE image";
        QTest::newRow("26") << 26 << "A sharing violation occurred";
        QTest::newRow("27") << 27 << "Incomplete or invalid file association";
        QTest::newRow("28") << 28 << "DDE Time out";
        QTest::newRow("29") << 29 << "DDE transaction failed";
        QTest::newRow("30") << 30 << "DDE busy";
        QTest::newRow("31") << 31 << "No association for file extension";
        QTest::newRow("32") << 32 << "DLL not found";
        QTest::newRow("other") << 1 << "Unknown error";
    }

    void failureTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        m_platform->launcher.result = code;
        LaunchFile(QStringLiteral("/x/doc.txt"));
        QVERIFY(m_platform->prompter.asked.isEmpty()); // never inside the launching code
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(), QStringList(text));
        QVERIFY(logText().endsWith(QStringLiteral(",Failed to ShellExecute '/x/doc.txt'\r\n")));
    }

    void programsAndDocuments() {
        const QString script = m_platform->path(QStringLiteral("run me.sh"));
        QVERIFY(writeScript(script, "exit 0\n"));
        const QString plainScript = m_platform->path(QStringLiteral("plain.sh"));
        QVERIFY(writeAll(plainScript, "exit 0\n"));
        LaunchFile(script, true, QStringLiteral("two words; rm -rf \"$HOME\""));
        LaunchFile(script);
        LaunchFile(plainScript, false, QStringLiteral("p"));
        LaunchFile(m_platform->path(QStringLiteral("notes.txt")));
        LaunchFile(QStringLiteral("https://www.example.com/kestrix/"));
        LaunchFile(QString());

        const QList<FakeLauncher::Launch> &l = m_platform->launcher.launches;
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[0].kind, FakeLauncher::Launch::Program);
        QCOMPARE(l[0].target, script);
        QCOMPARE(l[0].arguments, QStringList(QStringLiteral("two words; rm -rf \"$HOME\"")));
        QCOMPARE(l[0].workingFolder, QDir::homePath());
        QVERIFY(l[0].minimised);
        QCOMPARE(l[1].arguments, QStringList());
        QCOMPARE(l[2].target, QStringLiteral("/bin/sh"));
        QCOMPARE(l[2].arguments, QStringList({plainScript, QStringLiteral("p")}));
        QCOMPARE(l[3].kind, FakeLauncher::Launch::Document);
        QCOMPARE(l[3].target, m_platform->path(QStringLiteral("notes.txt")));
        QCOMPARE(l[4].kind, FakeLauncher::Launch::Document);
        QVERIFY(logText().contains(QStringLiteral(",Successfully ShellExecute '") + script +
                                   QStringLiteral("'\r\n")));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void lateFailureGetsItsBox() {
        LaunchFile(QStringLiteral("/x/report.odt"));
        Q_EMIT m_platform->launcher.failedLater(QStringLiteral("/x/report.odt"), 31);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(),
                 QStringList(QStringLiteral("No association for file extension")));
        QVERIFY(logText().endsWith(QStringLiteral(",Failed to ShellExecute '/x/report.odt'\r\n")));
    }

    void realLauncherOnTheDesktop_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("xdgExit");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing file") << "missing.txt" << 0 << "File not found\r\n%1";
        QTest::newRow("no handler") << "notes.xyz" << 3 << "No association for file extension";
        QTest::newRow("opened") << "notes.txt" << 0 << "";
    }

    void realLauncherOnTheDesktop() {
        QFETCH(QString, file);
        QFETCH(int, xdgExit);
        QFETCH(QString, text);
        // A stand-in xdg-open first on PATH answers as the desktop would.
        const QString bin = m_platform->path(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString marker = m_platform->path(QStringLiteral("opened"));
        QVERIFY(
            writeScript(bin + QStringLiteral("/xdg-open"),
                        QStringLiteral("echo \"$1\" > '%1'\nexit %2\n").arg(marker).arg(xdgExit).toUtf8()));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + oldPath);
        ProcessLauncher real;
        Platform::setLauncher(&real);
        const QString target = m_platform->path(file);
        if (file != QLatin1String("missing.txt"))
            QVERIFY(writeAll(target, "text"));
        LaunchFile(target);
        if (file != QLatin1String("missing.txt"))
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 20000);
        if (!text.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(
                m_platform->prompter.asked.size() == 1 || m_platform->prompter.queued() == 1, 20000);
        m_platform->prompter.drain();
        qputenv("PATH", oldPath);
        Platform::setLauncher(&m_platform->launcher);
        QCOMPARE(m_platform->prompter.texts(),
                 text.isEmpty() ? QStringList()
                                : QStringList(text.contains(QLatin1String("%1")) ? text.arg(target) : text));
    }
};

QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
