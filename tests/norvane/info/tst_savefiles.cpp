/*
 * Checks SaveListboxToFile, SaveStringToFile and ClearOwnFileName against real files in the folder
 * of a FakePlatform that is created anew for each test. Successful saves are checked by their
 * exact bytes, CRLF line ends and UTF-8 text, and by raising no prompt. Failing saves are checked
 * by the text of the single prompt and of the line in timer.log, which logTexts reads back without
 * its leading fields. Other rows put files, folders, symbolic links and FIFOs at the target name,
 * then check what is replaced or removed and that nothing behind a link changes.
 */
#include "fakes.h"

#include "norvane/info/savefiles.h"
#include "support/modlog.h"

#include "support/regularfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSaveFiles : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test gets a new FakePlatform.
    FakePlatform *m_platform = nullptr;
    // Resolves a name inside the platform's folder, which also holds timer.log.
    QString path(const QString &name) const { return m_platform->path(name); }
    // The texts of the log lines, without their date, time, program, user and computer.
    QStringList logTexts() const {
        QStringList texts;
        const QString log = QString::fromUtf8(readAll(path(QStringLiteral("timer.log"))));
        for (const QString &line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            texts << line.section(QLatin1Char(','), 5);
        return texts;
    }

private slots:
    void init() {
        m_platform = new FakePlatform;
        // The report tool's level in force.
        Log::setLevelInForce(0);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void savesEntries_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("first");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        // "b,sub" checks that a comma inside an entry is written unchanged.
        const QStringList abc{QStringLiteral("a"), QStringLiteral("b,sub"), QStringLiteral("c")};
        QTest::newRow("all") << abc << 0 << QByteArray("a\r\nb,sub\r\nc\r\n") << 3;
        QTest::newRow("from the second") << abc << 1 << QByteArray("b,sub\r\nc\r\n") << 2;
        // A negative first is treated as 0; a first at or past the list's size writes an empty
        // file and counts 0.
        QTest::newRow("negative first counts as 0") << abc << -4 << QByteArray("a\r\nb,sub\r\nc\r\n") << 3;
        QTest::newRow("first past the end: empty file") << abc << 3 << QByteArray() << 0;
        QTest::newRow("empty list: empty file") << QStringList{} << 0 << QByteArray() << 0;
        // Every entry, even an empty one, ends with CRLF.
        QTest::newRow("empty entries are lines too")
            << QStringList{QString(), QStringLiteral("x")} << 0 << QByteArray("\r\nx\r\n") << 2;
        QTest::newRow("non-ASCII as UTF-8") << QStringList{QStringLiteral("Grüße")} << 0
                                            << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                          "e\r\n")
                                            << 1;
    }
    void savesEntries() {
        QFETCH(QStringList, entries);
        QFETCH(int, first);
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        const QString file = path(QStringLiteral("list.txt"));
        // The old contents are replaced, not appended to.
        QVERIFY(writeAll(file, QByteArray("old line that is longer than the new ones\r\n")));
        int written = -1;
        // written receives the number of lines saved.
        QVERIFY(SaveListboxToFile(entries, file, &written, first));
        QCOMPARE(readAll(file), bytes);
        QCOMPARE(written, count);
        m_platform->prompter.drain();
        // A successful save asks the user nothing.
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void emptyPathLogsAtLevel3() {
        int written = -1;
        // Uses the default first; on failure, written is set to 0.
        QVERIFY(!SaveListboxToFile({QStringLiteral("a")}, QString(), &written));
        QCOMPARE(written, 0);
        QVERIFY(logTexts().isEmpty()); // level 3 is not written at level 0
        Log::setLevelInForce(3);
        QVERIFY(!SaveListboxToFile({QStringLiteral("a")}, QString(), &written, 0));
        // At level 3 the same failure is logged, still without a prompt.
        QCOMPARE(logTexts(),
                 QStringList{QStringLiteral("Cant save listbox because a filename wasnt specified")});
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
        // No file was created for the empty name: the folder holds only the log.
        QCOMPARE(QDir(m_platform->folder()).entryList(QDir::Files), QStringList{QStringLiteral("timer.log")});
    }

    void listFailure_data() {
        QTest::addColumn<QString>("target");
        // Each target makes the save fail in a different way.
        QTest::newRow("a folder where the file should be") << QStringLiteral("taken");
        QTest::newRow("a path under a regular file") << QStringLiteral("plain/list.txt");
        QTest::newRow("a missing folder") << QStringLiteral("missing/list.txt");
    }
    void listFailure() {
        QFETCH(QString, target);
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("taken")));
        QVERIFY(writeAll(path(QStringLiteral("plain")), QByteArray("x")));
        const QString file = path(target);
        int written = -1;
        QVERIFY(!SaveListboxToFile({QStringLiteral("a"), QStringLiteral("b")}, file, &written));
        QCOMPARE(written, 0);
        m_platform->prompter.drain();
        // Each failure raises exactly one prompt.
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const QString box = m_platform->prompter.asked.first().text;
        // "<number> = <description>", the number a QFileDevice::FileError.
        const QRegularExpression shape(
            QStringLiteral("^An Error occurred in SaveListboxToFile: (\\d+) = (.+) while saving '") +
            QRegularExpression::escape(file) + QStringLiteral("'$"));
        const QRegularExpressionMatch m = shape.match(box);
        QVERIFY2(m.hasMatch(), qPrintable(box));
        const int number = m.captured(1).toInt();
        // The number lies above NoError and no higher than CopyError.
        QVERIFY(number > int(QFileDevice::NoError) && number <= int(QFileDevice::CopyError));
        // The log line carries the same number and description as the prompt.
        QCOMPARE(logTexts(), QStringList{QStringLiteral("ErrorSaveListboxToFile: ") + m.captured(1) +
                                         QStringLiteral(" = ") + m.captured(2)});
        // The failure leaves the folder and the plain file as they were.
        QVERIFY(QFileInfo(path(QStringLiteral("taken"))).isDir());
        QCOMPARE(readAll(path(QStringLiteral("plain"))), QByteArray("x"));
    }

    void folderInTheWayText() {
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("taken")));
        const QString file = path(QStringLiteral("taken"));
        // A folder at the target gives this exact wording in both prompt and log; written may be
        // null.
        QVERIFY(!SaveListboxToFile({QStringLiteral("a")}, file, nullptr));
        m_platform->prompter.drain();
        QCOMPARE(
            m_platform->prompter.texts(),
            QStringList{QStringLiteral("An Error occurred in SaveListboxToFile: 2 = Filename refers to a "
                                       "directory while saving '") +
                        file + QLatin1Char('\'')});
        QCOMPARE(logTexts(),
                 QStringList{QStringLiteral("ErrorSaveListboxToFile: 2 = Filename refers to a directory")});
    }

    void savesString() {
        const QString file = path(QStringLiteral("text.htm"));
        QVERIFY(writeAll(file, QByteArray("an older and longer text\r\n\r\n")));
        // Each save replaces the old, longer contents and ends the text with CRLF, even when the
        // text is empty.
        QVERIFY(SaveStringToFile(file, QStringLiteral("<p>one</p>\r\n<p>two</p>")));
        QCOMPARE(readAll(file), QByteArray("<p>one</p>\r\n<p>two</p>\r\n"));
        QVERIFY(SaveStringToFile(file, QString()));
        QCOMPARE(readAll(file), QByteArray("\r\n"));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void stringFailure_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("a folder where the file should be") << QStringLiteral("taken");
        QTest::newRow("a path under a regular file") << QStringLiteral("plain/text.txt");
    }
    void stringFailure() {
        QFETCH(QString, target);
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("taken")));
        QVERIFY(writeAll(path(QStringLiteral("plain")), QByteArray("x")));
        const QString file = path(target);
        QVERIFY(!SaveStringToFile(file, QStringLiteral("text")));
        m_platform->prompter.drain();
        // A failed string save gives the same fixed text, naming the path, in both prompt and log.
        QCOMPARE(m_platform->prompter.texts(), QStringList{QStringLiteral("Cant Save the file ") + file});
        QCOMPARE(logTexts(), QStringList{QStringLiteral("Cant Save the file ") + file});
        QCOMPARE(readAll(path(QStringLiteral("plain"))), QByteArray("x"));
    }

    // What others may have put where the tool writes its own files: the name is replaced, and what a
    // link led to keeps its contents and its time (a link to nothing stays nothing).
    void ownFileReplacesWhatIsInItsPlace_data() {
        QTest::addColumn<QString>("inPlace");
        QTest::newRow("nothing") << QStringLiteral("nothing");
        QTest::newRow("a file") << QStringLiteral("file");
        QTest::newRow("a link to a file elsewhere") << QStringLiteral("link to file");
        QTest::newRow("a link to nothing") << QStringLiteral("dangling link");
        QTest::newRow("a link to a folder") << QStringLiteral("link to folder");
        QTest::newRow("a FIFO") << QStringLiteral("FIFO");
    }
    void ownFileReplacesWhatIsInItsPlace() {
        QFETCH(QString, inPlace);
        const QDir base(m_platform->folder());
        QVERIFY(base.mkpath(QStringLiteral("own")));
        QVERIFY(base.mkpath(QStringLiteral("elsewhere/folder")));
        const QString target = path(QStringLiteral("elsewhere/target.txt"));
        QVERIFY(writeAll(target, "TARGET-TEXT\r\n"));
        // A known modification time on the link's target shows any write made through a link.
        const QDateTime then(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(then, QFileDevice::FileModificationTime));
        }
        const QString file = path(QStringLiteral("own/_tmpApps.txt"));
        const QByteArray name = QFile::encodeName(file);
        // Stays -1 unless a FIFO is placed.
        int reader = -1;
        if (inPlace == QLatin1String("file"))
            QVERIFY(writeAll(file, "OLD\r\n"));
        else if (inPlace == QLatin1String("link to file"))
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), name.constData()), 0);
        else if (inPlace == QLatin1String("dangling link"))
            QCOMPARE(::symlink("../elsewhere/new.txt", name.constData()), 0);
        else if (inPlace == QLatin1String("link to folder"))
            QCOMPARE(::symlink("../elsewhere/folder", name.constData()), 0);
        else if (inPlace == QLatin1String("FIFO")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            // With a reader, writing into the FIFO would not wait: it would show here.
            reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0);
        }

        int written = -1;
        QVERIFY(SaveListboxToFile({QStringLiteral("/usr/bin/a")}, file, &written));
        QCOMPARE(written, 1);
        // After the save, the name holds a regular file, whatever was there before.
        QCOMPARE(RegularFile::kindAt(file), QStringLiteral("file"));
        QCOMPARE(readAll(file), QByteArray("/usr/bin/a\r\n"));
        QCOMPARE(readAll(target), QByteArray("TARGET-TEXT\r\n"));
        QCOMPARE(QFileInfo(target).lastModified(), then);
        // Neither the dangling link's target nor the linked folder gains a file.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("elsewhere/new.txt"))));
        QVERIFY(QDir(path(QStringLiteral("elsewhere/folder"))).isEmpty());
        if (reader >= 0) {
            char byte = 0;
            // A byte read here would mean the save wrote into the FIFO instead of replacing it; 0
            // or -1 means nothing arrived.
            const ssize_t got = ::read(reader, &byte, 1);
            ::close(reader);
            QVERIFY2(got <= 0, "written into the FIFO");
        }
        // Nothing is left beside it.
        QCOMPARE(QDir(path(QStringLiteral("own")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("_tmpApps.txt")});

        // A second save onto the now regular file also succeeds.
        QVERIFY(SaveStringToFile(file, QStringLiteral("again")));
        QCOMPARE(readAll(file), QByteArray("again\r\n"));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void clearOwnFileName_data() {
        QTest::addColumn<QString>("inPlace");
        QTest::addColumn<bool>("removed");
        // Only links, dangling ones included, and FIFOs are removed; a file, a folder or an empty
        // name stays, and the call returns true in every row.
        QTest::newRow("a file stays") << QStringLiteral("file") << false;
        QTest::newRow("a folder stays") << QStringLiteral("folder") << false;
        QTest::newRow("nothing") << QStringLiteral("nothing") << false;
        QTest::newRow("a link goes") << QStringLiteral("link") << true;
        QTest::newRow("a link to nothing goes") << QStringLiteral("dangling link") << true;
        QTest::newRow("a FIFO goes") << QStringLiteral("FIFO") << true;
    }
    void clearOwnFileName() {
        QFETCH(QString, inPlace);
        QFETCH(bool, removed);
        const QString target = path(QStringLiteral("target.log"));
        QVERIFY(writeAll(target, "KEPT"));
        const QString own = path(QStringLiteral("norvane.log"));
        const QByteArray name = QFile::encodeName(own);
        if (inPlace == QLatin1String("file"))
            QVERIFY(writeAll(own, "LOG"));
        else if (inPlace == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(own));
        else if (inPlace == QLatin1String("link"))
            QCOMPARE(::symlink("target.log", name.constData()), 0);
        else if (inPlace == QLatin1String("dangling link"))
            QCOMPARE(::symlink("nowhere.log", name.constData()), 0);
        else if (inPlace == QLatin1String("FIFO"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // The kind before the call is what must remain when nothing is removed.
        const QString before = RegularFile::kindAt(own);

        QVERIFY(ClearOwnFileName(own));
        QCOMPARE(RegularFile::kindAt(own), removed ? QStringLiteral("missing") : before);
        // Removing a link leaves its target's contents as they were.
        QCOMPARE(readAll(target), QByteArray("KEPT"));
        if (inPlace == QLatin1String("file"))
            QCOMPARE(readAll(own), QByteArray("LOG"));
    }
};

QTEST_MAIN(TestSaveFiles)
#include "tst_savefiles.moc"
