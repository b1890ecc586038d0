/*
 * Checks that CreateDefaultIniFile writes the default settings text exactly, with the program
 * folder filled in and a [sound] block only when STEAMBLO.WAV sits in that folder, and that
 * ReadINI finds those defaults. Each test runs against a FakePlatform made in init and deleted in
 * cleanup, whose folder() and path() place every file. It also checks that the list files beside
 * the ini are written only when missing. It checks that EnsureSettingsFile creates a missing file,
 * leaves a file that has a [general] section untouched, and fills in the DefaultIniKeys entries of
 * a file without one.
 */
#include "fakes.h"

#include "support/ini.h"
#include "timer/settings/defaultini.h"

#include <QtTest>

namespace {
// The default file, byte for byte; %1 is the program folder, %2 the optional [sound] block.
const char *const kDefaultText = ";    timer.ini   - initialisation file for Kestrix Ririzidur Timer\r\n"
                                 ";\r\n"
                                 "\r\n"
                                 "[general]\r\n"
                                 "FavoriteFile = %1/favorite.txt\r\n"
                                 "countDown=0\r\n"
                                 "startMinimized=0\r\n"
                                 "CloseFinishedTimers=0\r\n"
                                 "HideNotClosed=0\r\n"
                                 "PopupWindow=1\r\n"
                                 "SoundAlarm=1\r\n"
                                 "FlashTimers=1\r\n"
                                 "LaunchMinimized=0\r\n"
                                 "ClearRunFileOnStart=0\r\n"
                                 "\r\n"
                                 "[alarms]\r\n"
                                 "LoadAtStartup=0\r\n"
                                 "WarnIfTimePassed=1\r\n"
                                 "LoadAlarmsHidden=0\r\n"
                                 "LogAlarmsToDiary=1\r\n"
                                 "TimeAlarmsReloaded=00:00:00\r\n"
                                 "playSound=1\r\n"
                                 "popupWindow=1\r\n"
                                 "\r\n"
                                 "[logging]\r\n"
                                 "csvfile = %1/timerlog.csv\r\n"
                                 "\r\n"
                                 "%2"
                                 "[run]\r\n"
                                 "exefile=\r\n"
                                 "[diary]\r\n"
                                 "dataPath=%1/\r\n"
                                 "categoryList=%1/cat.txt\r\n"
                                 "LogDiary=1\r\n"
                                 "\r\n"
                                 "[frmMain]\r\n"
                                 "Height=5355\r\n"
                                 "Width=4200\r\n"
                                 "\r\n"
                                 "[colour]\r\n"
                                 "stopwatch_ForeColor = 8454016\r\n"
                                 "stopwatch_BackColor = 32768\r\n"
                                 "counter_ForeColor = 16776960\r\n"
                                 "counter_BackColor = 8421376\r\n"
                                 "alarm_ForeColor = 16761024\r\n"
                                 "alarm_BackColor = 16744576\r\n"
                                 "\r\n";
} // namespace

class TestDefaultIni : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test function gets its own instance and its
    // own paths.
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    QString ini() const { return path(QStringLiteral("timer.ini")); }
    // Shorthand for ReadINI on timer.ini, taking the section and key as Latin-1 literals.
    QString read(const char *section, const char *key) const {
        return ReadINI(ini(), QString::fromLatin1(section), QString::fromLatin1(key));
    }

private Q_SLOTS:
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Runs textByteForByte twice: once with no sound file in the folder and once with one.
    void textByteForByte_data() {
        QTest::addColumn<bool>("withSound");
        QTest::newRow("without STEAMBLO.WAV") << false;
        QTest::newRow("with STEAMBLO.WAV") << true;
    }

    void textByteForByte() {
        QFETCH(bool, withSound);
        // A file of this name in the program folder is what adds the [sound] block; its content
        // does not matter here.
        if (withSound)
            QVERIFY(writeAll(path(QStringLiteral("STEAMBLO.WAV")), "RIFF"));
        // An older file is written first, so the comparison also shows that the default text
        // replaces it rather than being merged into it.
        QVERIFY(writeAll(ini(), "[old]\r\nstays=no\r\n"));
        CreateDefaultIniFile(ini());
        // Expected %2: the [sound] block with its trailing blank line, or an empty string so that
        // the marker disappears.
        const QString sound =
            withSound ? QStringLiteral("[sound]\r\nwavefile=%1/STEAMBLO.WAV\r\n\r\n").arg(m_platform->folder())
                      : QString();
        // arg(folder, sound) fills every %1 and the single %2. With folder /f, the text holds
        // "FavoriteFile = /f/favorite.txt".
        QCOMPARE(QString::fromUtf8(readAll(ini())),
                 QString::fromLatin1(kDefaultText).arg(m_platform->folder(), sound));
        // Without the block the key is absent, and ReadINI gives an empty string, as it would for
        // an empty value.
        QCOMPARE(read("sound", "wavefile"),
                 withSound ? path(QStringLiteral("STEAMBLO.WAV")) : QString());
    }

    void readersFindTheDefaults() {
        CreateDefaultIniFile(ini());
        // Lookups are per section, and key case is ignored: the file spells it popupWindow under
        // [alarms]. SoundAlarm and FavoriteFile exist only under [general], so they read empty
        // here.
        QCOMPARE(read("alarms", "PopupWindow"), QStringLiteral("1"));
        QCOMPARE(read("alarms", "SoundAlarm"), QString());
        QCOMPARE(read("diary", "FavoriteFile"), QString());
        // The blanks around " = " in the default text are not part of the value.
        QCOMPARE(read("logging", "csvfile"), path(QStringLiteral("timerlog.csv")));
        // Section names are matched regardless of case too: "Diary" finds [diary].
        QCOMPARE(read("Diary", "categoryList"), path(QStringLiteral("cat.txt")));
        // The key list used to complete old files says what the text says.
        for (const DefaultIniKey &k : DefaultIniKeys())
            QCOMPARE(ReadINI(ini(), k.section, k.key), k.value);
    }

    void listsCreatedOnlyWhenMissing() {
        // A user's own favourites list exists before the defaults are created.
        QVERIFY(writeAll(path(QStringLiteral("favorite.txt")), "Mine (work) A\r\n"));
        CreateDefaultIniFile(ini());
        // cat.txt was missing, so it is written with the default categories.
        QCOMPARE(readAll(path(QStringLiteral("cat.txt"))),
                 QByteArray("admin\r\nsales\r\ngeneral\r\nphone\r\nemail\r\nmeeting\r\nwork\r\npersonal\r\n"));
        // The existing favorite.txt is left byte for byte as it was.
        QCOMPARE(readAll(path(QStringLiteral("favorite.txt"))), QByteArray("Mine (work) A\r\n"));
        QVERIFY(QFile::remove(path(QStringLiteral("favorite.txt"))));
        // Once the file is removed, the next call writes the default list.
        CreateDefaultIniFile(ini());
        QCOMPARE(readAll(path(QStringLiteral("favorite.txt"))),
                 QByteArray("Coffee Break (personal) A\r\nGeneral Work (work) A\r\nMeeting (work) A\r\n"
                            "Phone Call (work) A\r\nInternet Connection (work) M\r\n"));
    }

    void startCreatesAMissingFile() {
        // No timer.ini exists yet, so the whole default file is written; FlashTimers is one of its
        // defaults.
        EnsureSettingsFile(ini());
        QCOMPARE(read("general", "FlashTimers"), QStringLiteral("1"));
    }

    void startLeavesACompleteFileAlone() {
        // A file with [general] and one non-default key. The unchanged bytes afterwards show that
        // nothing is added or rewritten.
        const QByteArray mine = "[general]\r\nFlashTimers=0\r\n";
        QVERIFY(writeAll(ini(), mine));
        EnsureSettingsFile(ini());
        QCOMPARE(readAll(ini()), mine);
    }

    void startCompletesAFileWithoutGeneral() {
        // The editor's file chooser wrote its slot before timer ever ran, and someone set a colour.
        QVERIFY(writeAll(ini(), "[temp]\r\nExeName=/usr/bin/true\r\n\r\n[colour]\r\ncounter_BackColor=255\r\n"
                                "alarm_ForeColor=\r\n"));
        EnsureSettingsFile(ini());
        for (const DefaultIniKey &k : DefaultIniKeys()) {
            // These two keys are already in the file; an existing key keeps its value, even an
            // empty one, instead of taking the default.
            const bool kept = k.key == QLatin1String("counter_BackColor") || k.key == QLatin1String("alarm_ForeColor");
            if (!kept)
                QCOMPARE(ReadINI(ini(), k.section, k.key), k.value);
        }
        QCOMPARE(read("colour", "counter_BackColor"), QStringLiteral("255"));
        // ReadINI cannot tell empty from absent, so the startsWith check below shows that the
        // empty line survives.
        QCOMPARE(read("colour", "alarm_ForeColor"), QString()); // present, though empty
        QCOMPARE(read("temp", "ExeName"), QStringLiteral("/usr/bin/true"));
        const QByteArray text = readAll(ini());
        // Existing lines stay at the start. A missing key of an existing section goes right after
        // that section's last line, written without blanks around "=", unlike the spaced default
        // text.
        QVERIFY(text.startsWith("[temp]\r\nExeName=/usr/bin/true\r\n\r\n[colour]\r\ncounter_BackColor=255\r\n"
                                "alarm_ForeColor=\r\nstopwatch_ForeColor=8454016\r\n"));
        // A missing section is added whole, in the same unspaced form, with paths completed from
        // the program folder.
        QVERIFY(text.contains("[general]\r\nFavoriteFile=" + path(QStringLiteral("favorite.txt")).toUtf8() +
                              "\r\ncountDown=0\r\nstartMinimized=0\r\nCloseFinishedTimers=0\r\n"));
        // Completing an old file also writes the missing list files.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("cat.txt"))));
    }
};

QTEST_GUILESS_MAIN(TestDefaultIni)
#include "tst_defaultini.moc"
