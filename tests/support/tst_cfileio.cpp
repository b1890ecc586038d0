/*
 * Qt Test checks of cFileIO, a line-based file reader and writer, and of ReadFileLines. The checks
 * run in a FakePlatform folder whose prompter queues message boxes until drained. init gives each
 * test function a new platform and points the shared Log at timer.log in that folder; cleanup
 * deletes the platform. Each test writes bytes with writeAll and works the file through init,
 * openFile, getLine/moreData, printLine/appendLine and closeFile. It then compares the bytes on
 * disk, the log lines or the queued boxes. Read errors come from /proc/self/mem, and the abort
 * case runs in a helper process because abort ends the process.
 */
#include "fakes.h"

#include "support/cfileio.h"
#include "support/clog.h"
#include "support/clsarray.h"
#include "support/modlog.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestFileIO : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test function has its own folder, log and
    // empty prompter queue.
    FakePlatform *m_platform = nullptr;
    // Dereferences m_platform, so it works only between init and cleanup.
    QString path(const QString &name) const { return m_platform->path(name); }
    // Splits on CRLF and drops empty pieces, so the final line end adds no element and the count
    // is the number of log entries.
    QStringList logLines() const {
        return QString::fromUtf8(readAll(path(QStringLiteral("timer.log"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The usual read loop: open for input, take lines while moreData is true, then close. The
    // table rows below show that moreData stays true for one read past the last line, so the list
    // always ends with an empty string.
    static QStringList readLoop(cFileIO &file) {
        QStringList lines;
        file.openFile(QStringLiteral("INPUT"));
        while (file.moreData())
            lines << file.getLine();
        file.closeFile();
        return lines;
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        QString logFile = path(QStringLiteral("timer.log"));
        QString errorFile;
        QString tempFile;
        // Run before every test so that logLines sees only the entries made by the current test.
        Log::shared().init(logFile, errorFile, tempFile, true, 1);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void readLoop_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        // "a\r\nb\r\nc\r\n" gives a, b and c, then the extra read past the end gives "".
        QTest::newRow("three lines and the extra empty one")
            << QByteArray("a\r\nb\r\nc\r\n") << QStringList{"a", "b", "c", ""};
        // Even an empty file gives one read, so the result is {""} and not an empty list.
        QTest::newRow("empty file") << QByteArray() << QStringList{""};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b", ""};
        QTest::newRow("LF line ends") << QByteArray("a\nb\n") << QStringList{"a", "b", ""};
        QTest::newRow("empty lines kept") << QByteArray("x\r\n\r\ny\r\n") << QStringList{"x", "", "y", ""};
        // The second line holds a single Latin-1 byte that is not valid UTF-8. It is expected to
        // read as the same text as the UTF-8 first line.
        QTest::newRow("UTF-8 and Latin-1 lines")
            << QByteArray("caf\xC3\xA9\r\ncaf\xE9\r\n")
            << QStringList{QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"), ""};
    }

    void readLoop() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QVERIFY(writeAll(path(QStringLiteral("list.txt")), content));
        cFileIO file;
        file.init(path(QStringLiteral("list.txt")));
        QCOMPARE(readLoop(file), lines);
    }

    // On a closed file, appendLine opens the file, writes one CRLF-ended line and closes it again.
    // On a file already opened with openFile, appendLine writes and leaves the file open.
    void appendLineOpensAndClosesOnlyWhenClosed() {
        const QString name = path(QStringLiteral("new.txt"));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.Exists());
        QVERIFY(file.appendLine(QStringLiteral("first")));
        QVERIFY(!file.isOpen());
        QVERIFY(file.appendLine(QStringLiteral("second")));
        QCOMPARE(readAll(name), QByteArray("first\r\nsecond\r\n"));

        // Output mode starts the file empty, which is why "first" and "second" are gone from the
        // final bytes.
        QVERIFY(file.openFile(QStringLiteral("output")));
        QVERIFY(file.appendLine(QStringLiteral("only")));
        QVERIFY(file.isOpen());
        // printLine writes the text as UTF-8, so é becomes the two bytes C3 A9.
        QVERIFY(file.printLine(QString::fromUtf8("caf\xC3\xA9")));
        file.closeFile();
        QCOMPARE(readAll(name), QByteArray("only\r\ncaf\xC3\xA9\r\n"));
    }

    // Mode names match without regard to case. Append keeps the old line ahead of the new one.
    void modeNamesIgnoreCase() {
        const QString name = path(QStringLiteral("a.txt"));
        QVERIFY(writeAll(name, "old\r\n"));
        cFileIO file;
        file.init(name);
        QVERIFY(file.openFile(QStringLiteral("Append")));
        QVERIFY(file.printLine(QStringLiteral("new")));
        file.closeFile();
        QCOMPARE(readAll(name), QByteArray("old\r\nnew\r\n"));
        QVERIFY(file.openFile(QStringLiteral("input")));
        QCOMPARE(file.getLine(), QStringLiteral("old"));
    }

    // An unknown mode fails openFile yet leaves isOpen true. Later writes then fail with "Bad file
    // mode" and nothing is created on disk.
    void invalidModeShowsItsBoxAndWritesFailWithTheirOwn() {
        const QString name = path(QStringLiteral("a.txt"));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.openFile(QStringLiteral("RANDOM")));
        QVERIFY(file.isOpen());
        QVERIFY(!file.printLine(QStringLiteral("x")));
        QVERIFY(!file.appendLine(QStringLiteral("y")));
        QVERIFY(m_platform->prompter.asked.isEmpty()); // queued, not shown inside the failing call
        // Drain shows the queued boxes in order: the open first, then the print, then the append.
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(),
                 QStringList({QStringLiteral("Invalid method of opening file"),
                              QStringLiteral("An error occurred printing to file ") + name +
                                  QStringLiteral("\r\nErr = Bad file mode"),
                              QStringLiteral("An error occurred appending to file ") + name +
                                  QStringLiteral("\r\nErr = Bad file mode")}));
        QVERIFY(!QFileInfo::exists(name));
    }

    // The parent of the path is a regular file, so the open fails with "Not a directory". Passing
    // true as the second argument keeps the failure out of the log.
    void openFailureIsLoggedUnlessIgnored() {
        const QString name = path(QStringLiteral("plain/under.txt"));
        // Makes "plain" a file so that "plain/under.txt" can never be opened.
        QVERIFY(writeAll(path(QStringLiteral("plain")), "x"));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.openFile(QStringLiteral("INPUT"), true));
        QVERIFY(!logLines().join(QLatin1Char('\n')).contains(QStringLiteral("cFileIO")));
        // Without the flag, the same failure is logged. The file stays closed and moreData reports
        // nothing to read.
        QVERIFY(!file.openFile(QStringLiteral("INPUT")));
        QVERIFY(!file.isOpen());
        QVERIFY(!file.moreData());
        const QStringList lines = logLines();
        // The separator, then the message: its line break is written as an escape, so the whole
        // message is one entry of the log.
        QCOMPARE(lines.size(), 2);
        // The CRLF inside the message is logged as the literal text \r\n, so the whole message
        // stays on one CRLF-split log line.
        QVERIFY(lines[1].endsWith(QStringLiteral(", cFileIO - An error occurred opening the file ") + name +
                                  QStringLiteral("\\r\\nErr = Not a directory")));
    }

    // A folder used as the file name makes appendLine fail with "Is a directory". The true
    // argument suppresses the box, so only the second call's box is queued.
    void appendFailureShowsItsBox() {
        const QString name = path(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(name));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.appendLine(QStringLiteral("x"), true));
        QVERIFY(!file.appendLine(QStringLiteral("x")));
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(),
                 QStringList(QStringLiteral("An error occurred appending to file ") + name +
                             QStringLiteral("\r\nErr = Is a directory")));
    }

    // dumpArray writes each element as a line with the given prefix and skips elements that are
    // empty or only blanks. On a closed file it opens and closes the file itself; on an open file
    // it leaves the file open.
    void dumpArraySkipsBlankElements() {
        const QString name = path(QStringLiteral("dump.txt"));
        cFileIO file;
        file.init(name);
        QVERIFY(
            file.dumpArray({QStringLiteral("one"), QStringLiteral("  "), QString(), QStringLiteral("two")},
                           false, QStringLiteral("> ")));
        QVERIFY(!file.isOpen());
        clsArray list;
        list.init(0);
        list.Add(QStringLiteral("three"), 1);
        list.Add(QStringLiteral(" "), 1);
        // Append mode keeps the two prefixed lines from the first dump ahead of "three".
        QVERIFY(file.openFile(QStringLiteral("APPEND")));
        QVERIFY(file.dumpArray(list));
        QVERIFY(file.isOpen());
        file.closeFile();
        QCOMPARE(readAll(name), QByteArray("> one\r\n> two\r\nthree\r\n"));
    }

    // Clear deletes the file and ignores one that is already missing, without any box.
    void clearIgnoresAMissingFile() {
        cFileIO file;
        file.init(path(QStringLiteral("gone.txt")));
        file.Clear();
        QVERIFY(writeAll(path(QStringLiteral("here.txt")), "x"));
        file.init(path(QStringLiteral("here.txt")));
        file.Clear();
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("here.txt"))));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Each read, including the extra empty one past the end, is followed by the separator. So
    // "a\r\nb\r\n" with "|" gives a|, b| and then |, which makes "a|b||". The file is left open
    // afterwards.
    void loadFileToStringAddsTheExtraSeparator() {
        QVERIFY(writeAll(path(QStringLiteral("t.txt")), "a\r\nb\r\n"));
        cFileIO file;
        file.init(path(QStringLiteral("t.txt")));
        QCOMPARE(file.LoadFileToString(QStringLiteral("|")), QStringLiteral("a|b||"));
        QVERIFY(file.isOpen());
        // Loading a missing file gives an empty string.
        file.init(path(QStringLiteral("missing.txt")));
        QCOMPARE(file.LoadFileToString(QStringLiteral("|")), QString());
    }

    // Counts the entries in /proc/self/fd. Repeated loads on one object must reuse a single
    // descriptor. Destroying the object must release it: after the second loop the count is back
    // where it started.
    void noDescriptorLeaks() {
        QVERIFY(writeAll(path(QStringLiteral("t.txt")), "a\r\nb\r\n"));
        const auto openDescriptors = [] {
            return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size();
        };
        const qsizetype before = openDescriptors();
        {
            cFileIO reused;
            reused.init(path(QStringLiteral("t.txt")));
            for (int i = 0; i < 2000; ++i)
                QCOMPARE(reused.LoadFileToString(QStringLiteral("\n")), QStringLiteral("a\nb\n\n"));
            QCOMPARE(openDescriptors(), before + 1); // the last one is left open by design
        }
        for (int i = 0; i < 2000; ++i) {
            cFileIO once;
            once.init(path(QStringLiteral("t.txt")));
            once.LoadFileToString(QStringLiteral("\n"));
        }
        QCOMPARE(openDescriptors(), before);
    }

    void readErrorAsksAbortRetryIgnore() {
        // Reading the start of one's own memory map fails with an I/O error.
        cFileIO file;
        file.init(QStringLiteral("/proc/self/mem"));
        QVERIFY(file.openFile(QStringLiteral("INPUT")));
        int retries = 0;
        int ignores = 0;
        // Sets what runs after a Retry answer and after an Ignore answer. Neither runs until the
        // queued box is answered.
        file.onReadError([&] { ++retries; }, [&] { ++ignores; });
        QCOMPARE(file.getLine(), QString());
        // The read ends at once; the question waits for the event loop, outside the reader.
        QVERIFY(!file.moreData());
        // readFailed stays set until the next openFile, as the end of this test checks.
        QVERIFY(file.readFailed());
        QVERIFY(m_platform->prompter.asked.isEmpty());
        QCOMPARE(m_platform->prompter.queued(), 1);

        // answer sets the reply for the next box shown, and drain shows that box. Retry therefore
        // calls the first callback once and never the second.
        m_platform->prompter.answer(Prompter::Answer::Retry);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box box = m_platform->prompter.asked.first();
        QCOMPARE(box.title, QStringLiteral("Error reading from File"));
        QCOMPARE(box.buttons, Prompter::Buttons::AbortRetryIgnore);
        QVERIFY(box.text.startsWith(
            QStringLiteral("An error occurred reading from the file /proc/self/mem\r\nErr = ")));
        QVERIFY(box.text.endsWith(QStringLiteral("Click OK to resume")));
        QCOMPARE(retries, 1);
        QCOMPARE(ignores, 0);

        // A new open starts clean.
        QVERIFY(file.openFile(QStringLiteral("INPUT")));
        QVERIFY(!file.readFailed());
    }

    // The lines of a file whose read fails reach their user after the answer: Retry reads again
    // (and asks again while it fails), Ignore gives what was read before the error.
    void readFileLinesHandsLinesOnAfterTheAnswer_data() {
        QTest::addColumn<QList<Prompter::Answer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("handedOn");
        QTest::newRow("ignore") << QList<Prompter::Answer>{Prompter::Answer::Ignore} << 1 << 1;
        QTest::newRow("retry, retry, ignore")
            << QList<Prompter::Answer>{Prompter::Answer::Retry, Prompter::Answer::Retry,
                                       Prompter::Answer::Ignore}
            << 3 << 1;
    }

    // When the read fails, ReadFileLines returns no value and gives the lines to the callback only
    // after the box is answered. Each Retry reads again and asks again while the read keeps
    // failing. So Retry, Retry, Ignore makes three questions and one hand-off.
    void readFileLinesHandsLinesOnAfterTheAnswer() {
        QFETCH(QList<Prompter::Answer>, answers);
        QFETCH(int, questions);
        QFETCH(int, handedOn);
        int users = 0;
        const std::optional<FileLines> read =
            ReadFileLines(QStringLiteral("/proc/self/mem"), -1, [&](const FileLines &lines) {
                ++users;
                QVERIFY(lines.opened);
                QVERIFY(lines.lines.isEmpty());
            });
        QVERIFY(!read.has_value());
        QCOMPARE(users, 0);
        for (const Prompter::Answer answer : answers)
            m_platform->prompter.answer(answer);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), questions);
        QCOMPARE(users, handedOn);
    }

    // A readable file's lines come back at once and the callback is never used. CRLF and LF ends
    // both split lines. A limit of 2 stops early with more set. A missing file gives a value with
    // opened false, not an empty optional, and shows no box.
    void readFileLinesOfAReadableFile() {
        const QString name = path(QStringLiteral("three.txt"));
        writeAll(name, "one\r\ntwo\nthree\n");
        const auto unused = [](const FileLines &) { QFAIL("no read error, no later use"); };
        const std::optional<FileLines> all = ReadFileLines(name, -1, unused);
        QVERIFY(all && all->opened && !all->more);
        QCOMPARE(all->lines, QStringList({"one", "two", "three"}));
        const std::optional<FileLines> two = ReadFileLines(name, 2, unused);
        QVERIFY(two && two->more);
        QCOMPARE(two->lines, QStringList({"one", "two"}));
        const std::optional<FileLines> missing = ReadFileLines(path(QStringLiteral("none.txt")), -1, unused);
        QVERIFY(missing && !missing->opened && missing->lines.isEmpty());
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void readErrorAbortSavesThenEndsTheProgram() {
        // In a process of its own: Abort ends the process that reads.
        QProcess reader;
        // Runs the helper in "readabort" mode on the same folder, so its saved file and log land
        // where this test reads them.
        reader.start(QStringLiteral(TESTHELPER_PATH), {QStringLiteral("readabort"), m_platform->folder()});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        // Exit code 1 with a normal exit shows that the program ended itself after the Abort
        // answer and did not crash.
        QCOMPARE(reader.exitCode(), 1);
        const QByteArray saved = readAll(path(QStringLiteral("saved.txt")));
        QVERIFY2(saved.startsWith("saved after: An error occurred reading from the file /proc/self/mem"),
                 saved.constData());
        const QStringList log = QString::fromUtf8(readAll(path(QStringLiteral("testhelper.log"))))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The helper's log holds only the abort entry.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().endsWith(
                     QStringLiteral(",READ ERROR - ABORT CHOSEN, ENDING THE PROGRAM: /proc/self/mem")),
                 qPrintable(log.first()));
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFileIO)
#include "tst_cfileio.moc"
