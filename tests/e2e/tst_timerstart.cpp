// Runs the built programs in a fresh program folder, as a user would, and checks the files they set up.
#include "fakes.h"

#include "support/appinfo.h"
#include "support/ini.h"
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
        const QStringList shipped = {QStringLiteral("timer"),        QStringLiteral("quillon"),
                                     QStringLiteral("soft.wav"),     QStringLiteral("silence.wav"),
                                     QStringLiteral("STEAMBLO.WAV"), QStringLiteral("hit1.WAV"),
                                     QStringLiteral("beep.wav"),     QStringLiteral("help-timer.html"),
                                     QStringLiteral("WHATSNEW.TXT"), QStringLiteral("timer.svg")};
        for (const QString &name : shipped) {
            if (!QFile::copy(source.filePath(name), QDir(folder).filePath(name)))
                return false;
        }
        return QFileInfo(QDir(folder).filePath(QStringLiteral("timer"))).isExecutable();
    }

    // A counter of two seconds that records itself, counting down so it starts from now.
    static QByteArray twoSecondCounter() {
        return "Title=Two seconds\r\nStart=10:00:00\r\nStop=10:00:02\r\nCategory=work\r\nLogDiary=1\r\n"
               "Countdown=1\r\nTimerType=Counter\r\n";
    }

    // Starts timer in `folder` and waits until its log holds the start separator.
    static void startAndWait(QProcess &timer, const QString &folder, const QStringList &arguments = {},
                             const QString &home = QString()) {
        prepare(timer, home);
        timer.start(QDir(folder).filePath(QStringLiteral("timer")), arguments);
        QVERIFY(timer.waitForStarted(30000));
        const QString log = QDir(folder).filePath(QStringLiteral("timer.log"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains(QString(54, QLatin1Char('-')).toUtf8()), 30000);
    }

    static void prepare(QProcess &timer, const QString &home = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!home.isEmpty())
            env.insert(QStringLiteral("HOME"), home);
        // The single-instance socket of a program that is killed stays behind in the temporary
        // folder: one shared by the programs of this test, and removed with it.
        static const QTemporaryDir sockets;
        env.insert(QStringLiteral("TMPDIR"), sockets.path());
        timer.setProcessEnvironment(env);
        timer.setWorkingDirectory(QDir::tempPath());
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
        // The same folder seen from here gives the default text the program had to write. The files
        // come after the log's first line: wait for each.
        // The main window then records the layout it was given, the file's one change.
        const QByteArray screenVersion = "ScreenVersion=" + QByteArray(TIMER_VERSION_TEXT) + "\r\n";
        QTRY_VERIFY_WITH_TIMEOUT(readAll(platform.path(QStringLiteral("timer.ini"))).contains(screenVersion),
                                 30000);
        QByteArray written = readAll(platform.path(QStringLiteral("timer.ini")));
        QVERIFY(written.indexOf(screenVersion) < written.indexOf("\r\n[", written.indexOf("[general]")));
        QCOMPARE(written.replace(screenVersion, ""), DefaultIniText());
        QVERIFY(DefaultIniText().contains("[sound]\r\nwavefile=" + platform.path("STEAMBLO.WAV").toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(
            readAll(platform.path(QStringLiteral("cat.txt"))).startsWith("admin\r\nsales\r\n"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(readAll(platform.path(QStringLiteral("favorite.txt")))
                                     .startsWith("Coffee Break (personal) A\r\n"),
                                 30000);
        // No favourites folder yet: the two sample favourites are made.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(platform.path(QStringLiteral("MyTimers/15 Minute Coffee Break.tmr")))
                                     .endsWith("countDown=0\r\n"),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            readAll(platform.path(QStringLiteral("MyTimers/Time a Phone Call (Stopwatch).tmr")))
                .endsWith("countDown=0\r\n"),
            30000);
        const QByteArray log = readAll(platform.path(QStringLiteral("timer.log")));
        QVERIFY(log.endsWith(QString(54, QLatin1Char('-')).toUtf8() + "\r\n"));
        QVERIFY(!log.contains("Started Program"));
        stop(timer);
    }

    void commandLineCounterRunsAndRecords_data() {
        QTest::addColumn<bool>("datedLog");
        QTest::newRow("main log only") << false;
        QTest::newRow("with the dated second log") << true;
    }

    void commandLineCounterRunsAndRecords() {
        QFETCH(bool, datedLog);
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QVERIFY(QDir(platform.folder()).mkpath(QStringLiteral("MyTimers")));
        if (datedLog) {
            const QString ini = platform.path(QStringLiteral("timer.ini"));
            QVERIFY(writeAll(ini, DefaultIniText()));
            QVERIFY(WriteINI(QStringLiteral("logging"), QStringLiteral("dateFile"),
                             QStringLiteral("YY_MM_DD (Daily)"), ini));
        }
        // A two-second counter that records itself, counting down so it starts from now.
        QVERIFY(writeAll(platform.path(QStringLiteral("MyTimers/Two.TMR")), twoSecondCounter()));
        QProcess timer;
        startAndWait(timer, platform.folder(), {QStringLiteral("Two")});
        // The log's separator comes first; the start line follows a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(platform.path(QStringLiteral("timer.log")))
                                     .contains(",STARTING TIMER FROM COMMAND LINE = " +
                                               platform.path(QStringLiteral("MyTimers/Two.TMR")).toUtf8() +
                                               "\r\n"),
                                 30000);
        // Real time: the counter finishes about two seconds later and writes its records.
        const QString csv = platform.path(QStringLiteral("timerlog.csv"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(csv).contains(",Two seconds,"), 30000);
        QVERIFY(readAll(csv).startsWith("category,caption,date,start,end,duration,timer_type\r\n"));
        QVERIFY(readAll(csv).contains("work,Two seconds,"));
        const QStringList diaries =
            QDir(platform.folder()).entryList({QStringLiteral("D*.dat")}, QDir::Files);
        QCOMPARE(diaries.size(), 1);
        QVERIFY(readAll(platform.path(diaries[0])).contains("Two seconds"));
        // The first finish goes to the dated log too, although the main window does not exist yet.
        const QStringList dated =
            QDir(platform.folder()).entryList({QStringLiteral("timerlog??_??_??.CSV")}, QDir::Files);
        QCOMPARE(dated.size(), datedLog ? 1 : 0);
        if (datedLog)
            QVERIFY(readAll(platform.path(dated[0])).contains("\r\nwork,Two seconds,"));
        stop(timer);
    }

    void timerFileOutsideTheProgramFolder_data() {
        QTest::addColumn<QString>("argument"); // "{far}" is a folder outside the program folder
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("command line") << "{far}/far.tmr" << false;
        QTest::newRow("command line, in the home folder") << "~/far.tmr" << false;
        QTest::newRow("handed over to the running program") << "{far}/far.tmr" << true;
    }

    void timerFileOutsideTheProgramFolder() {
        QFETCH(QString, argument);
        QFETCH(bool, handedOver);
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QTemporaryDir far; // also the home folder of the programs
        QVERIFY(far.isValid());
        QVERIFY(writeAll(QDir(far.path()).filePath(QStringLiteral("far.tmr")), twoSecondCounter()));
        argument.replace(QStringLiteral("{far}"), far.path());
        QProcess timer;
        QProcess second;
        if (handedOver) {
            startAndWait(timer, platform.folder(), {}, far.path());
            prepare(second, far.path());
            second.start(platform.path(QStringLiteral("timer")), {argument});
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitCode(), 0);
        } else {
            startAndWait(timer, platform.folder(), {argument}, far.path());
            QTRY_VERIFY_WITH_TIMEOUT(
                readAll(platform.path(QStringLiteral("timer.log")))
                    .contains(",STARTING TIMER FROM COMMAND LINE = " +
                              QDir(far.path()).filePath(QStringLiteral("far.tmr")).toUtf8() + "\r\n"),
                30000);
        }
        // The file is started where it is: it finishes and records.
        QTRY_VERIFY_WITH_TIMEOUT(
            readAll(platform.path(QStringLiteral("timerlog.csv"))).contains(",Two seconds,"), 30000);
        QVERIFY(!readAll(platform.path(QStringLiteral("timer.log"))).contains("CANT LOAD TIMER"));
        stop(timer);
    }

    void commandLineNamingNoFileEndsTheProgram() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QProcess timer;
        prepare(timer);
        timer.start(platform.path(QStringLiteral("timer")), {QStringLiteral("Missing")});
        QVERIFY(timer.waitForFinished(30000));
        QCOMPARE(timer.exitCode(), 0);
        QVERIFY(readAll(platform.path(QStringLiteral("timer.log"))).contains("WARNING - CANT LOAD TIMER "));
    }

    void secondProgramHandsOverAndEnds() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QProcess first;
        startAndWait(first, platform.folder());
        QProcess second;
        prepare(second);
        second.start(platform.path(QStringLiteral("timer")), {QStringLiteral("Nothing")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        // The running program took the name and looked for it.
        QTRY_VERIFY_WITH_TIMEOUT(
            readAll(platform.path(QStringLiteral("timer.log")))
                .contains("WARNING - CANT LOAD TIMER " +
                          platform.path(QStringLiteral("MyTimers/Nothing.TMR")).toUtf8()),
            30000);
        stop(first);
    }

    void terminationSavesAsExitDoes() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QProcess timer;
        startAndWait(timer, platform.folder());
        const QString ini = platform.path(QStringLiteral("timer.ini"));
        // The main window has loaded once it has recorded its layout.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(ini).contains("ScreenVersion="), 30000);
        QVERIFY(!readAll(ini).contains("WindowState="));
        timer.terminate();
        QVERIFY(timer.waitForFinished(30000));
        QCOMPARE(timer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(timer.exitCode(), 0);
        const QByteArray written = readAll(ini);
        QVERIFY(written.contains("WindowState=0\r\n"));
        QVERIFY(written.contains("Width=" + QByteArray::number(283 * 15) + "\r\n"));
        QVERIFY(readAll(platform.path(QStringLiteral("timer.log")))
                    .contains("SESSION ENDING - SAVING AND CLOSING"));
    }

    void terminationKeepsTheRunningTimersForTheNextStart() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QVERIFY(QDir(platform.folder()).mkdir(QStringLiteral("MyTimers")));
        for (const char *name : {"Tea", "Coffee"})
            QVERIFY(writeAll(platform.path(QStringLiteral("MyTimers/%1.TMR").arg(QLatin1String(name))),
                             "Title=" + QByteArray(name) + "\r\nTimerType=Stopwatch\r\n"));
        const QString ini = platform.path(QStringLiteral("timer.ini"));
        QByteArray settings = DefaultIniText();
        QVERIFY(settings.contains("[general]\r\n"));
        QVERIFY(writeAll(ini, settings.replace("[general]\r\n", "[general]\r\nLoadPrevious=1\r\n")));
        const QString log = platform.path(QStringLiteral("timer.log"));
        const QStringList kept{QStringLiteral("Coffee.STARTUP.TMR"), QStringLiteral("Tea.STARTUP.TMR")};
        const QDir timers(platform.path(QStringLiteral("MyTimers")));

        // First run: two timers handed over, then the session ends.
        QProcess timer;
        startAndWait(timer, platform.folder());
        QTRY_VERIFY_WITH_TIMEOUT(readAll(ini).contains("ScreenVersion="), 30000);
        for (const QString &name : {QStringLiteral("Tea"), QStringLiteral("Coffee")}) {
            QProcess second;
            prepare(second);
            second.start(platform.path(QStringLiteral("timer")), {name});
            QVERIFY(second.waitForFinished(30000));
            QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("received '" + name.toUtf8() + "'"), 30000);
        }
        timer.terminate();
        QVERIFY(timer.waitForFinished(30000));
        QCOMPARE(timer.exitCode(), 0);
        QCOMPARE(timers.entryList({QStringLiteral("*.STARTUP.TMR")}, QDir::Files, QDir::Name), kept);
        QVERIFY(readAll(timers.filePath(kept[1])).startsWith("Title=Tea\r\n"));

        // Second run: they come back and their files go; ending again keeps them once more.
        QProcess again;
        QVERIFY(writeAll(log, QByteArray()));
        startAndWait(again, platform.folder());
        QTRY_VERIFY_WITH_TIMEOUT(timers.entryList({QStringLiteral("*.STARTUP.TMR")}, QDir::Files).isEmpty(),
                                 30000);
        again.terminate();
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(timers.entryList({QStringLiteral("*.STARTUP.TMR")}, QDir::Files, QDir::Name), kept);
        QVERIFY(!readAll(log).contains("CANT LOAD TIMER"));
    }

    void startMinimizedSendsTheWindowAway_data() {
        QTest::addColumn<bool>("secondProgram");
        QTest::newRow("left alone") << false;
        QTest::newRow("second timer without a name") << true;
    }

    void startMinimizedSendsTheWindowAway() {
        QFETCH(bool, secondProgram);
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        const QString ini = platform.path(QStringLiteral("timer.ini"));
        QByteArray settings = DefaultIniText();
        QVERIFY(settings.contains("startMinimized=0\r\n"));
        QVERIFY(writeAll(ini, settings.replace("startMinimized=0\r\n", "startMinimized=1\r\n")));
        QProcess timer;
        startAndWait(timer, platform.folder());
        QTRY_VERIFY_WITH_TIMEOUT(readAll(ini).contains("ScreenVersion="), 30000);
        if (secondProgram) {
            // It brings the running program's window back, and ends.
            QProcess second;
            prepare(second);
            second.start(platform.path(QStringLiteral("timer")), QStringList());
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitCode(), 0);
        }
        // Without a tray (offscreen) the window is minimised; the exit records the state it is in.
        timer.terminate();
        QVERIFY(timer.waitForFinished(30000));
        QVERIFY(readAll(ini).contains(secondProgram ? "WindowState=0\r\n" : "WindowState=1\r\n"));
    }

    void editorStartsBesideTimer() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        QVERIFY(QDir(platform.folder()).mkdir(QStringLiteral("MyTimers")));
        QProcess editor;
        prepare(editor);
        editor.start(platform.path(QStringLiteral("quillon")), QStringList());
        QVERIFY(editor.waitForStarted(30000));
        // The editor writes into timer's own log, and leaves the settings file to timer.
        const QString log = platform.path(QStringLiteral("timer.log"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains(QString(54, QLatin1Char('-')).toUtf8()), 30000);
        QCOMPARE(editor.state(), QProcess::Running);
        QVERIFY(!QFile::exists(platform.path(QStringLiteral("timer.ini"))));
        editor.kill();
        editor.waitForFinished(30000);
    }

    void laterStartKeepsTheSettings() {
        FakePlatform platform;
        QVERIFY(copyProgramFolder(platform.folder()));
        const QByteArray mine = "; mine\r\n[general]\r\nFlashTimers=0\r\n";
        QVERIFY(writeAll(platform.path(QStringLiteral("timer.ini")), mine));
        QVERIFY(writeAll(platform.path(QStringLiteral("timer.log")), "earlier line\r\n"));
        QProcess timer;
        startAndWait(timer, platform.folder());
        const QByteArray screenVersion = "ScreenVersion=" + QByteArray(TIMER_VERSION_TEXT) + "\r\n";
        QTRY_COMPARE_WITH_TIMEOUT(readAll(platform.path(QStringLiteral("timer.ini"))), mine + screenVersion,
                                  30000);
        QVERIFY(readAll(platform.path(QStringLiteral("timer.log"))).startsWith("earlier line\r\n"));
        stop(timer);
    }
};

QTEST_GUILESS_MAIN(TestTimerStart)
#include "tst_timerstart.moc"
