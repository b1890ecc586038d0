#include "fakes.h"

#include "timer/main/favourites.h"

#include <QDir>
#include <QtTest>

namespace {
const QByteArray kPhoneCall =
    "Title=Time a Phone Call (Stopwatch)\r\nStart=22:44:21\r\nStop=0\r\nCategory=Sales\r\n"
    "logDiary=1\r\nCURRENT=22:44:21\r\nRunning=1\r\nPopup=0\r\nRestart=0\r\nRunEXE=\r\n"
    "RunWAV=\r\nSound=1\r\nTime=00:00:00\r\nTimerType=Stopwatch\r\nType=Stopwatch\r\n"
    "countDown=0\r\n";
const QByteArray kCoffee =
    "Title=15 Minute Coffee Break\r\nStart=22:00:00\r\nStop=22:15:00\r\nCategory=Coffee\r\n"
    "logDiary=1\r\nCURRENT=\r\nRunning=1\r\nPopup=0\r\nRestart=0\r\nRunEXE=\r\nRunWAV=\r\n"
    "Sound=1\r\nTime=00:00:00\r\nTimerType=Counter\r\nType=Timer - 00:15:00\r\ncountDown=0\r\n";
} // namespace

class TestFavourites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultFavouritesByteForByte() {
        FakePlatform platform;
        CreateDefaultFavourites();
        QCOMPARE(readAll(platform.path(QStringLiteral("MyTimers/Time a Phone Call (Stopwatch).tmr"))),
                 kPhoneCall);
        QCOMPARE(readAll(platform.path(QStringLiteral("MyTimers/15 Minute Coffee Break.tmr"))), kCoffee);
    }

    void secondRunAppends() {
        FakePlatform platform;
        CreateDefaultFavourites();
        CreateDefaultFavourites();
        QCOMPARE(readAll(platform.path(QStringLiteral("MyTimers/15 Minute Coffee Break.tmr"))),
                 kCoffee + kCoffee);
        QCOMPARE(QDir(platform.path(QStringLiteral("MyTimers"))).entryList(QDir::Files).size(), 2);
    }

    void existingFileKeepsItsSpelling() {
        FakePlatform platform;
        QVERIFY(QDir(platform.folder()).mkpath(QStringLiteral("MyTimers")));
        QVERIFY(
            writeAll(platform.path(QStringLiteral("MyTimers/15 MINUTE COFFEE BREAK.TMR")), "Title=Mine\r\n"));
        CreateDefaultFavourites();
        QCOMPARE(readAll(platform.path(QStringLiteral("MyTimers/15 MINUTE COFFEE BREAK.TMR"))),
                 "Title=Mine\r\n" + kCoffee);
        QVERIFY(!QFileInfo::exists(platform.path(QStringLiteral("MyTimers/15 Minute Coffee Break.tmr"))));
    }
};

QTEST_GUILESS_MAIN(TestFavourites)
#include "tst_favourites.moc"
