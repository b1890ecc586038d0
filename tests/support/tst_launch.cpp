/*
 * Drives LaunchFile through a FakePlatform whose launcher records each launch and whose prompter
 * collects message boxes, then checks the recorded launches, the box texts and the lines appended
 * to timer.log. Each test function and data row gets a fresh FakePlatform from init(), and boxes
 * raised while LaunchFile runs wait in the prompter until a test calls drain(). Some tests swap in
 * a real ProcessLauncher through Platform::setLauncher and must put the recording launcher back
 * before they finish. Tests that change HOME, PATH or the current folder restore them before their
 * checks, because a failed QCOMPARE returns from the function at once.
 */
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
    // Created in init() and deleted in cleanup(), so no launches, boxes or log lines carry over
    // between test functions or data rows.
    FakePlatform *m_platform = nullptr;
    // Reads the whole log in the platform folder; checks use endsWith or contains, so earlier
    // lines of the same run do not matter.
    QString logText() const {
        return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
    }
    // Prepends a shell line and gives the owner read, write and execute only; returns false if
    // either the write or the permission change fails, which callers turn into a QVERIFY failure.
    static bool writeScript(const QString &path, const QByteArray &body) {
        if (!writeAll(path, "#!/bin/sh\n" + body))
            return false;
        return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        // Level 3 is put in force so the ShellExecute lines that the checks look for are written
        // to timer.log.
        Log::setLevelInForce(3);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Each row pairs a launcher result code with the box text it must produce: the message, CR LF,
    // then the path exactly as passed in.
    void failureTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << "File not found\r\n/x/doc.txt";
        QTest::newRow("3") << 3 << "Path not found\r\n/x/doc.txt";
        QTest::newRow("5") << 5 << "Access denied\r\n/x/doc.txt";
        QTest::newRow("8") << 8 << "Out of memory\r\n/x/doc.txt";
        QTest::newRow("11") << 11 << "Invalid EXE file or error in EXE image\r\n/x/doc.txt";
        QTest::newRow("26") << 26 << "A sharing violation occurred\r\n/x/doc.txt";
        QTest::newRow("27") << 27 << "Incomplete or invalid file association\r\n/x/doc.txt";
        QTest::newRow("28") << 28 << "DDE Time out\r\n/x/doc.txt";
        QTest::newRow("29") << 29 << "DDE transaction failed\r\n/x/doc.txt";
        QTest::newRow("30") << 30 << "DDE busy\r\n/x/doc.txt";
        QTest::newRow("31") << 31 << "No association for file extension\r\n/x/doc.txt";
        QTest::newRow("32") << 32 << "DLL not found\r\n/x/doc.txt";
        // A code outside the table, 1 here, falls back to the generic text.
        QTest::newRow("other") << 1 << "Unknown error\r\n/x/doc.txt";
    }

    void failureTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        // The recording launcher reports this code as the immediate result of the launch.
        m_platform->launcher.result = code;
        LaunchFile(QStringLiteral("/x/doc.txt"));
        QVERIFY(m_platform->prompter.asked.isEmpty()); // never inside the launching code
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(), QStringList(text));
        // With no origin given, the failure line quotes the path and has no timer part.
        QVERIFY(logText().endsWith(QStringLiteral(",Failed to ShellExecute '/x/doc.txt'\r\n")));
    }

    // Covers executables, scripts without the execute bit, documents, a web address and an empty
    // path in one run; six calls must give exactly five launches.
    void programsAndDocuments() {
        const QString script = m_platform->path(QStringLiteral("run me.sh"));
        QVERIFY(writeScript(script, "exit 0\n"));
        const QString plainScript = m_platform->path(QStringLiteral("plain.sh"));
        QVERIFY(writeAll(plainScript, "exit 0\n"));
        // The argument text holds spaces, a semicolon and quotes, and must arrive as one argument
        // exactly as written, with no shell splitting or expansion; the true flag asks for a
        // minimised window.
        LaunchFile(script, true, QStringLiteral("two words; rm -rf \"$HOME\""));
        LaunchFile(script);
        LaunchFile(plainScript, false, QStringLiteral("p"));
        LaunchFile(m_platform->path(QStringLiteral("notes.txt")));
        LaunchFile(QStringLiteral("https://www.example.com/kestrix/"));
        // An empty path launches nothing and, as the last checks show, raises no box.
        LaunchFile(QString());

        const QList<FakeLauncher::Launch> &l = m_platform->launcher.launches;
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[0].kind, FakeLauncher::Launch::Program);
        QCOMPARE(l[0].target, script);
        QCOMPARE(l[0].arguments, QStringList(QStringLiteral("two words; rm -rf \"$HOME\"")));
        // With no working folder given, the program starts in the user's home folder.
        QCOMPARE(l[0].workingFolder, QDir::homePath());
        QVERIFY(l[0].minimised);
        QCOMPARE(l[1].arguments, QStringList());
        // With no origin given, a script lacking the execute bit is run by /bin/sh with the script
        // path first and the caller's argument after it.
        QCOMPARE(l[2].target, QStringLiteral("/bin/sh"));
        QCOMPARE(l[2].arguments, QStringList({plainScript, QStringLiteral("p")}));
        QCOMPARE(l[3].kind, FakeLauncher::Launch::Document);
        QCOMPARE(l[3].target, m_platform->path(QStringLiteral("notes.txt")));
        QCOMPARE(l[4].kind, FakeLauncher::Launch::Document);
        // Success is logged with the path as passed in.
        QVERIFY(logText().contains(QStringLiteral(",Successfully ShellExecute '") + script +
                                   QStringLiteral("'\r\n")));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Each row gives a command as a user might type it and where it must be found; the test makes
    // home and bin under the platform folder, sets HOME to home and puts bin at the front of PATH.
    void commandResolvedOnce_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");       // FakeLauncher::Launch::Kind
        QTest::addColumn<QString>("target"); // "%h" the home folder, "%b" the folder on the search path

        const int program = FakeLauncher::Launch::Program;
        const int document = FakeLauncher::Launch::Document;
        QTest::newRow("bare name on the search path") << "kestrix-edit" << program << "%b/kestrix-edit";
        QTest::newRow("bare name in the home folder first") << "kestrix-both" << program << "%h/kestrix-both";
        QTest::newRow("bare name of a document in the home folder")
            << "notes.txt" << document << "%h/notes.txt";
        // A bare name with no match anywhere is still handed on, as a document in the home folder.
        QTest::newRow("bare name found nowhere") << "kestrix-nothing" << document << "%h/kestrix-nothing";
        QTest::newRow("relative path in the home folder") << "tools/run.sh" << program << "%h/tools/run.sh";
        // The dot and dot-dot parts are folded away, so the target is the plain home path.
        QTest::newRow("relative path of a document") << "./docs/../notes.txt" << document << "%h/notes.txt";
        // Mail and web addresses pass through unchanged as documents.
        QTest::newRow("mail address") << "mailto:support@example.com?subject=Timer" << document
                                      << "mailto:support@example.com?subject=Timer";
        QTest::newRow("web address") << "https://www.example.com/kestrix/" << document
                                     << "https://www.example.com/kestrix/";
    }

    void commandResolvedOnce() {
        QFETCH(QString, command);
        QFETCH(int, kind);
        QFETCH(QString, target);
        const QString home = m_platform->path(QStringLiteral("home"));
        const QString bin = m_platform->path(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/tools")));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/docs")));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(writeScript(bin + QStringLiteral("/kestrix-edit"), "exit 0\n"));
        QVERIFY(writeScript(bin + QStringLiteral("/kestrix-both"), "exit 0\n"));
        QVERIFY(writeScript(home + QStringLiteral("/kestrix-both"), "exit 0\n"));
        QVERIFY(writeScript(home + QStringLiteral("/tools/run.sh"), "exit 0\n"));
        QVERIFY(writeAll(home + QStringLiteral("/notes.txt"), "tea"));
        // The old values are kept so the environment can be put back before any check runs.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
        // The test's own folder is not the home folder: nothing may be looked up there.
        const QString cwd = QDir::currentPath();
        // Running from bin makes a lookup in the current folder visible: kestrix-both would then
        // resolve to bin instead of home, and tools/run.sh would not be found at all.
        QVERIFY(QDir::setCurrent(bin));
        LaunchFile(command, false, QStringLiteral("p"));
        // Restored before the checks, since a failing QCOMPARE would otherwise leave the folder
        // and variables changed for the tests after it.
        QDir::setCurrent(cwd);
        qputenv("HOME", oldHome);
        qputenv("PATH", oldPath);

        QCOMPARE(m_platform->launcher.launches.size(), 1);
        const FakeLauncher::Launch launch = m_platform->launcher.launches.first();
        QCOMPARE(int(launch.kind), kind);
        // The placeholders in the row are swapped for the real folders before comparing.
        QCOMPARE(launch.target,
                 QString(target).replace(QLatin1String("%h"), home).replace(QLatin1String("%b"), bin));
        // Programs and documents alike start in the home folder set above.
        QCOMPARE(launch.workingFolder, home);
        if (kind == FakeLauncher::Launch::Program)
            QCOMPARE(launch.arguments, QStringList(QStringLiteral("p")));
        // The log names the command as typed, not the resolved target.
        QVERIFY(logText().endsWith(QStringLiteral(",Successfully ShellExecute '") + command +
                                   QStringLiteral("'\r\n")));
    }

    // With the real ProcessLauncher, a bare name that exists nowhere ends in a File not found box
    // showing the name as typed.
    void bareNameFoundNowhereIsNotFound() {
        const QString home = m_platform->path(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        ProcessLauncher real;
        Platform::setLauncher(&real);
        LaunchFile(QStringLiteral("kestrix-no-such-program"));
        // The recording launcher goes back before draining, leaving the platform as init() made
        // it.
        Platform::setLauncher(&m_platform->launcher);
        qputenv("HOME", oldHome);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(),
                 QStringList(QStringLiteral("File not found\r\nkestrix-no-such-program")));
    }

    // The launch itself succeeds; the failure arrives afterwards through the launcher's
    // failedLater signal with the path and code 31, and must still give a box and a failure log
    // line.
    void lateFailureGetsItsBox() {
        LaunchFile(QStringLiteral("/x/report.odt"));
        Q_EMIT m_platform->launcher.failedLater(QStringLiteral("/x/report.odt"), 31);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(),
                 QStringList(QStringLiteral("No association for file extension\r\n/x/report.odt")));
        QVERIFY(logText().endsWith(QStringLiteral(",Failed to ShellExecute '/x/report.odt'\r\n")));
    }

    // A timer that runs a program names itself in the failure's box and log line, also when the
    // desktop's handler fails a moment later; the same failure repeated while its box waits is one
    // box that says how often it came.
    void failureNamesTheTimer() {
        // Three identical failures of one path and timer happen before any of their boxes is
        // drained.
        m_platform->launcher.result = Launcher::PathNotFound;
        LaunchOrigin origin;
        origin.timer = QStringLiteral("R&D sync");
        for (int i = 0; i < 3; ++i)
            LaunchFile(QStringLiteral("/x/doc.txt"), false, QString(), origin);
        // The timer name is added to the failure line in quotes.
        QVERIFY(logText().endsWith(
            QStringLiteral(",Failed to ShellExecute '/x/doc.txt' for timer 'R&D sync'\r\n")));
        // This launch succeeds, so only the failedLater signal below fails it, and its box must
        // still name the timer.
        m_platform->launcher.result = Launcher::Ok;
        LaunchFile(QStringLiteral("/x/late.odt"), false, QString(), origin);
        Q_EMIT m_platform->launcher.failedLater(QStringLiteral("/x/late.odt"), 31);
        m_platform->prompter.drain();
        // The repeats fold into one box with the count after a blank line, and the ampersand in
        // the timer name appears literally.
        QCOMPARE(
            m_platform->prompter.texts(),
            QStringList(
                {QStringLiteral("Path not found\r\n/x/doc.txt\r\n\r\nTimer: R&D sync\r\n\r\n(3 times)"),
                 QStringLiteral("No association for file extension\r\n/x/late.odt\r\n\r\nTimer: R&D sync")}));
    }

    // A script without its execute bit goes through the shell only for the user's own timers.
    void scriptsThroughTheShell_data() {
        QTest::addColumn<bool>("shellForScripts");
        QTest::newRow("own timer") << true;
        QTest::newRow("from elsewhere") << false;
    }
    void scriptsThroughTheShell() {
        QFETCH(bool, shellForScripts);
        const QString plainScript = m_platform->path(QStringLiteral("plain.sh"));
        QVERIFY(writeAll(plainScript, "exit 0\n"));
        LaunchOrigin origin;
        origin.timer = QStringLiteral("Tea");
        origin.shellForScripts = shellForScripts;
        LaunchFile(plainScript, false, QString(), origin);
        m_platform->prompter.drain();
        if (shellForScripts) {
            // The shell gets only the script path when no arguments are given.
            QCOMPARE(m_platform->launcher.launches.size(), 1);
            QCOMPARE(m_platform->launcher.launches[0].target, QStringLiteral("/bin/sh"));
            QCOMPARE(m_platform->launcher.launches[0].arguments, QStringList(plainScript));
            QVERIFY(m_platform->prompter.asked.isEmpty());
        } else {
            // For timers from elsewhere nothing is launched; an Access denied box naming the timer
            // is raised instead.
            QVERIFY(m_platform->launcher.launches.isEmpty());
            QCOMPARE(m_platform->prompter.texts(),
                     QStringList(QStringLiteral("Access denied\r\n") + plainScript +
                                 QStringLiteral("\r\n\r\nTimer: Tea")));
        }
    }

    // Rows give the file to open, the exit status the xdg-open script returns, and the expected
    // box text with %1 for the full path; an empty text means no box.
    void realLauncherOnTheDesktop_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("xdgExit");
        QTest::addColumn<QString>("text");
        // The missing file gives File not found although the script would exit 0, so that box does
        // not come from the xdg-open status.
        QTest::newRow("missing file") << "missing.txt" << 0 << "File not found\r\n%1";
        // Exit status 3 from xdg-open is reported as no association.
        QTest::newRow("no handler") << "notes.xyz" << 3 << "No association for file extension\r\n%1";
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
        // The script writes its first argument to the marker file and exits with the row's status,
        // so the test can see that it ran.
        QVERIFY(
            writeScript(bin + QStringLiteral("/xdg-open"),
                        QStringLiteral("echo \"$1\" > '%1'\nexit %2\n").arg(marker).arg(xdgExit).toUtf8()));
        const QByteArray oldPath = qgetenv("PATH");
        // Prepending bin makes this script the first xdg-open on PATH.
        qputenv("PATH", bin.toUtf8() + ':' + oldPath);
        ProcessLauncher real;
        Platform::setLauncher(&real);
        const QString target = m_platform->path(file);
        if (file != QLatin1String("missing.txt"))
            QVERIFY(writeAll(target, "text"));
        LaunchFile(target);
        // The real launcher may finish after LaunchFile returns, so the marker is awaited for up
        // to 20 seconds; it is not awaited for the missing file.
        if (file != QLatin1String("missing.txt"))
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 20000);
        // The box may already be shown or still queued, depending on when the late failure
        // arrived; drain() below shows it either way.
        if (!text.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(
                m_platform->prompter.asked.size() == 1 || m_platform->prompter.queued() == 1, 20000);
        m_platform->prompter.drain();
        qputenv("PATH", oldPath);
        Platform::setLauncher(&m_platform->launcher);
        // Compared only after the launcher and PATH are restored, so a mismatch leaves nothing
        // changed.
        QCOMPARE(m_platform->prompter.texts(),
                 text.isEmpty() ? QStringList()
                                : QStringList(text.contains(QLatin1String("%1")) ? text.arg(target) : text));
    }
};

// No widgets are built here, so a core application is enough.
QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
