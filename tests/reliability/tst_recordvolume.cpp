// A month of heavy use through the engine: one counter restarting every minute finishes 10,000
// times (about a week of minutes) with the test clock. Every finish must reach the CSV log and the
// diary with an identifier of its own, and the diary's duplicate test must not grow with the
// square of the records (it rescanned the whole month's file twice for every record).
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/settingsfile.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QtTest>

// A sanitizer build runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kSlowdown = 8;
#else
constexpr qint64 kSlowdown = 1;
#endif

class TestRecordVolume : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tenThousandFinishesInOneMonth() {
        constexpr int kFinishes = 10000;
        TimerPlatform platform;
        platform.clock.setNow(QStringLiteral("2026-12-01T00:00:00"));
        SetCsvFile(platform.path(QStringLiteral("timerlog.csv")));
        SetSecondCsvFile(QString());
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), platform.folder() + QLatin1Char('/'),
                 SettingsFile());
        ResetDiaryForTest();
        InitDiary(SettingsFile());

        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("00:00:00");
        a.duration = QStringLiteral("00:01:00");
        a.restart = a.diary = true;
        a.category = QStringLiteral("Work");
        QPointer<frmTimer> w = CreateTimerWindow(a);
        QVERIFY(w);

        QElapsedTimer took;
        took.start();
        for (int i = 0; i < kFinishes; ++i) {
            platform.clock.advance(60 * 1000);
            SharedTicker::instance().tickNow();
            QCoreApplication::processEvents();
        }
        const qint64 finishMs = took.elapsed();
        QVERIFY(w);
        QCOMPARE(platform.clock.now().date().month(), 12);

        const QList<QByteArray> csv = readAll(CsvFile()).split('\n');
        QCOMPARE(csv.size(), 1 + kFinishes + 1); // header, records, nothing after the last line end
        const QList<QByteArray> diary = readAll(platform.path(QStringLiteral("D202612.dat"))).split('\n');
        QCOMPARE(diary.size(), 1 + kFinishes + 1); // the empty first line, records, nothing
        QSet<QByteArray> ids;
        for (const QByteArray &line : diary.mid(1, kFinishes))
            ids.insert(line.left(line.indexOf(char(31))));
        QCOMPARE(ids.size(), kFinishes);
        QVERIFY(!ids.contains(QByteArray()));

        // The duplicate test on the full file: 2,000 looks, for records there and not there.
        QElapsedTimer lookups;
        lookups.start();
        for (int i = 0; i < 1000; ++i) {
            QVERIFY(
                DiaryRecordExists(QStringLiteral("20261207"), QStringLiteral("1200"), QStringLiteral("Tea")));
            QVERIFY(!DiaryRecordExists(QStringLiteral("20261207"), QStringLiteral("1200"),
                                       QStringLiteral("Cake")));
        }
        const qint64 lookupMs = lookups.elapsed();
        qInfo("10,000 finishes: %lld ms; 2,000 duplicate tests on 10,000 records: %lld ms", finishMs,
              lookupMs);
        // Generous bounds for a debug build: rescanning the whole file made the finishes 171 s and
        // the duplicate tests 64 s.
        QVERIFY2(lookupMs < 10000 * kSlowdown, qPrintable(QString::number(lookupMs)));
        QVERIFY2(finishMs < 60000 * kSlowdown, qPrintable(QString::number(finishMs)));
    }
};

QTEST_MAIN(TestRecordVolume)
#include "tst_recordvolume.moc"
