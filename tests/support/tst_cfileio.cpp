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
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    QStringList logLines() const {
        return QString::fromUtf8(readAll(path(QStringLiteral("timer.log"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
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
        Log::shared().init(logFile, errorFile, tempFile, true, 1);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void readLoop_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three lines and the extra empty one")
            << QByteArray("a\r\nb\r\nc\r\n") << QStringList{"a", "b", "c", ""};
        QTest::newRow("empty file") << QByteArray() << QStringList{""};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b", ""};
        QTest::newRow("LF line ends") << QByteArray("a\nb\n") << QStringList{"a", "b", ""};
        QTest::newRow("empty lines kept") << QByteArray("x\r\n\r\ny\r\n") << QStringList{"x", "", "y", ""};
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

    void appendLineOpensAndClosesOnlyWhenClosed() {
        const QString name = path(QStringLiteral("new.txt"));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.Exists());
        QVERIFY(file.appendLine(QStringLiteral("first")));
        QVERIFY(!file.isOpen());
        QVERIFY(file.appendLine(QStringLiteral("second")));
        QCOMPARE(readAll(name), QByteArray("first\r\nsecond\r\n"));

        QVERIFY(file.openFile(QStringLiteral("output")));
        QVERIFY(file.appendLine(QStringLiteral("only")));
        QVERIFY(file.isOpen());
        QVERIFY(file.printLine(QString::fromUtf8("caf\xC3\xA9")));
        file.closeFile();
        QCOMPARE(readAll(name), QByteArray("only\r\ncaf\xC3\xA9\r\n"));
    }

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

    void invalidModeShowsItsBoxAndWritesFailWithTheirOwn() {
        const QString name = path(QStringLiteral("a.txt"));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.openFile(QStringLiteral("RANDOM")));
        QVERIFY(file.isOpen());
        QVERIFY(!file.printLine(QStringLiteral("x")));
        QVERIFY(!file.appendLine(QStringLiteral("y")));
        QVERIFY(m_platform->prompter.asked.isEmpty()); // queued, not shown inside the failing call
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(),
                 QStringList({QStringLiteral("Invalid method of opening file"),
                              QStringLiteral("An error occurred printing to file ") + name +
                                  QStringLiteral("\r\nErr = Bad file mode"),
                              QStringLiteral("An error occurred appending to file ") + name +
                                  QStringLiteral("\r\nErr = Bad file mode")}));
        QVERIFY(!QFileInfo::exists(name));
    }

    void openFailureIsLoggedUnlessIgnored() {
        const QString name = path(QStringLiteral("plain/under.txt"));
        QVERIFY(writeAll(path(QStringLiteral("plain")), "x"));
        cFileIO file;
        file.init(name);
        QVERIFY(!file.openFile(QStringLiteral("INPUT"), true));
        QVERIFY(!logLines().join(QLatin1Char('\n')).contains(QStringLiteral("cFileIO")));
        QVERIFY(!file.openFile(QStringLiteral("INPUT")));
        QVERIFY(!file.isOpen());
        QVERIFY(!file.moreData());
        const QStringList lines = logLines();
        // The separator, then the message: its line break is written as an escape, so the whole
        // message is one entry of the log.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].endsWith(QStringLiteral(", cFileIO - An error occurred opening the file ") + name +
                                  QStringLiteral("\\r\\nErr = Not a directory")));
    }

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
        QVERIFY(file.openFile(QStringLiteral("APPEND")));
        QVERIFY(file.dumpArray(list));
        QVERIFY(file.isOpen());
        file.closeFile();
        QCOMPARE(readAll(name), QByteArray("> one\r\n> two\r\nthree\r\n"));
    }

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

    void loadFileToStringAddsTheExtraSeparator() {
        QVERIFY(writeAll(path(QStringLiteral("t.txt")), "a\r\nb\r\n"));
        cFileIO file;
        file.init(path(QStringLiteral("t.txt")));
        QCOMPARE(file.LoadFileToString(QStringLiteral("|")), QStringLiteral("a|b||"));
        QVERIFY(file.isOpen());
        file.init(path(QStringLiteral("missing.txt")));
        QCOMPARE(file.LoadFileToString(QStringLiteral("|")), QString());
    }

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
        m_platform->prompter.answer(Prompter::Answer::Retry);
        m_platform->prompter.answer(Prompter::Answer::Ignore);
        QCOMPARE(file.getLine(), QString());
        QVERIFY(!file.moreData());
        QCOMPARE(m_platform->prompter.asked.size(), 2);
        const Prompter::Box box = m_platform->prompter.asked.first();
        QCOMPARE(box.title, QStringLiteral("Error reading from File"));
        QCOMPARE(box.buttons, Prompter::Buttons::AbortRetryIgnore);
        QVERIFY(box.text.startsWith(
            QStringLiteral("An error occurred reading from the file /proc/self/mem\r\nErr = ")));
        QVERIFY(box.text.endsWith(QStringLiteral("Click OK to resume")));
    }

    void readErrorAbortSavesThenEndsTheProgram() {
        // In a process of its own: Abort ends the process that reads.
        QProcess reader;
        reader.start(QStringLiteral(TESTHELPER_PATH), {QStringLiteral("readabort"), m_platform->folder()});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 1);
        const QByteArray saved = readAll(path(QStringLiteral("saved.txt")));
        QVERIFY2(saved.startsWith("saved after: An error occurred reading from the file /proc/self/mem"),
                 saved.constData());
        const QStringList log = QString::fromUtf8(readAll(path(QStringLiteral("testhelper.log"))))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().endsWith(
                     QStringLiteral(",READ ERROR - ABORT CHOSEN, ENDING THE PROGRAM: /proc/self/mem")),
                 qPrintable(log.first()));
    }

    void waitSucceedsWhenTheFileAppears() {
        const QString name = path(QStringLiteral("late.txt"));
        cFileIO file;
        file.init(name);
        m_platform->clock.onPause = [&] {
            if (m_platform->clock.pauses == 3)
                writeAll(name, "x");
        };
        QVERIFY(file.waitUntilFileCanBeOpened(5));
        QCOMPARE(m_platform->clock.pauses, 3);
        QVERIFY(logLines().last().endsWith(
            QStringLiteral(", SUCCESS - waitUntilFileCanOpened took  3 attempts for ") + name));
    }

    void waitGivesUpAfterItsTime_data() {
        QTest::addColumn<QString>("start");
        QTest::newRow("in the day") << "2026-12-12T10:00:00";
        QTest::newRow("across midnight") << "2026-12-12T23:59:58";
    }

    void waitGivesUpAfterItsTime() {
        QFETCH(QString, start);
        m_platform->clock.setNow(start);
        const QString name = path(QStringLiteral("never.txt"));
        cFileIO file;
        file.init(name);
        const qint64 begin = m_platform->clock.elapsedMs();
        QVERIFY(!file.waitUntilFileCanBeOpened(10));
        const qint64 waited = m_platform->clock.elapsedMs() - begin;
        QVERIFY2(waited >= 10000 && waited < 10500, qPrintable(QString::number(waited)));
        const int pauses = m_platform->clock.pauses;
        QVERIFY(logLines().last().endsWith(
            QStringLiteral(
                ", FAIL - waitUntilFileCanOpened Timed out waiting for file to be opened after  %1 attempts "
                "for file ")
                .arg(pauses) +
            name));
    }
};

QTEST_GUILESS_MAIN(TestFileIO)
#include "tst_cfileio.moc"
