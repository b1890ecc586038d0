/*
 * Tests the timer file helpers: the key table, reading key names, flags and integers, writing
 * lines, and TimerFileDocument. The tests check that a document keeps a file's exact bytes and
 * changes only the lines an edit needs. The data tables lay down the rules: how bytes split into
 * lines, which line holds a key's value, and which line end a new line takes. Each document is
 * also checked against the plain reader, so values() from the document must equal what
 * ReadTimerFileValues or TimerFileValuesOfLines give for the same file or lines.
 */
#include "fakes.h"

#include "support/timerfileformat.h"

#include <QtTest>

#include <optional>

// QTest::addColumn and QFETCH need both types registered as metatypes before the data columns can
// carry a key or a key that may be missing.
Q_DECLARE_METATYPE(TimerFileKey)
Q_DECLARE_METATYPE(std::optional<TimerFileKey>)

namespace {

// One key's value in a form a table can name: the text, 1/0 for a flag, the number of an integer.
QString valueOf(const TimerFileValues &values, TimerFileKey key) {
    // A key's info holds pointers to members of TimerFileValues, and the first one set decides the
    // form: text, then flag, then integer. This lets one helper compare any key's value without a
    // switch per key.
    const TimerFileKeyInfo &info = TimerFileKeyInfoOf(key);
    if (info.text)
        return values.*info.text;
    if (info.flag)
        return values.*info.flag ? QStringLiteral("1") : QStringLiteral("0");
    if (info.integer)
        return QString::number(values.*info.integer);
    // A key with none of the three pointers gives this same placeholder on both sides of a
    // comparison.
    return QStringLiteral("<not read>");
}

} // namespace

class TestTimerFileFormat : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

private Q_SLOTS:
    // A fresh platform before each test and none after it, so no test sees another test's platform
    // object.
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

    void keysOnceInWritingOrder() {
        QStringList names;
        for (const TimerFileKeyInfo &info : TimerFileKeys()) {
            // Comparing addresses, not contents, proves that a lookup by key returns the table's
            // own entry for that key.
            QCOMPARE(&TimerFileKeyInfoOf(info.key), &info);
            QCOMPARE(TimerFileKeyName(info.key), QString(info.name));
            names << info.name;
        }
        // The list holds 22 names, each once. A key added, dropped, renamed or moved in the table
        // fails here.
        QCOMPARE(names, (QStringList{"Title",   "Start",     "Stop",       "Category", "LogDiary",  "CURRENT",
                                     "Running", "Popup",     "Restart",    "RunEXE",   "RunTMR",    "Sound",
                                     "RunWAV",  "Time",      "TimerType",  "Type",     "Countdown", "FormX",
                                     "FormY",   "FormWidth", "FormHeight", "Hidden"}));
    }

    // Lookup is by exact spelling, with one extra spelling shown: logDiary finds LogDiary. The
    // spellings title, LOGDIARY, Current and countDown find nothing, and so do a name with a blank
    // before or after it and the empty text.
    void keyTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<TimerFileKey>>("key");
        QTest::addColumn<int>("type");
        // The row's name is also the text looked up, so the empty text gives a row with an empty
        // name.
        const auto row = [](const char *text, std::optional<TimerFileKey> key, TimerFileValueType type) {
            QTest::newRow(text) << QString::fromLatin1(text) << key << int(type);
        };
        using K = TimerFileKey;
        using T = TimerFileValueType;
        row("Title", K::Title, T::Text);
        row("CURRENT", K::Current, T::Text);
        row("LogDiary", K::LogDiary, T::Flag);
        row("logDiary", K::LogDiary, T::Flag);
        row("Sound", K::Sound, T::Text);
        row("RunWAV", K::RunWAV, T::Text);
        row("FormHeight", K::FormHeight, T::Integer);
        row("Type", K::Type, T::Ignored);
        row("Hidden", K::Hidden, T::Flag);
        // On rows without a key the type is only filler, because keyTexts checks the type only for
        // a key that was found.
        row("title", std::nullopt, T::Text);
        row("LOGDIARY", std::nullopt, T::Text);
        row("Current", std::nullopt, T::Text);
        row("countDown", std::nullopt, T::Text);
        row(" Title", std::nullopt, T::Text);
        row("Title ", std::nullopt, T::Text);
        row("", std::nullopt, T::Text);
    }

    void keyTexts() {
        QFETCH(QString, text);
        QFETCH(std::optional<TimerFileKey>, key);
        QFETCH(int, type);
        QCOMPARE(FindTimerFileKey(text), key);
        if (key)
            QCOMPARE(int(TimerFileKeyInfoOf(*key).type), type);
    }

    // Flags take numbers, where any nonzero value such as -1 or 0.5 is on, and true or false in
    // any case. Integers take numbers rounded to the nearest, so 0.5 gives 1 and -1500.4 gives
    // -1500, with blanks around allowed. The value 2147483648 is still an on flag but is no
    // integer, because it is past INT_MAX.
    void flagsAndIntegers_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("flag");    // "1", "0", or "" when it does not convert
        QTest::addColumn<QString>("integer"); // the number, or "" when it does not convert
        QTest::newRow("1") << "1"
                           << "1"
                           << "1";
        QTest::newRow("0") << "0"
                           << "0"
                           << "0";
        QTest::newRow("-1") << "-1"
                            << "1"
                            << "-1";
        QTest::newRow("decimal") << "0.5"
                                 << "1"
                                 << "1";
        QTest::newRow("decimal 0") << "0.0"
                                   << "0"
                                   << "0";
        QTest::newRow("blanks around") << " 2 "
                                       << "1"
                                       << "2";
        QTest::newRow("rounded down") << "-1500.4"
                                      << "1"
                                      << "-1500";
        QTest::newRow("True") << "True"
                              << "1"
                              << "";
        QTest::newRow("tRUE") << "tRUE"
                              << "1"
                              << "";
        QTest::newRow("FALSE") << "FALSE"
                               << "0"
                               << "";
        QTest::newRow("yes") << "yes"
                             << ""
                             << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("infinite") << "inf"
                                  << ""
                                  << "";
        QTest::newRow("largest integer") << "2147483647"
                                         << "1"
                                         << "2147483647";
        QTest::newRow("beyond 32 bits") << "2147483648"
                                        << "1"
                                        << "";
    }

    void flagsAndIntegers() {
        QFETCH(QString, value);
        QFETCH(QString, flag);
        QFETCH(QString, integer);
        const std::optional<bool> on = ReadTimerFileFlag(value);
        // QString::number of a bool gives "1" or "0", and a missing value becomes an empty string,
        // which matches the column's "".
        QCOMPARE(on ? QString::number(*on) : QString(), flag);
        const std::optional<int> n = ReadTimerFileInteger(value);
        QCOMPARE(n ? QString::number(*n) : QString(), integer);
    }

    // Each CR and each LF in a value becomes one blank, so "Tea\r\nRunEXE=x" gives two blanks and
    // can never start a RunEXE line of its own. TimerFileBytes writes UTF-8, ends every line with
    // CR LF, and flattens line breaks in the same way.
    void writtenLines() {
        QCOMPARE(TimerFileLine(TimerFileKey::Current, QStringLiteral("10:00:00")),
                 QStringLiteral("CURRENT=10:00:00"));
        QCOMPARE(TimerFileLine(TimerFileKey::Title, QStringLiteral("Tea\r\nRunEXE=x")),
                 QStringLiteral("Title=Tea  RunEXE=x"));
        QCOMPARE(TimerFileBytes({QStringLiteral("Title=Café"), QStringLiteral("Stop=a\nb")}),
                 QByteArray("Title=Caf\xc3\xa9\r\nStop=a b\r\n"));
    }

    // A document keeps every byte, and reads what the timer's reader reads from the same file.
    void documentKeepsItsBytes_data() {
        // Lines end at LF, and a CR just before the LF is dropped. A CR as the very last byte is
        // dropped too, but a CR elsewhere stays in the line. A last line without an end still
        // counts, so empty bytes give no lines and a lone "\n" gives one empty line. Bytes that
        // are valid UTF-8 read as UTF-8, and the byte e9 alone still reads as é.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("Title=a\r\nStart=b\r\n") << QStringList{"Title=a", "Start=b"};
        QTest::newRow("LF") << QByteArray("Title=a\nStart=b\n") << QStringList{"Title=a", "Start=b"};
        QTest::newRow("mixed") << QByteArray("Title=a\nStart=b\r\nStop=c\n")
                               << QStringList{"Title=a", "Start=b", "Stop=c"};
        QTest::newRow("no last line end")
            << QByteArray("Title=a\r\nStart=b") << QStringList{"Title=a", "Start=b"};
        QTest::newRow("CR as the last byte")
            << QByteArray("Title=a\nStart=b\r") << QStringList{"Title=a", "Start=b"};
        QTest::newRow("CR inside a line") << QByteArray("Title=a\rb\r\n") << QStringList{"Title=a\rb"};
        QTest::newRow("blank lines") << QByteArray("\r\nTitle=a\r\n\r\n\n")
                                     << QStringList{"", "Title=a", "", ""};
        QTest::newRow("UTF-8") << QByteArray("Title=Caf\xc3\xa9\r\n")
                               << QStringList{QStringLiteral("Title=Café")};
        QTest::newRow("Latin-1") << QByteArray("Title=Caf\xe9\r\n")
                                 << QStringList{QStringLiteral("Title=Café")};
        QTest::newRow("NUL bytes") << QByteArray("Title=T\0a\r\n", 11)
                                   << QStringList{QString::fromUtf8("Title=T\0a", 9)};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("one line end") << QByteArray("\n") << QStringList{""};
        // Lines without '=' and unknown keys are kept in lines() as they stand. Only values()
        // decides what they mean.
        QTest::newRow("continuation and unknown keys")
            << QByteArray("x\nUnknown=1\nTitle=Coffee\nand cake\nlogDiary=tRUE\nFormX=1500.6\n")
            << QStringList{"x", "Unknown=1", "Title=Coffee", "and cake", "logDiary=tRUE", "FormX=1500.6"};
    }

    void documentKeepsItsBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_platform->path("Tea.TMR");
        QVERIFY(writeAll(path, bytes));

        // Reading a file, building from bytes and writing to another file all keep the exact input
        // bytes, whatever their line ends or encoding.
        const std::optional<TimerFileDocument> document = TimerFileDocument::read(path);
        QVERIFY(document.has_value());
        QCOMPARE(document->bytes(), bytes);
        QCOMPARE(document->lines(), lines);
        QCOMPARE(TimerFileDocument(bytes).bytes(), bytes);
        QVERIFY(document->values() == ReadTimerFileValues(path));
        QVERIFY(document->values() == TimerFileValuesOfLines(lines));

        QVERIFY(document->write(m_platform->path("Copy.TMR")));
        QCOMPARE(readAll(m_platform->path("Copy.TMR")), bytes);
    }

    // A missing file and a folder both fail to read. Writing over a folder fails and fills the
    // error text without asking the user anything.
    void unreadableDocument() {
        QVERIFY(!TimerFileDocument::read(m_platform->path("Missing.TMR")));
        QVERIFY(QDir().mkdir(m_platform->path("Folder.TMR")));
        QVERIFY(!TimerFileDocument::read(m_platform->path("Folder.TMR")));
        QString error;
        QVERIFY(!TimerFileDocument().write(m_platform->path("Folder.TMR"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // setValue rewrites the last line that sets the key, in place, in the file's own spelling and
    // line end. A line without '=' right after a key's line is part of that key's value, so it is
    // the line that gets replaced.
    void setValue_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TimerFileKey>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        using K = TimerFileKey;
        QTest::newRow("in place, CR LF") << QByteArray("Title=A\r\nStart=1\r\n") << K::Title << "B"
                                         << QByteArray("Title=B\r\nStart=1\r\n");
        QTest::newRow("in place, LF, no last line end")
            << QByteArray("Title=A\nStart=1") << K::Start << "2" << QByteArray("Title=A\nStart=2");
        // With two Title lines only the second is changed, since the later line is the one whose
        // value counts.
        QTest::newRow("the later of two lines")
            << QByteArray("Title=A\nTitle=B\n") << K::Title << "C" << QByteArray("Title=A\nTitle=C\n");
        QTest::newRow("spelling kept")
            << QByteArray("logDiary=1\r\n") << K::LogDiary << "0" << QByteArray("logDiary=0\r\n");
        QTest::newRow("a continuation line is the value")
            << QByteArray("Title=Coffee\nand cake\nStart=1\n") << K::Title << "Tea"
            << QByteArray("Title=Coffee\nTitle=Tea\nStart=1\n");
        // The continuation line "0" is replaced by a full line in the spelling of the line it
        // continues, logDiary.
        QTest::newRow("a continuation of a spelling")
            << QByteArray("logDiary=1\n0\n") << K::LogDiary << "1" << QByteArray("logDiary=1\nlogDiary=1\n");
        // A line whose flag does not convert sets no value, so the earlier Popup=1 is the line
        // that gets changed.
        QTest::newRow("a flag that does not convert sets nothing")
            << QByteArray("Popup=1\nPopup=yes\n") << K::Popup << "0" << QByteArray("Popup=0\nPopup=yes\n");
        QTest::newRow("a blank line after a flag sets nothing")
            << QByteArray("Popup=1\n\nTitle=x\n") << K::Popup << "0" << QByteArray("Popup=0\n\nTitle=x\n");
        // No FormX line holds a value here, so the new line is added at the end instead of
        // replacing junk.
        QTest::newRow("an integer that does not convert sets nothing")
            << QByteArray("FormX=junk\n") << K::FormX << "5" << QByteArray("FormX=junk\nFormX=5\n");
        QTest::newRow("the key never read")
            << QByteArray("Type=x\n") << K::Type << "y" << QByteArray("Type=y\n");
        // The lowercase "title" is no key, so only Title=A changes. The Latin-1 byte on X stays
        // byte for byte.
        QTest::newRow("other keys and their bytes untouched")
            << QByteArray("X=caf\xe9\r\ntitle=a\nTitle=A\r\n") << K::Title << "B"
            << QByteArray("X=caf\xe9\r\ntitle=a\nTitle=B\r\n");
        QTest::newRow("written as UTF-8") << QByteArray("Title=caf\xe9\n") << K::Title
                                          << QStringLiteral("thé") << QByteArray("Title=th\xc3\xa9\n");
        QTest::newRow("line breaks become blanks")
            << QByteArray("Title=A\n") << K::Title << "a\r\nRunEXE=x" << QByteArray("Title=a  RunEXE=x\n");
        // A new line uses the last line's end: LF here. The next row gives LF even though the
        // first line ends CR LF.
        QTest::newRow("added with the file's LF")
            << QByteArray("Title=A\n") << K::Start << "1" << QByteArray("Title=A\nStart=1\n");
        QTest::newRow("added with the last line's end") << QByteArray("Title=A\r\nStop=\n") << K::Start << "1"
                                                        << QByteArray("Title=A\r\nStop=\nStart=1\n");
        // When the last line has no LF, whether it ends in nothing or in a lone CR, it is closed
        // with CR LF and the new line gets CR LF too.
        QTest::newRow("added after a last line without its end")
            << QByteArray("Title=A\r\nStart=1") << K::Stop << "2"
            << QByteArray("Title=A\r\nStart=1\r\nStop=2\r\n");
        QTest::newRow("added after a last CR")
            << QByteArray("Title=A\r") << K::Stop << "2" << QByteArray("Title=A\r\nStop=2\r\n");
        QTest::newRow("added to a file without line ends")
            << QByteArray("Title=A") << K::Stop << "2" << QByteArray("Title=A\r\nStop=2\r\n");
        QTest::newRow("a new file has CR LF") << QByteArray() << K::Title << "A" << QByteArray("Title=A\r\n");
        // With no key line before it, Coffee continues nothing, so Title is added after it.
        QTest::newRow("a first line without = is no value")
            << QByteArray("Coffee\n") << K::Title << "A" << QByteArray("Coffee\nTitle=A\n");
    }

    void setValue() {
        QFETCH(QByteArray, bytes);
        QFETCH(TimerFileKey, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        TimerFileDocument document(bytes);
        document.setValue(key, value);
        QCOMPARE(document.bytes(), expected);
        // Parsing the expected bytes again must give the same lines, so the document's lines stay
        // in step with its bytes after an edit.
        QCOMPARE(TimerFileDocument(expected).lines(), document.lines());
        if (key != TimerFileKey::Type)
            QCOMPARE(valueOf(document.values(), key),
                     valueOf(TimerFileValuesOfLines({TimerFileLine(key, value)}), key));
    }

    // When on, the sound is Sound=1 with RunWAV=file; when off it is Sound=0 with an empty RunWAV.
    // RunWAV must follow the last Sound line. A RunWAV before it is left alone and a new one is
    // inserted right after Sound, while a RunWAV already after Sound is changed in place.
    void setSound_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("RunWAV before Sound, on")
            << QByteArray("RunWAV=\r\nSound=1\r\nTime=0\r\n") << true << "ring.wav"
            << QByteArray("RunWAV=\r\nSound=1\r\nRunWAV=ring.wav\r\nTime=0\r\n");
        QTest::newRow("RunWAV before Sound, off") << QByteArray("RunWAV=\nSound=1\n") << false << "ring.wav"
                                                  << QByteArray("RunWAV=\nSound=0\nRunWAV=\n");
        QTest::newRow("Sound before RunWAV, another file")
            << QByteArray("Sound=1\nRunWAV=a.wav\n") << true << "b.wav"
            << QByteArray("Sound=1\nRunWAV=b.wav\n");
        QTest::newRow("Sound before RunWAV, off")
            << QByteArray("Sound=1\nRunWAV=a.wav\n") << false << "a.wav" << QByteArray("Sound=0\nRunWAV=\n");
        QTest::newRow("Sound alone, off")
            << QByteArray("Sound=1\n") << false << "" << QByteArray("Sound=0\nRunWAV=\n");
        QTest::newRow("Sound alone without line end, on")
            << QByteArray("Sound=0") << true << "a.wav" << QByteArray("Sound=1\r\nRunWAV=a.wav\r\n");
        // With no Sound line, RunWAV alone is changed in place and no Sound line is added.
        QTest::newRow("RunWAV alone") << QByteArray("RunWAV=a.wav\nTitle=x\n") << true << "b.wav"
                                      << QByteArray("RunWAV=b.wav\nTitle=x\n");
        // The last Sound=0 line sets the value, so it is changed to 1 and RunWAV is inserted after
        // it, below the earlier pair.
        QTest::newRow("a later Sound line")
            << QByteArray("Sound=1\nRunWAV=a.wav\nSound=0\n") << true << "b.wav"
            << QByteArray("Sound=1\nRunWAV=a.wav\nSound=1\nRunWAV=b.wav\n");
        // The line foo continues Sound, so it becomes Sound=1 and RunWAV goes right after it.
        QTest::newRow("a line continuing Sound")
            << QByteArray("Sound=1\r\nfoo\r\nTitle=x\r\n") << true << "b.wav"
            << QByteArray("Sound=1\r\nSound=1\r\nRunWAV=b.wav\r\nTitle=x\r\n");
        QTest::newRow("neither") << QByteArray("Title=x\n") << true << "a.wav"
                                 << QByteArray("Title=x\nSound=1\nRunWAV=a.wav\n");
        QTest::newRow("ticked without a file")
            << QByteArray() << true << "" << QByteArray("Sound=1\r\nRunWAV=\r\n");
    }

    void setSound() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, on);
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        TimerFileDocument document(bytes);
        document.setSound(on, file);
        QCOMPARE(document.bytes(), expected);
        // Reading back gives the file only when the sound is on, and an empty name when it is off,
        // whatever file was passed.
        QCOMPARE(document.values().soundFile, on ? file : QString());
    }

    void readerDefaults() {
        // With no lines, every field keeps its default-constructed value except the form size,
        // which is 2760 by 4080.
        const TimerFileValues none = TimerFileValuesOfLines({});
        QCOMPARE(QSize(none.formWidth, none.formHeight), QSize(2760, 4080));
        TimerFileValues expected;
        expected.formWidth = 2760;
        expected.formHeight = 4080;
        QVERIFY(none == expected);

        // A width or height of 0 keeps the default, and so does 0.2, which rounds to 0 as an
        // integer.
        const TimerFileValues zero = TimerFileValuesOfLines({"FormWidth=0", "FormHeight=0.2", "FormX=0"});
        QCOMPARE(QSize(zero.formWidth, zero.formHeight), QSize(2760, 4080));
        // A missing file reads as nothing, with the defaults.
        QVERIFY(ReadTimerFileValues(m_platform->path("Missing.TMR")) == expected);
    }
};

QTEST_MAIN(TestTimerFileFormat)
#include "tst_timerfileformat.moc"
