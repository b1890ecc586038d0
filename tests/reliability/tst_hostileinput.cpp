// Files people edit by hand or other programs leave behind: each reader with the inputs that broke
// it, and the input limits (sizes, long lines, NUL bytes, invalid UTF-8, CR-only line ends). Big
// inputs are made here at run time, never stored.
#include "fakes.h"

#include "support/ini.h"
#include "timer/alarms/alarmlist.h"
#include "timer/engine/clstimer.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

namespace {

const QChar kSep = kDiarySeparator;

// How much more memory a big file may take than before. AddressSanitizer keeps freed memory in
// quarantine for a while, which counts too; the old reader took gigabytes either way.
// Time bounds are generous for a debug build; a sanitizer build runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kMemoryBoundKb = 512 * 1024;
constexpr qint64 kSlowdown = 8;
#else
constexpr qint64 kMemoryBoundKb = 80 * 1024;
constexpr qint64 kSlowdown = 1;
#endif

// The process's peak resident memory in kB since the last reset.
qint64 peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// `head`, then `fill` repeated to about `bytes`, then `tail`, written in pieces so the test itself
// stays small.
bool writeBig(const QString &path, const QByteArray &head, const QByteArray &fill, qint64 bytes,
              const QByteArray &tail = QByteArray()) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(head);
    const QByteArray chunk = fill.repeated(qMax<qsizetype>(1, (1 << 20) / fill.size()));
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk);
    file.write(tail);
    return file.error() == QFileDevice::NoError;
}

QString diaryLine(const QString &id, const QString &time, const QString &caption) {
    QStringList f{id,   QStringLiteral("20261231"), QStringLiteral("Work"),
                  time, QStringLiteral("5"),        QStringLiteral("Timer")};
    for (int i = 0; i < 8; ++i)
        f << QString();
    f << caption;
    return f.join(kSep) + kSep;
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    QString log() const { return QString::fromUtf8(readAll(path(QStringLiteral("timer.log")))); }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        m_platform->clock.setNow(QStringLiteral("2026-12-31T23:59:58"));
        ResetDiaryForTest();
    }
    void cleanup() {
        ResetDiaryForTest();
        delete m_platform;
        m_platform = nullptr;
    }

    // ---- Settings file ----

    void settingsFile_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("section"); // as a caller names it
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("logged");
        // Found by the fuzzer: the writer cut the name at its NUL, the reader looked for all of it.
        QTest::newRow("section name holding a NUL")
            << "small" << QString::fromUtf8("s\0x", 3) << "new" << true << "";
        // Every line used to become an object of its own: 100 MB of short lines took gigabytes.
        QTest::newRow("100 MB of short lines")
            << "short lines"
            << "s"
            << "v" << false << "Settings file is larger than 16 MB, only its beginning is read: ";
        QTest::newRow("100 MB in one line")
            << "one line"
            << "s"
            << "v" << false << "Settings file is larger than 16 MB, not written: ";
        QTest::newRow("15 MB of blank lines, the key after them") << "blank lines"
                                                                  << "s"
                                                                  << "new" << true << "";
    }
    void settingsFile() {
        QFETCH(QString, input);
        QFETCH(QString, section);
        QFETCH(QString, expected);
        QFETCH(bool, writable);
        QFETCH(QString, logged);
        const QString ini = path(QStringLiteral("timer.ini"));
        if (input == "small")
            QVERIFY(writeAll(ini, "[s]\r\nk=old\r\n"));
        else if (input == "short lines")
            QVERIFY(writeBig(ini, "[s]\r\nk=v\r\n", "x=1\r\n", 100 << 20));
        else if (input == "one line")
            QVERIFY(writeBig(ini, "[s]\r\nk=v\r\n", QByteArray(1024, 'x'), 100 << 20));
        else
            QVERIFY(writeBig(ini, "[s]\r\n", "\r\n", 15 << 20));
        const qint64 size = QFileInfo(ini).size();

        resetPeak();
        const qint64 before = peakKb();
        QElapsedTimer took;
        took.start();
        const bool written = WriteINI(section, QStringLiteral("k"), QStringLiteral("new"), ini);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(ReadINI(ini, section, QStringLiteral("k")), expected);
        QCOMPARE(written, writable);
        if (!writable)
            QCOMPARE(QFileInfo(ini).size(), size);
        // Bounded: the limit's worth of memory, no more than the file read at once.
        QVERIFY2(peakKb() - before < kMemoryBoundKb, qPrintable(QString::number(peakKb() - before)));
        QVERIFY2(took.elapsed() < 20000 * kSlowdown, qPrintable(QString::number(took.elapsed())));
        if (logged.isEmpty())
            QVERIFY(!log().contains("Settings file is larger"));
        else
            QCOMPARE(log().count(logged + ini), 1); // once, not at every read
    }

    // ---- Timer files ----

    void timerFile_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fill");
        QTest::addColumn<qint64>("fillBytes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        const QByteArray kind = "TimerType=Counter\r\n";
        QTest::newRow("10 MB of lines")
            << QByteArray("Title=Tea\r\n") << QByteArray("Unknown=1\r\n") << qint64(10 << 20) << "Tea"
            << "Counter";
        QTest::newRow("1 MB title") << QByteArray("Title=") << QByteArray("t") << qint64(1 << 20)
                                    << QString(1 << 20, QLatin1Char('t')) << "Counter";
        QTest::newRow("NUL bytes") << QByteArray("Title=T\0a\r\nRunning=\0\r\n", 22) << QByteArray()
                                   << qint64(0) << QString::fromUtf8("T\0a", 3) << "Counter";
        QTest::newRow("invalid UTF-8 read as Latin-1")
            << QByteArray("Title=Caf\xE9\xFF\r\n") << QByteArray() << qint64(0)
            << QStringLiteral("Caf\u00E9\u00FF") << "Counter";
        // CR alone is no line end of a timer file: the title runs on to the next LF.
        QTest::newRow("CR-only line ends") << QByteArray("Title=Tea\rStart=10:00:00\r") << QByteArray()
                                           << qint64(0) << "Tea\rStart=10:00:00\rTimerType=Counter"
                                           << "";
    }
    void timerFile() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fill);
        QFETCH(qint64, fillBytes);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        const QString file = path(QStringLiteral("Big.TMR"));
        if (fill.isEmpty())
            QVERIFY(writeAll(file, head + "TimerType=Counter\r\n"));
        else
            QVERIFY(writeBig(file, head, fill, fillBytes, "\r\nTimerType=Counter\r\n"));
        QElapsedTimer took;
        took.start();
        clsTimer timer;
        timer.ReadFields(file);
        QCOMPARE(timer.caption, caption);
        QCOMPARE(timer.TimerType, kind);
        QVERIFY2(took.elapsed() < 20000 * kSlowdown, qPrintable(QString::number(took.elapsed())));
    }

    // ---- Daily alarm list ----

    void alarmList_data() {
        QTest::addColumn<QByteArray>("fill");
        QTest::addColumn<qint64>("fillBytes");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("logged");
        // Every active line opens a window: 10 MB of alarms opened hundreds of thousands.
        QTest::newRow("10 MB of active alarms")
            << QByteArray("1, 23:59:59,x\r\n") << qint64(10 << 20) << kMaxAlarmLines << true;
        QTest::newRow("exactly the limit")
            << QByteArray("1, 23:59:59,x\r\n") << qint64(15 * kMaxAlarmLines) << kMaxAlarmLines << false;
        QTest::newRow("one line of 1 MB") << QByteArray("1, 23:59:59,") << qint64(1 << 20) << 1 << false;
    }
    void alarmList() {
        QFETCH(QByteArray, fill);
        QFETCH(qint64, fillBytes);
        QFETCH(int, lines);
        QFETCH(bool, logged);
        const QString file = path(QStringLiteral("alarms.lis"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        for (qint64 n = 0; n < fillBytes; n += fill.size())
            out.write(fill);
        out.close();
        const std::optional<QStringList> read = ReadAlarmList(file);
        QVERIFY(read);
        QCOMPARE(read->size(), lines);
        QCOMPARE(
            log().contains("The daily alarm list has more than 1000 lines, the rest is not read: " + file),
            logged);
    }

    // ---- Diary and CSV log ----

    // Found by the fuzzer: an appended line was glued to a last line that had no line end, so the
    // record was lost in it and the duplicate test never saw it.
    void appendAfterLastLineWithoutEnd_data() {
        QTest::addColumn<QString>("log");
        QTest::newRow("diary") << "diary";
        QTest::newRow("CSV log") << "csv";
    }
    void appendAfterLastLineWithoutEnd() {
        QFETCH(QString, log);
        DiaryRecord record;
        record.DateText = QStringLiteral("20261231");
        record.TimeText = QStringLiteral("2359");
        record.Category = QStringLiteral("Work");
        record.Text = QStringLiteral("Tea");
        record.Minutes = QStringLiteral("5");
        if (log == "diary") {
            const QString file = path(QStringLiteral("D202612.dat"));
            const QByteArray before = "\r\n" + diaryLine("D202612310001", "1000", "Coffee").toUtf8();
            QVERIFY(writeAll(file, before));
            SetDiaryFolder(m_platform->folder());
            SetCurrentDiaryFile(file);
            AddDiaryRecord(record);
            QCOMPARE(readAll(file),
                     before + "\r\n" + diaryLine("D202612310002", "2359", "Tea").toUtf8() + "\r\n");
            QVERIFY(DiaryRecordExists(record.DateText, record.TimeText, record.Text));
        } else {
            const QString file = path(QStringLiteral("timerlog.csv"));
            const QByteArray before = "category,caption,date,start,end,duration,timer_type\r\nWork,Coffee";
            QVERIFY(writeAll(file, before));
            SetCsvFile(file);
            SetSecondCsvFile(QString());
            AddCsvRecord(record, "23:49:00", "23:59:00", "00:10:00", "Counter");
            QCOMPARE(readAll(file), before + "\r\nWork,Tea,20261231,23:49:00,23:59:00,00:10:00,Counter\r\n");
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
