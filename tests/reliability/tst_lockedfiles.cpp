// A recorded finish while the CSV log cannot be written: held by another program's lock, or no file
// can be there. The box says so, with how many events were not saved while it waited, and the dated
// second log and the diary still get the events.
#include "fakes.h"

#include "support/ini.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/records/diaryrecord.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestLockedFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void csvLogCannotBeWritten_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("csvName");
        QTest::addColumn<QString>("reason"); // as the box gives it
        const QString locked = QStringLiteral("another program holds it locked (a spreadsheet, perhaps), or "
                                              "it may not be written (permission denied)");
        QTest::newRow("record lock held by another process") << "lock"
                                                             << "timerlog.csv" << locked;
        // Was appended to as if free, and the holder later saved over the line.
        QTest::newRow("whole-file lock held by another process") << "flock"
                                                                 << "timerlog.csv" << locked;
        QTest::newRow("a folder where the file is")
            << "folder"
            << "timerlog.csv"
            << "it is not a file that can be written (a folder, or not a regular file)";
        QTest::newRow("a path under a regular file") << "under-file"
                                                     << "plain/timerlog.csv"
                                                     << "its folder does not exist";
    }
    void csvLogCannotBeWritten() {
        QFETCH(QString, how);
        QFETCH(QString, csvName);
        QFETCH(QString, reason);
        FakePlatform platform;
        platform.clock.setNow(QStringLiteral("2026-12-31T12:00:00"));
        const QByteArray before = "category,caption,date,start,end,duration,timer_type\r\nold,line\r\n";
        const QString csv = platform.path(csvName);
        QProcess holder;
        if (how == "lock" || how == "flock") {
            QVERIFY(writeAll(csv, before));
            holder.start(QStringLiteral(TESTHELPER_PATH), {how, csv});
            QVERIFY(holder.waitForReadyRead(30000));
            QCOMPARE(holder.readLine(), QByteArray("locked\n"));
        } else if (how == "folder") {
            QVERIFY(QDir(platform.folder()).mkdir(csvName));
        } else {
            QVERIFY(writeAll(platform.path(QStringLiteral("plain")), "x"));
        }
        SetSettingsFile(platform.path(QStringLiteral("timer.ini")));
        QVERIFY(WriteINI(QStringLiteral("logging"), QStringLiteral("dateFile"),
                         QStringLiteral("YY_MM_DD (Daily)"), SettingsFile()));
        QVERIFY(WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"),
                         platform.folder() + QLatin1Char('/'), SettingsFile()));
        SetCsvFile(csv);
        LoadSecondCsvFile();
        ResetDiaryForTest();
        InitDiary(SettingsFile());

        RecordedTimer timer;
        timer.logDiary = true;
        timer.caption = QStringLiteral("Tea");
        timer.category = QStringLiteral("Work");
        timer.timerType = QStringLiteral("Counter");
        timer.start = QStringLiteral("23:49:58");
        timer.elapsed = QStringLiteral("00:10:00");
        AddFinishedTimerToDiary(timer, platform.clock.now());
        platform.clock.advance(60 * 1000);
        timer.caption = QStringLiteral("Cake");
        AddFinishedTimerToDiary(timer, platform.clock.now());

        if (how == "lock" || how == "flock") {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(30000));
            QCOMPARE(readAll(csv), before);
        }
        platform.prompter.drain();
        const QString text = QStringLiteral("An error occurred saving this timed event to \r\n") + csv +
                             QStringLiteral("\r\n\r\nThe reason: ") + reason + QLatin1Char('.');
        // Both events, in the one box that was waiting when the second came.
        QCOMPARE(platform.prompter.texts(), QStringList(text + QStringLiteral("\r\n\r\n(2 times)")));
        QCOMPARE(platform.prompter.asked.first().title, QStringLiteral("Cant write to the Logfile"));

        // The second log sits beside the main one; for the nested path that is under "plain" too.
        if (how != "under-file") {
            const QList<QByteArray> second =
                readAll(platform.path(QStringLiteral("timerlog26_12_31.CSV"))).split('\n');
            QCOMPARE(second.size(), 4); // header, two events, nothing after the last line end
            QVERIFY(second[1].startsWith("Work,Tea,20261231,"));
            QVERIFY(second[2].startsWith("Work,Cake,20261231,"));
        }
        const QList<QByteArray> diary = readAll(platform.path(QStringLiteral("D202612.dat"))).split('\n');
        QCOMPARE(diary.size(), 4); // the empty first line, two records, nothing
        QVERIFY(diary[1].startsWith("D202612310001"));
        QVERIFY(diary[1].contains("Tea"));
        QVERIFY(diary[2].startsWith("D202612310002"));
        QVERIFY(diary[2].contains("Cake"));
    }
};

QTEST_GUILESS_MAIN(TestLockedFiles)
#include "tst_lockedfiles.moc"
