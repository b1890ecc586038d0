/*
 * Checks the shared cLog object and the module-level WriteLog against files in a FakePlatform
 * folder whose clock is fixed, so every line can be compared byte for byte. openLog() starts the
 * shared log on timer.log at level 1, which writes a separator of 54 dashes; tests then log
 * through Log::shared().log and WriteLog and read the files back split on CR LF. Write failures
 * are forced by putting a folder where the log file would be, and entries() lists the folder
 * before and after a CanAppendToFile probe to prove the probe leaves nothing behind.
 */
#include "fakes.h"

#include "support/appinfo.h"
#include "support/clog.h"
#include "support/modlog.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TestLog : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    // Splits a file on CR LF and drops empty pieces, so the final line end adds no empty entry.
    QStringList lines(const QString &name) const {
        return QString::fromUtf8(readAll(path(name))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The temp path is passed empty; runSilent true skips the start line, leaving only the
    // separator, and level 1 is put in force.
    void openLog(bool runSilent = true) {
        QString logFile = path(QStringLiteral("timer.log"));
        QString errorFile = path(QStringLiteral("timer_err.log"));
        QString tempFile;
        Log::shared().init(logFile, errorFile, tempFile, runSilent, 1);
    }
    const QString dashes = QString(54, QLatin1Char('-'));

    // Every entry under the program folder: its path, its kind and where a link points.
    QStringList entries() const {
        // Sorted so two listings compare equal whatever order the folder is read in; a link is
        // reported with its target rather than as what it points to.
        QStringList found;
        QDirIterator it(m_platform->folder(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString kind = info.isSymLink() ? QStringLiteral("link to ") + info.symLinkTarget()
                                 : info.isDir()   ? QStringLiteral("folder")
                                                  : QStringLiteral("file");
            found.append(info.filePath() + QStringLiteral(": ") + kind);
        }
        found.sort();
        return found;
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        // A fixed time makes the date and time fields predictable in every expected line.
        m_platform->clock.setNow(QStringLiteral("2026-03-04T07:08:09"));
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void bothLineFormats() {
        openLog();
        Log::shared().log(QStringLiteral("from the class"), 1);
        WriteLog(QStringLiteral("from the module"), 0);
        // The class format separates date, time, host, user and text by comma and space; the
        // module format writes the date as yyyyMMdd and puts the program name before user and
        // host, with bare commas.
        QCOMPARE(lines(QStringLiteral("timer.log")),
                 QStringList({QStringLiteral("2026-03-04, 07:08:09, testbox, tester, ") + dashes,
                              QStringLiteral("2026-03-04, 07:08:09, testbox, tester, from the class"),
                              QStringLiteral("20260304,07:08:09,timer,tester,testbox,from the module")}));
        // Exactly three line ends: each entry, the separator included, ends with one CR LF and
        // adds no other.
        QCOMPARE(readAll(path(QStringLiteral("timer.log"))).count("\r\n"), 3);
    }

    // Whatever a text holds, its entry stays one line of the log, and an escape in the log can be
    // told from the same characters typed in the text.
    void controlCharactersAreEscaped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QStringLiteral("Tea is ready, 5 min") << QByteArray("Tea is ready, 5 min");
        // Printable characters beyond ASCII are written as UTF-8, not escaped.
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("Caf\u00e9 \u2615 \u00e4") << QByteArray("Caf\xc3\xa9 \xe2\x98\x95 \xc3\xa4");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QByteArray("a\\rb");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QByteArray("a\\nb");
        // Left unescaped, the CR LF would start a second line that looks like a real entry.
        QTest::newRow("CR LF forging an entry")
            << QStringLiteral("x\r\n2026-12-14, 10:00:00, testbox, tester, FORGED")
            << QByteArray("x\\r\\n2026-12-14, 10:00:00, testbox, tester, FORGED");
        QTest::newRow("TAB") << QStringLiteral("a\tb") << QByteArray("a\\tb");
        // The length is given so the NUL stays inside the string.
        QTest::newRow("NUL") << QString::fromUtf8("a\0b", 3) << QByteArray("a\\x00b");
        QTest::newRow("escape and other C0")
            << QString::fromUtf8("\x1b[2J\x01\x1f\x0b\x0c", 8) << QByteArray("\\x1B[2J\\x01\\x1F\\x0B\\x0C");
        QTest::newRow("DEL") << QStringLiteral("a\x7f") << QByteArray("a\\x7F");
        QTest::newRow("C1 controls") << QStringLiteral("a\u0085b\u009f") << QByteArray("a\\x85b\\x9F");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029c") << QByteArray("a\\u2028b\\u2029c");
        QTest::newRow("backslash") << QStringLiteral("C:\\temp\\new") << QByteArray("C:\\\\temp\\\\new");
        // A typed backslash and n become a doubled backslash and n, so they differ from an escaped
        // line feed.
        QTest::newRow("typed escape") << QStringLiteral("a\\nb") << QByteArray("a\\\\nb");
        QTest::newRow("backslash before a line break") << QStringLiteral("a\\\nb") << QByteArray("a\\\\\\nb");
    }

    void controlCharactersAreEscaped() {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        openLog();
        Log::shared().log(text, 1);
        WriteLog(text, 0);
        // Both formats escape the same text the same way.
        QCOMPARE(readAll(path(QStringLiteral("timer.log"))),
                 "2026-03-04, 07:08:09, testbox, tester, " + dashes.toUtf8() + "\r\n" +
                     "2026-03-04, 07:08:09, testbox, tester, " + written + "\r\n" +
                     "20260304,07:08:09,timer,tester,testbox," + written + "\r\n");
    }

    // Reuses the same rows so the fallback line is held to the same escaping.
    void controlCharactersAreEscapedInTheFallback_data() { controlCharactersAreEscaped_data(); }

    void controlCharactersAreEscapedInTheFallback() {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        // A folder at the log path makes appending fail, which sends WriteLog to error.log.
        QVERIFY(QDir().mkpath(path(QStringLiteral("timer.log"))));
        WriteLog(text, 0);
        const QByteArray fallback = readAll(path(QStringLiteral("error.log")));
        QVERIFY(fallback.startsWith("LOGGING ERROR "));
        QVERIFY2(fallback.endsWith(" - text = " + written + "\r\n"), fallback.constData());
        // Thanks to the escaping, the fallback entry stays one line.
        QCOMPARE(fallback.count("\r\n"), 1);
    }

    void startLineOnlyWhenNotSilent() {
        // Not silent, init writes a Started Program line before the separator.
        openLog(false);
        QCOMPARE(lines(QStringLiteral("timer.log")),
                 QStringList({QStringLiteral("2026-03-04, 07:08:09, testbox, tester, Started Program"),
                              QStringLiteral("2026-03-04, 07:08:09, testbox, tester, ") + dashes}));
    }

    void levelFilter_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        // With level 1 in force, levels 0 and 1 are written and higher levels dropped; 3 lines are
        // the separator plus both entries, 1 is the separator alone.
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("3") << 3 << false;
    }

    void levelFilter() {
        QFETCH(int, level);
        QFETCH(bool, written);
        openLog();
        Log::shared().log(QStringLiteral("class"), level);
        WriteLog(QStringLiteral("module"), level);
        QCOMPARE(lines(QStringLiteral("timer.log")).size(), written ? 3 : 1);
    }

    void initFillsInDefaultPaths() {
        AppInfo::setProgramName(QStringLiteral("norvane"));
        QString logFile;
        QString errorFile;
        QString tempFile;
        cLog log;
        // Empty paths are filled in by init, named after the program and placed in the program
        // folder, and the level passed in becomes the level in force.
        log.init(logFile, errorFile, tempFile, true, 0);
        QCOMPARE(logFile, path(QStringLiteral("norvane.log")));
        QCOMPARE(errorFile, path(QStringLiteral("error.log")));
        QCOMPARE(tempFile, path(QStringLiteral("temp.log")));
        QCOMPARE(log.logFile(), logFile);
        QCOMPARE(Log::levelInForce(), 0);
        // A silent start writes only the separator.
        QCOMPARE(lines(QStringLiteral("norvane.log")).size(), 1);
    }

    void writeLogFallsBackToErrorLog() {
        QVERIFY(QDir().mkpath(path(QStringLiteral("timer.log"))));
        // The lost line goes to error.log as one LOGGING ERROR line carrying the time and the
        // text, and no box is raised.
        WriteLog(QStringLiteral("lost line"), 0);
        const QStringList fallback = lines(QStringLiteral("error.log"));
        QCOMPARE(fallback.size(), 1);
        QVERIFY(fallback[0].startsWith(QStringLiteral("LOGGING ERROR ")));
        QVERIFY(fallback[0].endsWith(QStringLiteral(" - text = lost line")));
        QVERIFY(fallback[0].contains(QStringLiteral("07:08:09")));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // A log whose folder nothing can be written in (a path under a regular file here) puts up no box
    // of its own: the program says once that nothing can be saved.
    void logInAnUnwritableFolderIsNotABoxOfItsOwn() {
        QVERIFY(writeAll(path(QStringLiteral("file")), "x"));
        QString logFile = path(QStringLiteral("file/timer.log"));
        QString errorFile = path(QStringLiteral("file/error.log"));
        QString tempFile;
        // Both the log and the error log lie under a regular file, so no write can succeed.
        Log::shared().init(logFile, errorFile, tempFile, true, 1);
        for (int i = 0; i < 3; ++i)
            Log::shared().log(QStringLiteral("line %1").arg(i), 0);
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Once the log is open, a folder put where the file was makes every append fail.
    void unwritableLogShowsOneBoxUntilAWriteSucceeds() {
        openLog();
        const QString logFile = path(QStringLiteral("timer.log"));
        QVERIFY(QFile::remove(logFile));
        QVERIFY(QDir().mkpath(logFile));
        for (int i = 0; i < 5; ++i)
            Log::shared().log(QStringLiteral("line %1").arg(i), 0);
        m_platform->prompter.drain();
        // Five failures give one box, with the system's error text after Err =.
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked[0].text, QStringLiteral("An error occurred appending to file ") +
                                                         logFile +
                                                         QStringLiteral("\r\nErr = Is a directory"));

        // Removing the folder lets the next write succeed, recreating the log with just that line.
        QVERIFY(QDir().rmdir(logFile));
        Log::shared().log(QStringLiteral("written"), 0);
        QCOMPARE(lines(QStringLiteral("timer.log")).size(), 1);
        QVERIFY(QFile::remove(logFile));
        QVERIFY(QDir().mkpath(logFile));
        Log::shared().log(QStringLiteral("lost again"), 0);
        Log::shared().log(QStringLiteral("and again"), 0);
        m_platform->prompter.drain();
        // The success re-armed the warning, so the next run of failures adds exactly one more box.
        QCOMPARE(m_platform->prompter.asked.size(), 2);
    }

    // Rows name the running program, the log made large, its size, and whether start must move it
    // to .old.log; the limit is 1 MiB and only a larger file moves.
    void largeLogIsMovedAsideAtStart_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("log"); // the log that is large, without ".log"
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rotated");
        QTest::newRow("exactly 1 MiB stays") << "timer"
                                             << "timer" << qint64(1024 * 1024) << false;
        QTest::newRow("over 1 MiB moves") << "timer"
                                          << "timer" << qint64(1024 * 1024 + 1) << true;
        // quillon's WriteLog lines go to a log of its own name, beside the shared timer.log.
        QTest::newRow("quillon.log over 1 MiB moves") << "quillon"
                                                      << "quillon" << qint64(1024 * 1024 + 1) << true;
        QTest::newRow("quillon.log of exactly 1 MiB stays") << "quillon"
                                                            << "quillon" << qint64(1024 * 1024) << false;
        // openLog opens timer.log whatever the program name, so this row checks that it is moved
        // aside when quillon starts too.
        QTest::newRow("shared timer.log moves when quillon starts")
            << "quillon"
            << "timer" << qint64(1024 * 1024 + 1) << true;
    }

    void largeLogIsMovedAsideAtStart() {
        QFETCH(QString, program);
        QFETCH(QString, log);
        QFETCH(qint64, size);
        QFETCH(bool, rotated);
        AppInfo::setProgramName(program);
        const QString current = log + QStringLiteral(".log");
        const QString old = log + QStringLiteral(".old.log");
        // An .old.log already exists, so a move must replace it.
        const QByteArray big(size, 'x');
        QVERIFY(writeAll(path(current), big));
        QVERIFY(writeAll(path(old), "older"));
        openLog();
        if (rotated) {
            // The moved file keeps the large content byte for byte.
            QCOMPARE(readAll(path(old)), big);
            QVERIFY(readAll(path(current)).size() < 1000); // at most the start of this run
        } else {
            QCOMPARE(readAll(path(old)), QByteArray("older"));
            // A file at the limit is kept and the new run appends to it.
            QVERIFY(readAll(path(current)).startsWith(big));
        }
    }

    // Rows name the layout built before the probe and whether appending must be possible.
    void canAppendToFile_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("expected");
        QTest::newRow("missing file") << "missing" << true;
        QTest::newRow("existing file") << "existing" << true;
        // A lock file named .~lock.<name># beside the file makes it unappendable.
        QTest::newRow("office lock file beside it") << "lockfile" << false;
        QTest::newRow("under a regular file") << "under-file" << false;
        QTest::newRow("a folder") << "folder" << false;
        // A link whose target is missing still counts as appendable while the target's folder
        // exists.
        QTest::newRow("dangling link into another folder") << "dangling" << true;
        QTest::newRow("chain of relative links, dangling") << "chain" << true;
        QTest::newRow("link to an existing file") << "link" << true;
        QTest::newRow("link into a missing folder") << "nowhere" << false;
    }

    void canAppendToFile() {
        QFETCH(QString, setup);
        QFETCH(bool, expected);
        QString csv = path(QStringLiteral("timerlog.csv"));
        if (setup == QLatin1String("existing") || setup == QLatin1String("lockfile"))
            QVERIFY(writeAll(csv, "head\r\n"));
        if (setup == QLatin1String("lockfile"))
            QVERIFY(writeAll(path(QStringLiteral(".~lock.timerlog.csv#")), "someone,host"));
        if (setup == QLatin1String("under-file")) {
            QVERIFY(writeAll(path(QStringLiteral("plain")), "x"));
            csv = path(QStringLiteral("plain/timerlog.csv"));
        }
        if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(csv));
        // Links in the program folder, their targets apart from them in a folder of their own.
        QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
        if (setup == QLatin1String("dangling"))
            QVERIFY(QFile::link(path(QStringLiteral("elsewhere/real.csv")), csv));
        // Relative links resolve from their own folder: the first points to elsewhere/hop.csv,
        // which points to real.csv inside elsewhere, which does not exist.
        if (setup == QLatin1String("chain")) {
            QVERIFY(QFile::link(QStringLiteral("elsewhere/hop.csv"), csv));
            QVERIFY(QFile::link(QStringLiteral("real.csv"), path(QStringLiteral("elsewhere/hop.csv"))));
        }
        if (setup == QLatin1String("link")) {
            QVERIFY(writeAll(path(QStringLiteral("elsewhere/real.csv")), "head\r\n"));
            QVERIFY(QFile::link(path(QStringLiteral("elsewhere/real.csv")), csv));
        }
        if (setup == QLatin1String("nowhere"))
            QVERIFY(QFile::link(path(QStringLiteral("gone/real.csv")), csv));
        // The listing and content are taken before the probe to prove it creates, removes and
        // changes nothing.
        const QStringList entriesBefore = entries();
        const QByteArray before = readAll(csv);
        QCOMPARE(CanAppendToFile(csv), expected);
        QCOMPARE(entries(), entriesBefore); // leaves no trace
        QCOMPARE(readAll(csv), before);
    }

    // TESTHELPER_PATH names a helper run with lock and the file; the test waits for its locked
    // line before probing.
    void canAppendToFileLockedByAnotherProcess() {
        const QString csv = path(QStringLiteral("timerlog.csv"));
        QVERIFY(writeAll(csv, "head\r\n"));
        QProcess holder;
        holder.start(QStringLiteral(TESTHELPER_PATH), {QStringLiteral("lock"), csv});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));
        QVERIFY(!CanAppendToFile(csv));
        // Closing the helper's input lets it finish; after a clean exit the file must be
        // appendable again.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(CanAppendToFile(csv));
    }

    // Checks the version texts against each other and against their formats.
    void version() {
        QVERIFY(!AppInfo::versionNumber().startsWith(QStringLiteral("1.4")));
        QCOMPARE(GetVersionText(), Log::shared().getAppVersionString());
        // The display text is v, major.minor, three spaces, then the build number in parentheses.
        QVERIFY(QRegularExpression(QStringLiteral("^v\\d+\\.\\d+   \\(build \\d+\\)$"))
                    .match(GetVersionText())
                    .hasMatch());
        // The number form has three dotted parts.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(Log::shared().getAppVersionNum())
                    .hasMatch());
        QVERIFY(GetVersionText().startsWith(
            QStringLiteral("v%1.%2 ").arg(AppInfo::versionMajor()).arg(AppInfo::versionMinor())));
    }
};

// Logging builds no widgets, so this test runs with a core application.
QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
