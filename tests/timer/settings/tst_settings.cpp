/*
 * Tests the Settings table: one row per SettingKey, in id order, with section/key names that are
 * unique ignoring case and defaults that fit each row's type. It also tests that the table agrees
 * with CreateDefaultIniFile and DefaultIniKeys. The typed readers are compared, over a table of
 * stored texts, with the plain ReadINI readings they stand for. The writers are checked for how
 * they spell keys and sections and for reporting failure. init points the settings layer at
 * timer.ini in a fresh FakePlatform with SetSettingsFile, so that Settings calls without a file
 * argument use it, and cleanup clears that path.
 */
#include "fakes.h"

#include "support/ini.h"
#include "support/storedcolour.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QSet>
#include <QTime>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    QString ini() const { return path(QStringLiteral("timer.ini")); }
    // The raw ReadINI text under the section and name the table gives for the key, without any
    // typed parsing.
    QString literal(SettingKey key) const {
        return ReadINI(ini(), Settings::section(key), Settings::name(key));
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        // Must come before any Settings call that takes no file argument.
        SetSettingsFile(ini());
    }
    void cleanup() {
        // Cleared before the platform is deleted, so the settings layer is not left pointing into
        // its folder.
        SetSettingsFile(QString());
        delete m_platform;
        m_platform = nullptr;
    }

    // Ids count from 0 in table order, so a row's id is its index, and of(id) must return that
    // very row, not a copy.
    void oneRowPerKeyAndNoKeyTwice() {
        QSet<QString> seen;
        int row = 0;
        for (const Setting &s : Settings::table()) {
            QCOMPARE(int(s.id), row++);
            QCOMPARE(&Settings::of(s.id), &s);
            // Names are compared without regard to letter case in the file.
            const QString name =
                (QString::fromLatin1(s.section) + QLatin1Char('/') + QString::fromLatin1(s.key)).toLower();
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
        }
    }

    // Each default must parse as its row's type, so a reader of that type never meets a bad
    // default.
    void defaultsMatchTheirType() {
        for (const Setting &s : Settings::table()) {
            const QString value = Settings::defaultValue(s.id);
            const QByteArray what = QByteArray(s.section) + '/' + s.key + " = " + value.toUtf8();
            switch (s.type) {
            case SettingType::Flag:
                QVERIFY2(value == QLatin1String("0") || value == QLatin1String("1"), what.constData());
                break;
            case SettingType::Number:
            case SettingType::Colour: {
                bool ok = false;
                const uint number = value.toUInt(&ok);
                QVERIFY2(ok, what.constData());
                if (s.type == SettingType::Colour)
                    QVERIFY2(number <= 0xFFFFFF, what.constData());
                break;
            }
            case SettingType::ClockTime:
                // A clock time may be empty; otherwise it must parse as HH:mm:ss, such as
                // 00:00:00.
                QVERIFY2(value.isEmpty() || QTime::fromString(value, QStringLiteral("HH:mm:ss")).isValid(),
                         what.constData());
                break;
            // Paths and free text take any default.
            case SettingType::Path:
            case SettingType::Text:
                break;
            }
        }
    }

    void defaultFileHoldsEveryDefault_data() {
        QTest::addColumn<bool>("withSound");
        QTest::newRow("without STEAMBLO.WAV") << false;
        QTest::newRow("with STEAMBLO.WAV") << true;
    }

    void defaultFileHoldsEveryDefault() {
        QFETCH(bool, withSound);
        if (withSound)
            QVERIFY(writeAll(path(QStringLiteral("STEAMBLO.WAV")), "RIFF"));
        CreateDefaultIniFile(ini());
        int written = 0;
        for (const Setting &s : Settings::table()) {
            const QByteArray what = QByteArray(s.section) + '/' + s.key;
            const bool present = INIKeyExists(ini(), Settings::section(s.id), Settings::name(s.id));
            // A row belongs in the file when inDefaultFile is set. A ProgramFolderFile row belongs
            // there only when the sound file exists. Any other row must be absent.
            if (s.inDefaultFile && (s.from != SettingDefault::ProgramFolderFile || withSound)) {
                QVERIFY2(present, what.constData());
                QCOMPARE(literal(s.id), Settings::defaultValue(s.id));
                ++written;
            } else {
                QVERIFY2(!present, what.constData());
            }
        }
        // This holds in both data rows, so the DefaultIniKeys list also depends on whether the
        // sound file exists.
        QCOMPARE(DefaultIniKeys().size(), written);
        // The text spells each key as the table does, with its layout.
        const QByteArray text = readAll(ini());
        for (const Setting &s : Settings::table()) {
            if (!s.inDefaultFile || (s.from == SettingDefault::ProgramFolderFile && !withSound))
                continue;
            // CRLF on both sides keeps a key from matching as the tail of a longer one. For a
            // spaced row, the expected line is "\r\ncsvfile = FOLDER/timerlog.csv\r\n".
            const QByteArray line = "\r\n" + QByteArray(s.key) + (s.spaced ? " = " : "=") +
                                    Settings::defaultValue(s.id).toUtf8() + "\r\n";
            QVERIFY2(text.contains(line), line.constData());
        }
    }

    void defaultsOfFoldersAndSounds() {
        const QString folder = m_platform->folder();
        // Folder-based defaults are built from the FakePlatform folder.
        QCOMPARE(Settings::defaultValue(SettingKey::CsvFile), folder + QStringLiteral("/timerlog.csv"));
        QCOMPARE(Settings::defaultValue(SettingKey::DiaryDataPath), folder + QStringLiteral("/"));
        QCOMPARE(Settings::defaultValue(SettingKey::StartupList), folder + QStringLiteral("/STARTUP.TXT"));
        // WaveFile is empty while no sound file exists, and gives the path once one does. The
        // default is therefore worked out on each call, from what is in the folder then.
        QCOMPARE(Settings::defaultValue(SettingKey::WaveFile), QString());
        QVERIFY(writeAll(path(QStringLiteral("STEAMBLO.WAV")), "RIFF"));
        QCOMPARE(Settings::defaultValue(SettingKey::WaveFile), folder + QStringLiteral("/STEAMBLO.WAV"));
        // A folder of that name is no sound.
        QVERIFY(QFile::remove(path(QStringLiteral("STEAMBLO.WAV"))));
        // A directory with the sound's name turns the default back to empty, so only a file
        // counts.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("STEAMBLO.WAV")));
        QCOMPARE(Settings::defaultValue(SettingKey::WaveFile), QString());
    }

    void colourKeysAndDesignedColours() {
        const char *const kinds[3] = {"stopwatch", "counter", "alarm"};
        for (int kind = 0; kind < 3; ++kind) {
            // Kinds 0, 1 and 2 are stopwatch, counter and alarm, in the order of kinds[]; the
            // second argument picks the foreground key.
            const SettingKey fore = Settings::colourKey(kind, true);
            const SettingKey back = Settings::colourKey(kind, false);
            QCOMPARE(Settings::section(fore), QStringLiteral("colour"));
            QCOMPARE(Settings::name(fore), QString::fromLatin1(kinds[kind]) + QStringLiteral("_ForeColor"));
            QCOMPARE(Settings::name(back), QString::fromLatin1(kinds[kind]) + QStringLiteral("_BackColor"));
            // Colour defaults are the DesignedColours values written in decimal.
            QCOMPARE(Settings::defaultValue(fore), QString::number(DesignedColours::kByKind[kind].fore));
            QCOMPARE(Settings::defaultValue(back), QString::number(DesignedColours::kByKind[kind].back));
        }
        // Two literal values tie the table to the numbers in the default text, independently of
        // DesignedColours.
        QCOMPARE(Settings::defaultValue(SettingKey::StopwatchForeColour), QStringLiteral("8454016"));
        QCOMPARE(Settings::defaultValue(SettingKey::AlarmBackColour), QStringLiteral("16744576"));
    }

    // What each reader gives for a stored text, next to what the literal reading it replaces gave.
    void readersKeepTheirRules_data() {
        // Each row's stored text is written verbatim under three keys; the other columns are what
        // each reader must give for it.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");    // readText
        QTest::addColumn<bool>("on");         // readBool
        QTest::addColumn<int>("number");      // readInt
        QTest::addColumn<bool>("isNumber");   // readInt's ok
        QTest::addColumn<bool>("isUnsigned"); // readUInt's ok
        QTest::newRow("1") << QByteArray("1") << "1" << true << 1 << true << true;
        QTest::newRow("blanks around") << QByteArray("  1  ") << "1" << true << 1 << true << true;
        // Surrounding quotes are removed, and so are the blanks inside them, before any reader
        // sees the value.
        QTest::newRow("quoted") << QByteArray("\"1\"") << "1" << true << 1 << true << true;
        QTest::newRow("blanks in quotes") << QByteArray("\" 1 \"") << "1" << true << 1 << true << true;
        // Leading zero and plus sign: readBool is false because only the exact text "1" counts,
        // yet readInt reads 1.
        QTest::newRow("leading zero") << QByteArray("01") << "01" << false << 1 << true << true;
        QTest::newRow("plus sign") << QByteArray("+1") << "+1" << false << 1 << true << true;
        QTest::newRow("0") << QByteArray("0") << "0" << false << 0 << true << true;
        QTest::newRow("2") << QByteArray("2") << "2" << false << 2 << true << true;
        // A negative number is a valid int but not an unsigned.
        QTest::newRow("negative") << QByteArray("-1") << "-1" << false << -1 << true << false;
        QTest::newRow("word") << QByteArray("yes") << "yes" << false << 0 << false << false;
        QTest::newRow("trailing junk") << QByteArray("1x") << "1x" << false << 0 << false << false;
        QTest::newRow("hex") << QByteArray("0x10") << "0x10" << false << 0 << false << false;
        // Too large for either int or unsigned: both fail and give 0.
        QTest::newRow("too large") << QByteArray("99999999999") << "99999999999" << false << 0 << false
                                   << false;
        QTest::newRow("empty") << QByteArray("") << "" << false << 0 << false << false;
        QTest::newRow("colour") << QByteArray("8454016") << "8454016" << false << 8454016 << true << true;
    }

    void readersKeepTheirRules() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QFETCH(bool, on);
        QFETCH(int, number);
        QFETCH(bool, isNumber);
        QFETCH(bool, isUnsigned);
        // The same text goes under a flag, a number and a colour key, each in its own section.
        QVERIFY(writeAll(ini(), "[general]\r\nFlashTimers=" + stored + "\r\n[alarms]\r\nLoadAtStartup=" +
                                    stored + "\r\n[colour]\r\ncounter_BackColor=" + stored + "\r\n"));
        // The plain ReadINI reading that the typed readers replace.
        const auto old = [this](const char *section, const char *key) {
            return ReadINI(ini(), QString::fromLatin1(section), QString::fromLatin1(key));
        };

        // The switches of the options and the start: trimmed text exactly "1".
        QCOMPARE(Settings::readBool(SettingKey::FlashTimers), on);
        // readBool must agree with the trimmed-equals-"1" rule applied to ReadINI's text.
        QCOMPARE(Settings::readBool(SettingKey::FlashTimers),
                 old("general", "FlashTimers").trimmed() == QLatin1String("1"));
        // read returns ReadINI's text as it is; readText is the trimmed, unquoted form listed in
        // the text column.
        QCOMPARE(Settings::read(SettingKey::FlashTimers), old("general", "FlashTimers"));
        QCOMPARE(Settings::readText(SettingKey::FlashTimers), text);

        // The daily alarm switches: any number that reads as 1.
        bool ok = false;
        QCOMPARE(Settings::readInt(SettingKey::LoadAlarmsAtStartup, &ok), number);
        QCOMPARE(ok, isNumber);
        // Comparing with == 1 shows, for example, that "01" and "+1" count as on for these
        // switches while readBool treats them as off.
        QCOMPARE(Settings::readInt(SettingKey::LoadAlarmsAtStartup) == 1,
                 old("alarms", "LoadAtStartup").trimmed().toInt() == 1);

        // The colour dialog's numbers.
        const unsigned colour = Settings::readUInt(SettingKey::CounterBackColour, &ok);
        QCOMPARE(ok, isUnsigned);
        bool oldOk = false;
        // readUInt must match toUInt on the trimmed text, both in value and in its ok flag.
        QCOMPARE(colour, old("colour", "counter_BackColor").trimmed().toUInt(&oldOk));
        QCOMPARE(ok, oldOk);
        // When the text is an unsigned number, both readers give the same value, such as 8454016.
        if (isUnsigned)
            QCOMPARE(colour, unsigned(number));
    }

    // No file was written in this test, so every reader gives its empty result and readInt reports
    // not ok.
    void aMissingFileReadsEmpty() {
        QCOMPARE(Settings::read(SettingKey::CsvFile), QString());
        QCOMPARE(Settings::readBool(SettingKey::PopupWindow), false);
        bool ok = true;
        QCOMPARE(Settings::readInt(SettingKey::MainWindowHeight, &ok), 0);
        QVERIFY(!ok);
    }

    void readFromAnotherFile() {
        const QString other = path(QStringLiteral("other.ini"));
        QVERIFY(writeAll(other, "[Diary]\r\ndataPath = /there/\r\n"));
        QVERIFY(writeAll(ini(), "[diary]\r\ndataPath=/here/\r\n"));
        // The second argument reads the other file instead of the set one; there the section case
        // and spacing differ, and it still matches.
        QCOMPARE(Settings::read(SettingKey::DiaryDataPath, other), QStringLiteral("/there/"));
        QCOMPARE(Settings::read(SettingKey::DiaryDataPath), QStringLiteral("/here/"));
    }

    void writersSpellTheKeys() {
        QVERIFY(writeAll(ini(), "[general]\r\nCOUNTDOWN=0\r\n"));
        // The key stays spelled COUNTDOWN, and a true flag is written as "1".
        QVERIFY(Settings::writeBool(SettingKey::CountDown, true));
        QVERIFY(Settings::writeBool(SettingKey::LogDiary, false));
        // NextTimerFile is stored under the table's names, glbRunTMR in [PRO]. New sections are
        // appended at the end in write order, with no blank line between them.
        QVERIFY(Settings::write(SettingKey::NextTimerFile, QStringLiteral("/t/Tea.TMR")));
        // An existing key keeps its spelling; a new one is written as the table spells it.
        QCOMPARE(
            readAll(ini()),
            QByteArray(
                "[general]\r\nCOUNTDOWN=1\r\n[diary]\r\nLogDiary=0\r\n[PRO]\r\nglbRunTMR=/t/Tea.TMR\r\n"));
        QCOMPARE(Settings::readBool(SettingKey::CountDown), true);
        QCOMPARE(Settings::readBool(SettingKey::LogDiary), false);
        QCOMPARE(Settings::flagText(true), QStringLiteral("1"));
        QCOMPARE(Settings::flagText(false), QStringLiteral("0"));
    }

    void severalKeysGoToTheirSections() {
        QVERIFY(writeAll(ini(), "[logging]\r\ncsvfile=old.csv\r\n"));
        // In one call, csvfile is replaced in place, dateFile is appended after the last line of
        // [logging] although it comes first in the list, and [sound] is created at the end.
        QVERIFY(Settings::write({{SettingKey::DatedCsvFile, QStringLiteral("Daily")},
                                 {SettingKey::RepeatSound, QStringLiteral("1")},
                                 {SettingKey::CsvFile, QStringLiteral("new.csv")}}));
        QCOMPARE(
            readAll(ini()),
            QByteArray("[logging]\r\ncsvfile=new.csv\r\ndateFile=Daily\r\n[sound]\r\nRepeatSound=1\r\n"));
    }

    void aWriteThatFailsSaysSo() {
        // A folder where the file should be cannot be written, even as root.
        QVERIFY(QDir(m_platform->folder()).mkdir(QStringLiteral("timer.ini")));
        // Both the single and the list forms of write must return false when the file cannot be
        // written.
        QVERIFY(!Settings::write(SettingKey::CsvFile, QStringLiteral("x.csv")));
        QVERIFY(!Settings::write({{SettingKey::CsvFile, QStringLiteral("x.csv")}}));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
