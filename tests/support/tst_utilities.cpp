/*
 * Checks the time-text, path-text, text-loading and sound helpers against fixed expected values
 * with Qt Test. Most checks come in pairs of slots: a `_data` slot declares columns and adds named
 * rows, and the slot of the same name fetches one row per run and compares. Slots that touch
 * files, the log or sound first build a `FakePlatform`, which installs the test doubles and a
 * temporary program folder only for that slot's lifetime. `QTEST_GUILESS_MAIN` runs the suite
 * without a GUI application.
 */
#include "fakes.h"

#include "support/appinfo.h"
#include "support/pathtext.h"
#include "support/sound.h"
#include "support/textload.h"
#include "support/timetext.h"
#include "support/widgets/beep.h"

#include <QtTest>

class TestUtilities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timeDifference_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        // `TimeDifference` is second minus first in seconds: 11:10:20 is 40220 and 10:50:30 is
        // 39030, so the result is 1190, which is 19*60+50.
        QTest::newRow("borrowing minutes and seconds") << "10:50:30"
                                                       << "11:10:20" << qint64(19 * 60 + 50) << "00:19:50";
        // The seconds are negative here, but `FormatTime` shows the same text, so it prints the
        // size of the difference without a sign.
        QTest::newRow("second earlier is negative") << "11:10:20"
                                                    << "10:50:30" << qint64(-(19 * 60 + 50)) << "00:19:50";
        QTest::newRow("equal") << "12:00:00"
                               << "12:00:00" << qint64(0) << "00:00:00";
        QTest::newRow("midnight to the last second") << "00:00:00"
                                                     << "23:59:59" << qint64(86399) << "23:59:59";
        // 359999 seconds is 99:59:59, but `FormatTime` wraps at 24 hours, so 99 hours shows as 3.
        QTest::newRow("99 hours") << "00:00:00"
                                  << "99:59:59" << qint64(99 * 3600 + 3599) << "03:59:59";
        QTest::newRow("one-digit hour split at its colons")
            << "9:45:30"
            << "10:00:00" << qint64(14 * 60 + 30) << "00:14:30";
        // Text without two colons is read by character position, so "09h45m30" is 9:45:30, which
        // is 870 seconds before 10:00:00.
        QTest::newRow("by position when not two colons") << "09h45m30"
                                                         << "10:00:00" << qint64(14 * 60 + 30) << "00:14:30";
        // Only the unreadable hour counts as 0, so the first time is 00:30:00, which is one hour
        // before 01:30:00.
        QTest::newRow("a field that is no number counts as 0") << "xx:30:00"
                                                               << "01:30:00" << qint64(3600) << "01:00:00";
        // Splitting at the colons keeps all three hour digits: 120 hours is 432000 seconds, and it
        // shows as 00:00:00 because 120 is a multiple of 24.
        QTest::newRow("three-digit hours split at the colons")
            << "00:00:00"
            << "120:00:00" << qint64(120 * 3600) << "00:00:00";
    }

    // Each row checks both the raw seconds and their formatted text.
    void timeDifference() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        QCOMPARE(TimeDifference(first, second), seconds);
        QCOMPARE(FormatTime(TimeDifference(first, second)), shown);
    }

    void addToTime_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("shown");
        // `AddToTime` returns seconds from midnight and does not wrap; only `FormatTime` wraps.
        // For example, 23:50:00 plus 20 minutes gives 86400 + 600, which shows as 00:10:00.
        QTest::newRow("within the day")
            << "10:00:00" << 1 << 30 << 15 << qint64(11 * 3600 + 30 * 60 + 15) << "11:30:15";
        QTest::newRow("past midnight") << "23:50:00" << 0 << 20 << 0 << qint64(86400 + 600) << "00:10:00";
        QTest::newRow("99 hours") << "00:00:00" << 99 << 0 << 0 << qint64(99 * 3600) << "03:00:00";
        // The added 30 seconds carry into the minute: 9:45:30 becomes 9:46:00.
        QTest::newRow("one-digit hour")
            << "9:45:30" << 0 << 0 << 30 << qint64(9 * 3600 + 46 * 60) << "09:46:00";
        // Text with only hours and minutes is read with zero seconds.
        QTest::newRow("hours and minutes only")
            << "9:45" << 0 << 0 << 0 << qint64(9 * 3600 + 45 * 60) << "09:45:00";
        // Unreadable text and out-of-range text both start from midnight, so the result is just
        // the added offset.
        QTest::newRow("unreadable counts as midnight") << "soon" << 0 << 5 << 0 << qint64(300) << "00:05:00";
        QTest::newRow("out of range counts as midnight")
            << "24:00:00" << 0 << 0 << 1 << qint64(1) << "00:00:01";
    }

    void addToTime() {
        QFETCH(QString, time);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(qint64, value);
        QFETCH(QString, shown);
        QCOMPARE(AddToTime(time, hours, minutes, seconds), value);
        QCOMPARE(FormatTime(value), shown);
    }

    // Walks all 86400 seconds of one day. Text built by `MakeTimeText` must come back unchanged
    // through `AddToTime` with no offset and then `FormatTime`, and its difference from midnight
    // must equal `s`. The first failing text is named and ends the slot.
    void everySecondOfADayRoundTrips() {
        for (int s = 0; s < 86400; ++s) {
            const QString text = MakeTimeText(s / 3600, (s / 60) % 60, s % 60);
            if (FormatTime(AddToTime(text, 0, 0, 0)) != text)
                QFAIL(qPrintable(text));
            if (TimeDifference(QStringLiteral("00:00:00"), text) != s)
                QFAIL(qPrintable(text));
        }
    }

    void makeTimeText_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Each field is padded to two digits; an hour wider than two digits keeps all its digits.
        QTest::newRow("leading zeros") << 7 << 5 << 30 << "07:05:30";
        QTest::newRow("two digits") << 10 << 59 << 0 << "10:59:00";
        QTest::newRow("more digits kept") << 120 << 0 << 0 << "120:00:00";
    }

    void makeTimeText() {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(MakeTimeText(hours, minutes, seconds), text);
    }

    // The clock shows local time: the time zone leaves the user's format, and nothing else does.
    void withoutTimeZone_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("24-hour, zone last") << "HH:mm:ss t"
                                            << "HH:mm:ss";
        QTest::newRow("12-hour, zone last") << "h:mm:ss AP t"
                                            << "h:mm:ss AP";
        QTest::newRow("zone first, long") << "tttt HH:mm:ss"
                                          << "HH:mm:ss";
        // Removing a zone letter that sits between two fields also removes the spaces around it,
        // so the seconds and the AM/PM marker end up joined.
        QTest::newRow("zone between") << "HH:mm:ss t AP"
                                      << "HH:mm:ssAP";
        QTest::newRow("no zone") << "HH:mm:ss"
                                 << "HH:mm:ss";
        // A zone letter after a quoted word is removed with its space, while the quoted word
        // stays.
        QTest::newRow("t inside a quoted word") << "HH 'Uhr' t"
                                                << "HH 'Uhr'";
        // A "t" inside quotes is literal text, not a zone, so it stays.
        QTest::newRow("t in a word stays") << "HH:mm:ss 'at'"
                                           << "HH:mm:ss 'at'";
        // A format made only of a zone and spaces gives an empty string.
        QTest::newRow("only a zone") << " t "
                                     << "";
    }
    void withoutTimeZone() {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(WithoutTimeZone(format), shown);
    }

    void pathParts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // `FileNamePart` is the text after the last separator, and `FolderPart` is the text up to
        // and including it.
        QTest::newRow("linux path") << "/opt/kestrix/ring.wav"
                                    << "ring.wav"
                                    << "/opt/kestrix/";
        QTest::newRow("old text with backslashes") << "C:\\a\\b.txt"
                                                   << "b.txt"
                                                   << "C:\\a\\";
        // When the path has a forward slash, a backslash is part of the name; in the row above,
        // with only backslashes, the backslashes act as separators.
        QTest::newRow("backslash inside a linux name") << "/data/a\\b.TMR"
                                                       << "a\\b.TMR"
                                                       << "/data/";
        // With no separator, both parts are empty; the whole text is not taken as the name.
        QTest::newRow("no separator") << "plain.txt"
                                      << ""
                                      << "";
        QTest::newRow("folder only") << "/tmp/"
                                     << ""
                                     << "/tmp/";
    }

    void pathParts() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(FileNamePart(path), name);
        QCOMPARE(FolderPart(path), folder);
    }

    void smallTextHelpers() {
        // `JoinPath` adds a slash only when the folder does not already end with one.
        QCOMPARE(JoinPath(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
        QCOMPARE(JoinPath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
        // `CutAtNul` keeps the text before the first NUL character, or the whole text when there
        // is none.
        QCOMPARE(CutAtNul(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
        QCOMPARE(CutAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
        QCOMPARE(FlagText(true), QStringLiteral("1"));
        QCOMPARE(FlagText(false), QStringLiteral("0"));
        QCOMPARE(VersionNumber(), AppInfo::versionNumber());
        QVERIFY(!VersionNumber().startsWith(QStringLiteral("1.4")));
    }

    void loadTextFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("lineMode");
        QTest::addColumn<bool>("htmlBreaks");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("text");
        const QByteArray five = "1\r\n2\r\n3\r\n4\r\n5\r\n";
        // When `lineMode` is false, the file comes back byte for byte, with its mixed line ends.
        QTest::newRow("whole file unchanged")
            << QByteArray("a\nb\r\nc") << false << false << 0 << "a\nb\r\nc";
        // A limit of 2 keeps three lines and then appends the warning in place of the rest.
        QTest::newRow("limit 2 keeps three lines and warns")
            << five << true << false << 2 << "1\r\n2\r\n3\r\nWARNING - FILE NOT FULLY LOADED (maxLines = 2";
        // A limit of 1 behaves as no limit, and 0 stands for 500, so all five lines come back in
        // both rows.
        QTest::newRow("limit 1 means none") << five << true << false << 1 << "1\r\n2\r\n3\r\n4\r\n5\r\n";
        QTest::newRow("0 means 500") << five << true << false << 0 << "1\r\n2\r\n3\r\n4\r\n5\r\n";
        // In line mode every line gets a CRLF ending, the last one included, and `htmlBreaks` puts
        // "<BR>" before each ending.
        QTest::newRow("html breaks") << QByteArray("a\nb") << true << true << 0 << "a<BR>\r\nb<BR>\r\n";
        // The content is 1502 lines of "x\n". The limit of 1500 keeps 1501 lines, and the number
        // in the warning is written with the system locale's digit-group separator, so the
        // expected text is built from the same locale.
        QTest::newRow("limit written with digit groups")
            << QByteArray(1502 * 2, 'x').replace("xx", "x\n") << true << false << 1500
            << QString("x\r\n").repeated(1501) + "WARNING - FILE NOT FULLY LOADED (maxLines = 1" +
                   QLocale::system().groupSeparator() + "500";
    }

    void loadTextFile() {
        QFETCH(QByteArray, content);
        QFETCH(bool, lineMode);
        QFETCH(bool, htmlBreaks);
        QFETCH(int, maxLines);
        QFETCH(QString, text);
        // The file is written into the fixture's temporary folder before it is loaded.
        FakePlatform platform;
        QVERIFY(writeAll(platform.path(QStringLiteral("t.txt")), content));
        QCOMPARE(LoadTextFile(platform.path(QStringLiteral("t.txt")), lineMode, htmlBreaks, maxLines), text);
    }

    void loadTextFileMissing() {
        FakePlatform platform;
        // For a missing file the result is an empty string, and a line naming the path is added to
        // "timer.log" in the program folder; `FakePlatform` sets the program name to "timer".
        QCOMPARE(LoadTextFile(platform.path(QStringLiteral("none.txt")), true), QString());
        QVERIFY(readAll(platform.path(QStringLiteral("timer.log")))
                    .endsWith(",Cant load the file " + platform.path(QStringLiteral("none.txt")).toUtf8() +
                              "\r\n"));
    }

    void sounds() {
        FakePlatform platform;
        // An empty file name plays nothing and returns 0, so 0 is never a real sound's id.
        QCOMPARE(PlaySoundFile(QString()), 0);
        const int once = PlaySoundFile(QStringLiteral("/s/ring.wav"));
        const int repeated = PlaySoundRepeated(QStringLiteral("/s/loop.wav"));
        QVERIFY(once != 0 && repeated != 0 && once != repeated);
        // With output present, `Beep` plays "beep.wav" from the program folder through the player.
        Beep();
        platform.sound.output = false;
        Beep(); // no output: the display's bell, not the player
        // There are three recorded plays (the ring, the loop and the first beep), so the second
        // `Beep` adds none.
        QCOMPARE(platform.sound.plays.size(), 3);
        QCOMPARE(platform.sound.plays[0].file, QStringLiteral("/s/ring.wav"));
        QVERIFY(!platform.sound.plays[0].repeated);
        QVERIFY(platform.sound.plays[1].repeated);
        QCOMPARE(platform.sound.plays[2].file, platform.path(QStringLiteral("beep.wav")));
    }
};

QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
