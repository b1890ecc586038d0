/*
 * Checks quillon's timer-file functions one at a time. TimerFieldsFromLines turns file lines into
 * window fields, and ReadTimerFile and LoadTimerFile keep the file's bytes and lines next to those
 * fields. TimerFileLines and TimerFileBytes write fields back, either as a fresh 22-line file or,
 * given the loaded file, as its own lines with only the changed ones rewritten or appended.
 * PreviewTimer's texts are checked, and its time against the saved Time line. RenameTargetName
 * cleans a typed name, and AskAndRenameTimerFile is driven through the fake platform's prompter,
 * whose scripted answers and recorded boxes show what the user was asked.
 */
#include "fakes.h"

#include "quillon/timerproperties.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>

using FieldsEdit = std::function<void(TimerFields &)>;
// Registering both types lets them be QTest columns; TimerFields rows carry a whole expected set
// of fields.
Q_DECLARE_METATYPE(FieldsEdit)
Q_DECLARE_METATYPE(TimerFields)

namespace {

// Applies an edit to a copy of the given fields, an empty TimerFields by default, so a row states
// only its changes from a baseline.
TimerFields edited(const FieldsEdit &edit, TimerFields f = {}) {
    edit(f);
    return f;
}

// Field by field, so a failing comparison names the field.
QStringList dump(const TimerFields &f) {
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return {
        QStringLiteral("caption=") + f.caption,
        QStringLiteral("timeStart=") + f.timeStart,
        QStringLiteral("timeFinish=") + f.timeFinish,
        QStringLiteral("current=") + f.current,
        QStringLiteral("category=") + f.category,
        QStringLiteral("timerType=") + f.timerType,
        QStringLiteral("logDiary=") + flag(f.logDiary),
        QStringLiteral("popup=") + flag(f.popup),
        QStringLiteral("restart=") + flag(f.restart),
        QStringLiteral("countDown=") + flag(f.countDown),
        QStringLiteral("visible=") + flag(f.visible),
        QStringLiteral("run=") + flag(f.run),
        QStringLiteral("runExe=") + f.runExe,
        QStringLiteral("launchTimer=") + flag(f.launchTimer),
        QStringLiteral("launchTimerFile=") + f.launchTimerFile,
        QStringLiteral("sound=") + flag(f.sound),
        QStringLiteral("waveFile=") + f.waveFile,
        QStringLiteral("formLeft=") + f.formLeft,
        QStringLiteral("formTop=") + f.formTop,
        QStringLiteral("formWidth=") + f.formWidth,
        QStringLiteral("formHeight=") + f.formHeight,
    };
}

QByteArray crlf(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// The value after "key=" in the saved lines; a null text when the key is missing.
QString savedValue(const QStringList &lines, const QString &key) {
    for (const QString &line : lines)
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QString();
}

// The folder's entries, folders marked with a trailing "/".
QStringList listing(const QString &folder) {
    QStringList out;
    // Hidden entries are listed too, and names are sorted with letter case, so a stray file or a
    // second name that differs only in case shows up in the comparison.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries)
        out << info.fileName() + (info.isDir() ? QStringLiteral("/") : QString());
    out.sort(Qt::CaseSensitive);
    return out;
}

// The 22 lines come in the order savedKeysInTheTimersOrder expects, so index 21 is the Hidden
// line.
const QStringList kCounterFile = {
    QStringLiteral("Title=Coffee"),
    QStringLiteral("Start=10:00:00"),
    QStringLiteral("Stop=10:10:00"),
    QStringLiteral("Category=personal"),
    QStringLiteral("LogDiary=1"),
    QStringLiteral("CURRENT=10:04:12"),
    QStringLiteral("Running=0"),
    QStringLiteral("Popup=1"),
    QStringLiteral("Restart=0"),
    QStringLiteral("RunEXE=0"),
    QStringLiteral("RunTMR="),
    QStringLiteral("Sound=1"),
    QStringLiteral("RunWAV=/home/me/ring.wav"),
    QStringLiteral("Time=00:04:12"),
    QStringLiteral("TimerType=Counter"),
    QStringLiteral("Type=Counter"),
    QStringLiteral("Countdown=0"),
    QStringLiteral("FormX=1200"),
    QStringLiteral("FormY=900"),
    QStringLiteral("FormWidth=2760"),
    QStringLiteral("FormHeight=4080"),
    QStringLiteral("Hidden=0"),
};

} // namespace

// Each test gets a new fake platform, whose folder holds the files and whose prompter gives
// scripted answers and records the boxes shown.
class TestTimerProperties : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

private Q_SLOTS:
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

    // Each row gives file lines and the fields those lines should fill.
    void linesFillFields_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TimerFields>("expected");
        // Changes to what an empty file shows: no key set, the timer's window size.
        const auto row = [](const char *name, const QStringList &lines, const FieldsEdit &edit) {
            QTest::newRow(name) << lines << edited(edit, TimerFieldsFromLines({}));
        };
        row("Title", {"Title=Tea for two"}, [](TimerFields &f) { f.caption = "Tea for two"; });
        // Blanks inside and around the value are kept as written.
        row("value keeps its blanks", {"Title=  Tea "}, [](TimerFields &f) { f.caption = "  Tea "; });
        // Only the first "=" splits the key from the value.
        row("split at the first =", {"Title=a=b"}, [](TimerFields &f) { f.caption = "a=b"; });
        row("Start", {"Start=09:00:00"}, [](TimerFields &f) { f.timeStart = "09:00:00"; });
        row("Stop", {"Stop=0"}, [](TimerFields &f) { f.timeFinish = "0"; });
        row("CURRENT", {"CURRENT="}, [](TimerFields &f) { f.current = ""; });
        row("Category", {"Category=work"}, [](TimerFields &f) { f.category = "work"; });
        row("TimerType", {"TimerType=Alarm"}, [](TimerFields &f) { f.timerType = "Alarm"; });
        row("LogDiary=0", {"LogDiary=0"}, [](TimerFields &f) { f.logDiary = false; });
        row("logDiary lower case", {"logDiary=0"}, [](TimerFields &f) { f.logDiary = false; });
        // Keys need their exact spelling, with logDiary as the one other accepted form of
        // LogDiary, so LOGDIARY and title change nothing.
        row("LOGDIARY is no key", {"LOGDIARY=0"}, [](TimerFields &) {});
        row("title is no key", {"title=Tea"}, [](TimerFields &) {});
        row("Popup", {"Popup=1"}, [](TimerFields &f) { f.popup = true; });
        row("Restart", {"Restart=1"}, [](TimerFields &f) { f.restart = true; });
        // -1 is a number other than zero, so it switches Countdown on.
        row("Countdown -1", {"Countdown=-1"}, [](TimerFields &f) { f.countDown = true; });
        // Blanks around a flag's number are allowed.
        row("flag with blanks", {"Popup= 1 "}, [](TimerFields &f) { f.popup = true; });
        row("non-number leaves the box", {"Popup=1", "Popup=yes"}, [](TimerFields &f) { f.popup = true; });
        row("empty leaves the box", {"LogDiary=1", "LogDiary="}, [](TimerFields &f) { f.logDiary = true; });
        row("True in any case", {"Popup=tRUE", "Restart=True"}, [](TimerFields &f) {
            f.popup = true;
            f.restart = true;
        });
        // FALSE in capitals switches an earlier 1 back off.
        row("FALSE clears", {"Popup=1", "Popup=FALSE"}, [](TimerFields &) {});
        row("decimal flag", {"Countdown=0.5"}, [](TimerFields &f) { f.countDown = true; });
        // Hidden is held inverted, as the window's Visible box.
        row("Hidden=1 clears Visible", {"Hidden=1"}, [](TimerFields &f) { f.visible = false; });
        row("Hidden=0 ticks Visible", {"Hidden=1", "Hidden=0"}, [](TimerFields &) {});
        // A RunEXE value other than 0 ticks Run and names the program.
        row("RunEXE program", {"RunEXE=/usr/bin/xclock"}, [](TimerFields &f) {
            f.run = true;
            f.runExe = "/usr/bin/xclock";
        });
        row("RunEXE=0", {"RunEXE=0"}, [](TimerFields &) {});
        // RunEXE=0 means no program and clears one that an earlier line set.
        row("RunEXE=0 after a program", {"RunEXE=/usr/bin/xclock", "RunEXE=0"}, [](TimerFields &) {});
        row("RunTMR names a file", {"RunTMR=Tea.TMR"}, [](TimerFields &f) {
            f.launchTimer = true;
            f.launchTimerFile = "Tea.TMR";
        });
        // The timer then starts no next timer.
        row("RunTMR emptied", {"RunTMR=Tea.TMR", "RunTMR="}, [](TimerFields &) {});
        // The timer starts the file named 0 in MyTimers.
        row("RunTMR=0", {"RunTMR=0"}, [](TimerFields &f) {
            f.launchTimer = true;
            f.launchTimerFile = "0";
        });
        // Blanks around the 0 still read as no program.
        row("RunEXE blank 0", {"RunEXE= 0 "}, [](TimerFields &) {});
        row("RunWAV ticks Sound", {"RunWAV=ring.wav"}, [](TimerFields &f) {
            f.sound = true;
            f.waveFile = "ring.wav";
        });
        // Sound=1 is read both as the box and as a sound file named "1", the way the timer takes a
        // Sound line.
        row("Sound alone names the sound file", {"Sound=1"}, [](TimerFields &f) {
            f.sound = true;
            f.waveFile = "1";
        });
        // An empty RunWAV after it clears both the file and the box, which leaves the defaults.
        row("RunWAV after Sound", {"Sound=1", "RunWAV="}, [](TimerFields &) {});
        // Running, Time and Type have no field, so they change nothing.
        row("not shown", {"Running=1", "Time=01:00:00", "Type=Timer"}, [](TimerFields &) {});
        row("window place", {"FormX=1200", "FormY=900", "FormWidth=3000", "FormHeight=4500"},
            [](TimerFields &f) {
                f.formLeft = "1200";
                f.formTop = "900";
                f.formWidth = "3000";
                f.formHeight = "4500";
            });
        // FormX 1200.6 rounds to "1201", while FormY "x" and FormWidth 0 leave the defaults, as
        // the timer reads them.
        row("window place as the timer reads it", {"FormX=1200.6", "FormY=x", "FormWidth=0"},
            [](TimerFields &f) { f.formLeft = "1201"; });
        // The later line wins only for its own key; Start from the line in between stays.
        row("later line wins", {"Title=A", "Start=01:00:00", "Title=B"}, [](TimerFields &f) {
            f.caption = "B";
            f.timeStart = "01:00:00";
        });
        // Each line without "=" replaces the value of the last key, even a line that reads just
        // "Title", so the caption ends as "just text".
        row("lines without = continue the key", {"Title=A", "Title", "just text"},
            [](TimerFields &f) { f.caption = "just text"; });
        row("a blank line after the title empties it", {"Title=A", ""}, [](TimerFields &) {});
        // A line without "=" before any key is skipped.
        row("first line without =", {"Title", "Start=1"}, [](TimerFields &f) { f.timeStart = "1"; });
    }

    // Comparing the dumps makes a failure name the field that differs.
    void linesFillFields() {
        QFETCH(QStringList, lines);
        QFETCH(TimerFields, expected);
        QCOMPARE(dump(TimerFieldsFromLines(lines)), dump(expected));
    }

    // Each row gives raw bytes and the lines the document should split them into.
    void fileIsReadLineByLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("Title=a\r\nStart=b\r\n") << QStringList{"Title=a", "Start=b"};
        QTest::newRow("LF, no last line end")
            << QByteArray("Title=a\nStart=b") << QStringList{"Title=a", "Start=b"};
        // A blank line stays as an empty entry, while a final line end adds no empty line.
        QTest::newRow("blank line kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("UTF-8") << QByteArray("Title=Caf\xc3\xa9\r\n")
                               << QStringList{QStringLiteral("Title=Café")};
        // Bytes that are not valid UTF-8 are read as Latin-1, so both encodings give "Café".
        QTest::newRow("Latin-1") << QByteArray("Title=Caf\xe9\r\n")
                                 << QStringList{QStringLiteral("Title=Café")};
        // An empty file still reads as a file with no lines.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    // Besides the split lines, the document must keep the bytes exactly, and the loaded fields
    // must be the ones TimerFieldsFromLines makes from the same lines.
    void fileIsReadLineByLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_platform->path("Tea.TMR");
        QVERIFY(writeAll(path, bytes));
        const std::optional<LoadedTimerFile> read = ReadTimerFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(read->document.lines(), lines);
        QCOMPARE(read->document.bytes(), bytes);
        QCOMPARE(dump(read->fields), dump(TimerFieldsFromLines(lines)));
    }

    // A file named in another letter case is found when reading. Writing to that name overwrites
    // the existing file instead of adding a second one beside it.
    void fileNameIsResolvedWithoutLetterCase() {
        QVERIFY(writeAll(m_platform->path("tea.tmr"), "Title=Tea\r\n"));
        const std::optional<LoadedTimerFile> read = ReadTimerFile(m_platform->path("Tea.TMR"));
        QVERIFY(read.has_value());
        QCOMPARE(read->document.lines(), QStringList{"Title=Tea"});

        QString error;
        QVERIFY(WriteTimerFile(m_platform->path("Tea.TMR"), TimerFields{}, &error));
        QCOMPARE(listing(m_platform->folder()), QStringList{"tea.tmr"});
        QCOMPARE(readAll(m_platform->path("tea.tmr")), TimerFileBytes(TimerFields{}));
    }

    void unreadableFileIsNoFile_data() {
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("missing") << false;
        QTest::newRow("folder in its place") << true;
    }

    // A missing file and a folder at the path both read as no file, and neither case shows a box.
    void unreadableFileIsNoFile() {
        QFETCH(bool, folderInPlace);
        const QString path = m_platform->path("Tea.TMR");
        if (folderInPlace)
            QVERIFY(QDir().mkdir(path));
        QVERIFY(!ReadTimerFile(path).has_value());
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Writing over a folder fails with an error text and leaves the folder in place.
    void writeIntoAFolderFails() {
        const QString path = m_platform->path("Tea.TMR");
        QVERIFY(QDir().mkdir(path));
        QString error;
        QVERIFY(!WriteTimerFile(path, TimerFields{}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
    }

    // Each row sets kind, start, finish and current, then gives the expected kind word, time,
    // outcome text, which of the three fields show, and whether Reset is on.
    void preview_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("kindWord");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("reset");
        const QStringList all = {"start", "finish", "current"};
        const QString ran = QStringLiteral("This is a Stopwatch which has already run for ");
        const QString counts = QStringLiteral("This is a Counter which will count for ");

        // A Stopwatch's time runs from start to current, so 10:00:00 to 10:04:12 gives 00:04:12,
        // and its finish is hidden.
        QTest::newRow("stopwatch") << "Stopwatch"
                                   << "10:00:00"
                                   << "0"
                                   << "10:04:12"
                                   << "STOPWATCH"
                                   << "00:04:12" << ran + "00:04:12" << QStringList{"start", "current"}
                                   << true;
        QTest::newRow("stopwatch field by field")
            << "STOPWATCH"
            << "10:50:30"
            << ""
            << "11:10:20"
            << "STOPWATCH"
            << "00:19:50" << ran + "00:19:50" << QStringList{"start", "current"} << true;
        // Across midnight, 23:50:00 to 00:10:00 counts as 00:20:00.
        QTest::newRow("stopwatch across midnight")
            << "Stopwatch"
            << "23:50:00"
            << "0"
            << "00:10:00"
            << "STOPWATCH"
            << "00:20:00" << ran + "00:20:00" << QStringList{"start", "current"} << true;
        // A Counter counts from start to finish, 00:10:00 here, and its time is how long it has
        // run, from start to current.
        QTest::newRow("counter") << "Counter"
                                 << "10:00:00"
                                 << "10:10:00"
                                 << "10:04:12"
                                 << "COUNTER"
                                 << "00:04:12" << counts + "00:10:00\r\n(already counted for 00:04:12 )"
                                 << all << true;
        // Timer is handled as a counter: 23:55:00 to 00:05:00 is 00:10:00, and 23:55:00 to
        // 00:01:00 is 00:06:00.
        QTest::newRow("counter across midnight")
            << "Timer"
            << "23:55:00"
            << "00:05:00"
            << "00:01:00"
            << "TIMER"
            << "00:06:00" << counts + "00:10:00\r\n(already counted for 00:06:00 )" << all << true;
        // With no current time, the time is "0:00:00" with a one-digit hour and the outcome drops
        // the "already counted" part; a blank current does the same.
        QTest::newRow("counter, empty current") << "TIMER"
                                                << "10:00:00"
                                                << "10:10:00"
                                                << ""
                                                << "TIMER"
                                                << "0:00:00" << counts + "00:10:00" << all << true;
        QTest::newRow("counter, blank current") << "counter"
                                                << "10:00:00"
                                                << "10:10:00"
                                                << "  "
                                                << "COUNTER"
                                                << "0:00:00" << counts + "00:10:00" << all << true;
        // An Alarm shows only its finish, which is also its time, and its Reset is off.
        QTest::newRow("alarm") << "Alarm"
                               << "10:00:00"
                               << "07:30:00"
                               << "10:04:12"
                               << "ALARM"
                               << "07:30:00"
                               << "This is an Alarm which will go off at 07:30:00" << QStringList{"finish"}
                               << false;
        // An unknown kind gives no time and no outcome, shows all three fields and keeps Reset on.
        // The kind word is still the kind in capitals.
        QTest::newRow("unknown kind") << "Egg timer"
                                      << "10:00:00"
                                      << "10:10:00"
                                      << "10:04:12"
                                      << "EGG TIMER"
                                      << ""
                                      << "" << all << true;
        QTest::newRow("no kind") << ""
                                 << "10:00:00"
                                 << "10:10:00"
                                 << "10:04:12"
                                 << ""
                                 << ""
                                 << "" << all << true;
    }

    void preview() {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(QString, current);
        QFETCH(QString, kindWord);
        QFETCH(QString, time);
        QFETCH(QString, outcome);
        QFETCH(QStringList, shown);
        QFETCH(bool, reset);
        TimerFields f;
        f.timerType = kind;
        f.timeStart = start;
        f.timeFinish = finish;
        f.current = current;

        const TimerPreview p = PreviewTimer(f);
        QCOMPARE(p.kindWord, kindWord);
        QCOMPARE(p.time, time);
        QCOMPARE(p.outcome, outcome);
        // knownKind is expected exactly when the row has an outcome text.
        QCOMPARE(p.knownKind, !outcome.isEmpty());
        QStringList shownNow;
        if (p.showStart)
            shownNow << "start";
        if (p.showFinish)
            shownNow << "finish";
        if (p.showCurrent)
            shownNow << "current";
        QCOMPARE(shownNow, shown);
        QCOMPARE(p.resetEnabled, reset);
        // The Time line of a fresh save must equal the preview's time, so what the window shows
        // and what the file stores agree.
        QCOMPARE(savedValue(TimerFileLines(f), "Time"), time);
    }

    // Each row's lines are loaded and saved again. asWrittenAfresh says whether a save without the
    // loaded file would give the same bytes.
    void loadThenSaveKeepsTheFile_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("asWrittenAfresh"); // the 22 lines a new file gets from the same fields
        QTest::newRow("counter, visible") << kCounterFile << true;
        QStringList hidden = kCounterFile;
        hidden[21] = QStringLiteral("Hidden=1");
        QTest::newRow("counter, hidden") << hidden << true;
        // The non-ASCII caption goes through crlf as UTF-8 and must come back unchanged.
        QTest::newRow("stopwatch with every action") << QStringList{"Title=Länge",
                                                                    "Start=08:00:00",
                                                                    "Stop=0",
                                                                    "Category=",
                                                                    "LogDiary=0",
                                                                    "CURRENT=08:30:15",
                                                                    "Running=0",
                                                                    "Popup=0",
                                                                    "Restart=1",
                                                                    "RunEXE=/usr/bin/xclock",
                                                                    "RunTMR=/data/Next.TMR",
                                                                    "Sound=0",
                                                                    "RunWAV=",
                                                                    "Time=00:30:15",
                                                                    "TimerType=Stopwatch",
                                                                    "Type=Stopwatch",
                                                                    "Countdown=1",
                                                                    "FormX=0",
                                                                    "FormY=0",
                                                                    "FormWidth=300",
                                                                    "FormHeight=800",
                                                                    "Hidden=1"}
                                                     << true;
        // Values the timer reads otherwise than they are written ("x" and an empty width).
        QTest::newRow("alarm") << QStringList{"Title=Wake",    "Start=22:00:00", "Stop=07:30:00",
                                              "Category=home", "LogDiary=1",     "CURRENT=",
                                              "Running=0",     "Popup=1",        "Restart=0",
                                              "RunEXE=0",      "RunTMR=",        "Sound=0",
                                              "RunWAV=",       "Time=07:30:00",  "TimerType=ALARM",
                                              "Type=ALARM",    "Countdown=0",    "FormX=-15",
                                              "FormY=x",       "FormWidth=",     "FormHeight=4080",
                                              "Hidden=0"}
                               << false;
    }

    // With the loaded file, saving unchanged fields must give back the original bytes. Without it,
    // TimerFileBytes writes a fresh 22-line file, which matches only in the rows marked so.
    void loadThenSaveKeepsTheFile() {
        QFETCH(QStringList, lines);
        QFETCH(bool, asWrittenAfresh);
        const LoadedTimerFile loaded = LoadTimerFile(TimerFileDocument(crlf(lines)));
        QCOMPARE(TimerFileBytes(loaded.fields, &loaded), crlf(lines));
        QCOMPARE(TimerFileBytes(loaded.fields) == crlf(lines), asWrittenAfresh);
    }

    // A favourite as the main window writes it: its own order, no window place, no sound lines.
    void saveWritesOnlyWhatWasEdited_data() {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<FieldsEdit>("edit");
        QTest::addColumn<QStringList>("saved");
        const QStringList favourite = {"Title=Tea",  "Start=10:00:00", "Stop=",         "Category=",
                                       "LogDiary=1", "CURRENT=",       "Running=1",     "Popup=0",
                                       "Restart=0",  "RunEXE=",        "Time=00:00:00", "TimerType=TIMER",
                                       "Type=TIMER", "Countdown=0",    "RunTMR="};
        // Replaces every line of the key with the given line, which builds each expected file from
        // the favourite.
        const auto with = [](QStringList lines, const QString &key, const QString &line) {
            for (QString &l : lines)
                if (l.startsWith(key + QLatin1Char('=')))
                    l = line;
            return lines;
        };
        QTest::newRow("no change") << favourite << FieldsEdit([](TimerFields &) {}) << favourite;
        QTest::newRow("caption") << favourite << FieldsEdit([](TimerFields &f) { f.caption = "Green tea"; })
                                 << with(favourite, "Title", "Title=Green tea");
        // The favourite has no FormWidth line, so the edit appends one at the end.
        QTest::newRow("width only") << favourite << FieldsEdit([](TimerFields &f) { f.formWidth = "3000"; })
                                    << favourite + QStringList{"FormWidth=3000"};
        QTest::newRow("hidden") << favourite << FieldsEdit([](TimerFields &f) { f.visible = false; })
                                << favourite + QStringList{"Hidden=1"};
        // Switching the sound on appends both lines, Sound before RunWAV.
        QTest::newRow("sound") << favourite
                               << FieldsEdit([](TimerFields &f) { f.sound = true, f.waveFile = "ring.wav"; })
                               << favourite + QStringList{"Sound=1", "RunWAV=ring.wav"};
        // Changing an action leaves Running=1 as it was.
        QTest::newRow("an action keeps Running")
            << favourite << FieldsEdit([](TimerFields &f) { f.popup = true; })
            << with(favourite, "Popup", "Popup=1");
        // Changing a time rewrites Running as 0 and works Time out again. With an empty current,
        // the Time line is "0:00:00", as in the preview rows.
        QTest::newRow("a time clears Running")
            << favourite << FieldsEdit([](TimerFields &f) { f.timeFinish = "10:10:00"; })
            << with(with(with(favourite, "Stop", "Stop=10:10:00"), "Running", "Running=0"), "Time",
                    "Time=0:00:00");
        // Setting current to the start, as Reset does, also clears Running, and Time becomes
        // 00:00:00 because no time has passed.
        QTest::newRow("Reset clears Running")
            << favourite << FieldsEdit([](TimerFields &f) { f.current = f.timeStart; })
            << with(with(with(favourite, "CURRENT", "CURRENT=10:00:00"), "Running", "Running=0"), "Time",
                    "Time=00:00:00");
        // Popup=True and the other lines stay as written because the fields read from them are
        // unchanged; only the edited Restart is appended.
        QTest::newRow("values the window cannot show are kept")
            << QStringList{"logDiary=1", "Popup=True", "Running=-1", "RunEXE=0", "TimerType=Alarm"}
            << FieldsEdit([](TimerFields &f) { f.restart = true; })
            << QStringList{"logDiary=1", "Popup=True",      "Running=-1",
                           "RunEXE=0",   "TimerType=Alarm", "Restart=1"};
        QTest::newRow("the later of two lines")
            << QStringList{"Title=A", "Title=B"} << FieldsEdit([](TimerFields &f) { f.caption = "C"; })
            << QStringList{"Title=A", "Title=C"};
        QTest::newRow("unknown lines kept") << QStringList{"Unknown=1", "title=x", "Title=A", "countDown=0"}
                                            << FieldsEdit([](TimerFields &f) { f.caption = "B"; })
                                            << QStringList{"Unknown=1", "title=x", "Title=B", "countDown=0"};
        // The new RunWAV line goes right after Sound=1, because the later line is the one that
        // decides the sound file.
        QTest::newRow("RunWAV before Sound")
            << QStringList{"RunWAV=", "Sound=1", "Title=A"}
            << FieldsEdit([](TimerFields &f) { f.waveFile = "ring.wav"; })
            << QStringList{"RunWAV=", "Sound=1", "RunWAV=ring.wav", "Title=A"};
    }

    // Both the lines and the bytes are checked, so the CR LF ends of the saved file are compared
    // too.
    void saveWritesOnlyWhatWasEdited() {
        QFETCH(QStringList, file);
        QFETCH(FieldsEdit, edit);
        QFETCH(QStringList, saved);
        const LoadedTimerFile loaded = LoadTimerFile(TimerFileDocument(crlf(file)));
        QCOMPARE(TimerFileLines(edited(edit, loaded.fields), &loaded), saved);
        QCOMPARE(TimerFileBytes(edited(edit, loaded.fields), &loaded), crlf(saved));
    }

    // Each row edits empty fields, saves them fresh, and names one key together with the value its
    // line must hold.
    void savedValues_data() {
        QTest::addColumn<FieldsEdit>("edit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const auto row = [](const char *name, const FieldsEdit &edit, const char *key, const char *value) {
            QTest::newRow(name) << edit << QString::fromLatin1(key) << QString::fromUtf8(value);
        };
        // Running is written as 0 whatever the fields hold.
        row(
            "Running is always 0", [](TimerFields &) {}, "Running", "0");
        // An unticked Run writes RunEXE=0 even when the field holds a program; in the same way, an
        // unticked Run TIMER writes an empty RunTMR.
        row(
            "Run unticked", [](TimerFields &f) { f.runExe = "/usr/bin/xclock"; }, "RunEXE", "0");
        row(
            "Run ticked", [](TimerFields &f) { f.run = true, f.runExe = "/usr/bin/xclock"; }, "RunEXE",
            "/usr/bin/xclock");
        row(
            "Run TIMER unticked", [](TimerFields &f) { f.launchTimerFile = "Tea.TMR"; }, "RunTMR", "");
        row(
            "Run TIMER ticked", [](TimerFields &f) { f.launchTimer = true, f.launchTimerFile = "Tea.TMR"; },
            "RunTMR", "Tea.TMR");
        // With the sound off, Sound=0 and an empty RunWAV are written whatever the sound file
        // field holds.
        row(
            "sound off: no flag", [](TimerFields &f) { f.waveFile = "ring.wav"; }, "Sound", "0");
        row(
            "sound off: no file", [](TimerFields &f) { f.waveFile = "ring.wav"; }, "RunWAV", "");
        row(
            "sound on: flag", [](TimerFields &f) { f.sound = true, f.waveFile = "ring.wav"; }, "Sound", "1");
        row(
            "sound on: file", [](TimerFields &f) { f.sound = true, f.waveFile = "ring.wav"; }, "RunWAV",
            "ring.wav");
        row(
            "not visible", [](TimerFields &f) { f.visible = false; }, "Hidden", "1");
        row(
            "diary off", [](TimerFields &f) { f.logDiary = false; }, "LogDiary", "0");
        // The kind is written to both TimerType and Type.
        row(
            "kind in TimerType", [](TimerFields &f) { f.timerType = "Alarm"; }, "TimerType", "Alarm");
        row(
            "kind in Type", [](TimerFields &f) { f.timerType = "Alarm"; }, "Type", "Alarm");
        // Every CR and every LF in a value becomes one blank, so "Tea\r\nRunning=1" is written as
        // "Tea  Running=1" with two blanks and adds no line.
        row(
            "CR LF in the caption", [](TimerFields &f) { f.caption = "Tea\r\nRunning=1"; }, "Title",
            "Tea  Running=1");
        row(
            "LF in the program", [](TimerFields &f) { f.run = true, f.runExe = "/bin/a\nb"; }, "RunEXE",
            "/bin/a b");
        row(
            "CR in a place", [](TimerFields &f) { f.formHeight = "800\r"; }, "FormHeight", "800 ");
        row(
            "CR in the kind", [](TimerFields &f) { f.timerType = "Alarm\r"; }, "Type", "Alarm ");
    }

    // Beyond the value, the line ends are counted: exactly 22 LF, 22 CR LF and 22 CR, so no value
    // adds a line end of its own.
    void savedValues() {
        QFETCH(FieldsEdit, edit);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const TimerFields f = edited(edit);
        const QStringList lines = TimerFileLines(f);
        QCOMPARE(savedValue(lines, key), value);
        // Whatever the values hold, the file keeps its 22 lines.
        const QByteArray bytes = TimerFileBytes(f);
        QCOMPARE(bytes.count('\n'), 22);
        QCOMPARE(bytes.count("\r\n"), 22);
        QCOMPARE(bytes.count('\r'), 22);
    }

    // The key is the text before the first "=" on each line of a fresh empty file, and the keys
    // must come in this order.
    void savedKeysInTheTimersOrder() {
        QStringList keys;
        for (const QString &line : TimerFileLines(TimerFields{}))
            keys << line.section(QLatin1Char('='), 0, 0);
        QCOMPARE(keys, (QStringList{"Title",   "Start",     "Stop",       "Category", "LogDiary",  "CURRENT",
                                    "Running", "Popup",     "Restart",    "RunEXE",   "RunTMR",    "Sound",
                                    "RunWAV",  "Time",      "TimerType",  "Type",     "Countdown", "FormX",
                                    "FormY",   "FormWidth", "FormHeight", "Hidden"}));
    }

    void renameTargetName_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        // A name without an extension gets .TMR. An existing .tmr is kept in its own case, while
        // any other extension gets .TMR added after it.
        QTest::newRow("extension added") << "Coffee"
                                         << "Coffee.TMR";
        QTest::newRow("extension kept, any case") << "Coffee.tmr"
                                                  << "Coffee.tmr";
        QTest::newRow("other extension") << "Coffee.txt"
                                         << "Coffee.txt.TMR";
        // Slash, backslash and control characters, here a tab and DEL, each become "_", so
        // "a\tb\x7f" gives "a_b_.TMR". Dots are kept, so "../x" gives ".._x.TMR".
        QTest::newRow("slash") << "a/b"
                               << "a_b.TMR";
        QTest::newRow("backslash") << "a\\b"
                                   << "a_b.TMR";
        QTest::newRow("control characters") << QStringLiteral("a\tb\x7f") << "a_b_.TMR";
        QTest::newRow("up a folder") << "../x"
                                     << ".._x.TMR";
        // Blanks around the name are trimmed, and an empty or blank answer gives an empty name.
        QTest::newRow("blanks around") << "  Tea  "
                                       << "Tea.TMR";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
    }

    void renameTargetName() {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QCOMPARE(RenameTargetName(answer), name);
    }

    // Each row gives the folder's files (a trailing "/" marks a folder), the file being renamed,
    // the typed answer, the Yes or No answer, the folder afterwards, the new name, and the titles
    // of the boxes shown.
    void rename_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QVariant>("answer"); // a text, or invalid for Cancel
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("renamedTo"); // empty: the file keeps its name
        QTest::addColumn<QStringList>("boxes");
        const QStringList question = {"Renaming Timer File"};
        const QStringList failure = {"Error renaming File"};

        QTest::newRow("yes") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("Coffee") << true
                             << QStringList{"Coffee.TMR"} << "Coffee.TMR" << question;
        QTest::newRow("no") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("Coffee") << false
                            << QStringList{"Tea.TMR"} << "" << question;
        QTest::newRow("own extension") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("Coffee.tmr")
                                       << true << QStringList{"Coffee.tmr"} << "Coffee.tmr" << question;
        // Cancel, an empty answer and the unchanged name all end the rename with no box at all.
        QTest::newRow("cancel") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant() << true
                                << QStringList{"Tea.TMR"} << "" << QStringList{};
        QTest::newRow("empty answer") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("") << true
                                      << QStringList{"Tea.TMR"} << "" << QStringList{};
        QTest::newRow("same name") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("Tea") << true
                                   << QStringList{"Tea.TMR"} << "" << QStringList{};
        // A change of letter case alone is asked about and then carried out.
        QTest::newRow("letter case only") << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("TEA.tmr")
                                          << true << QStringList{"TEA.tmr"} << "TEA.tmr" << question;
        QTest::newRow("name of another file")
            << QStringList{"Coffee.TMR", "Tea.TMR"} << "Tea.TMR" << QVariant("Coffee") << true
            << QStringList{"Coffee.TMR", "Tea.TMR"} << "" << failure;
        // An existing file counts as a clash even when its name differs only in case, and the
        // clash is reported without asking first.
        QTest::newRow("another file in other case")
            << QStringList{"Tea.TMR", "coffee.tmr"} << "Tea.TMR" << QVariant("Coffee") << true
            << QStringList{"Tea.TMR", "coffee.tmr"} << "" << failure;
        QTest::newRow("case change onto another file")
            << QStringList{"Tea.TMR", "tea.TMR"} << "Tea.TMR" << QVariant("TEA") << true
            << QStringList{"Tea.TMR", "tea.TMR"} << "" << failure;
        QTest::newRow("name of a folder")
            << QStringList{"Coffee.TMR/", "Tea.TMR"} << "Tea.TMR" << QVariant("Coffee") << true
            << QStringList{"Coffee.TMR/", "Tea.TMR"} << "" << failure;
        QTest::newRow("slash in the name")
            << QStringList{"Tea.TMR"} << "Tea.TMR" << QVariant("../Coffee") << true
            << QStringList{".._Coffee.TMR"} << ".._Coffee.TMR" << question;
        // When the file is gone, the question is still asked, the rename then fails, and a failure
        // box follows.
        QTest::newRow("file gone meanwhile") << QStringList{"Other.TMR"} << "Tea.TMR" << QVariant("Coffee")
                                             << true << QStringList{"Other.TMR"} << "" << question + failure;
    }

    // Files go into a Lists folder beside MyTimers, and each holds its own name as content. After
    // a rename, the content shows which file moved and that no file was overwritten.
    void rename() {
        QFETCH(QStringList, files);
        QFETCH(QString, current);
        QFETCH(QVariant, answer);
        QFETCH(bool, yes);
        QFETCH(QStringList, after);
        QFETCH(QString, renamedTo);
        QFETCH(QStringList, boxes);

        // The edited file's own folder, not MyTimers.
        const QString folder = m_platform->path("Lists");
        QVERIFY(QDir().mkdir(folder));
        for (const QString &name : files) {
            if (name.endsWith('/'))
                QVERIFY(QDir(folder).mkdir(name.chopped(1)));
            else
                QVERIFY(writeAll(folder + '/' + name, name.toUtf8()));
        }
        // The prompter hands back the scripted text or Cancel for the name, and the scripted Yes
        // or No for the question.
        m_platform->prompter.answerInput(answer.isValid() ? std::optional<QString>(answer.toString())
                                                          : std::nullopt);
        m_platform->prompter.answer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);

        const std::optional<QString> renamed = AskAndRenameTimerFile(folder + '/' + current);

        QStringList titles;
        for (const Prompter::Box &box : m_platform->prompter.asked)
            titles << box.title;
        QCOMPARE(titles, boxes);
        QCOMPARE(listing(folder), after);
        // The MyTimers root holds only the Lists folder, so nothing was written outside the file's
        // own folder.
        QCOMPARE(listing(m_platform->folder()), QStringList{"Lists/"});
        if (renamedTo.isEmpty()) {
            QVERIFY(!renamed.has_value());
        } else {
            QVERIFY(renamed.has_value());
            QCOMPARE(*renamed, folder + '/' + renamedTo);
            QCOMPARE(readAll(*renamed), current.toUtf8());
        }
        // Every file still under its own name keeps its content.
        for (const QString &name : files)
            if (!name.endsWith('/') && after.contains(name))
                QCOMPARE(readAll(folder + '/' + name), name.toUtf8());
    }

    // Three renames run in a row: No to the question, a name that clashes with Milk.TMR, and a
    // file that is gone. The clash shows no question, so the four boxes are question, clash,
    // question and failure.
    void renameBoxTexts() {
        QVERIFY(writeAll(m_platform->path("Tea.TMR"), "x"));
        QVERIFY(writeAll(m_platform->path("Milk.TMR"), "y"));
        FakePrompter &prompter = m_platform->prompter;

        prompter.answerInput(QStringLiteral("Coffee"));
        prompter.answer(Prompter::Answer::No);
        QVERIFY(!AskAndRenameTimerFile(m_platform->path("Tea.TMR")));
        prompter.answerInput(QStringLiteral("milk"));
        QVERIFY(!AskAndRenameTimerFile(m_platform->path("Tea.TMR")));
        prompter.answerInput(QStringLiteral("Coffee"));
        prompter.answer(Prompter::Answer::Yes);
        QVERIFY(!AskAndRenameTimerFile(m_platform->path("Gone.TMR")));

        // Each call asks for the new name with the same prompt.
        QCOMPARE(prompter.inputPrompts, QStringList(3, QStringLiteral("Enter the new name of the file")));
        QCOMPARE(prompter.asked.size(), 4);
        const Prompter::Box &question = prompter.asked[0];
        QCOMPARE(question.title, QStringLiteral("Renaming Timer File"));
        QCOMPARE(question.text, QStringLiteral("Renaming timer file from : \r\nTea.TMR\r\n to - Coffee.TMR"));
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
        const Prompter::Box &exists = prompter.asked[1];
        QCOMPARE(exists.title, QStringLiteral("Error renaming File"));
        QCOMPARE(exists.text, QStringLiteral("Problem renaming file from Tea.TMR to milk.TMR\r\n"
                                             "A file of that name already exists."));
        QCOMPARE(exists.buttons, Prompter::Buttons::Ok);
        QCOMPARE(exists.icon, Prompter::Icon::Critical);
        // The failure box for a missing file ends with the system's text for ENOENT, the reason
        // the rename failed.
        const Prompter::Box &gone = prompter.asked[3];
        QCOMPARE(gone.text, QStringLiteral("Problem renaming file from Gone.TMR to Coffee.TMR\r\n") +
                                qt_error_string(ENOENT));
        QCOMPARE(gone.icon, Prompter::Icon::Critical);
    }

    void renameOffersTheCurrentName() {
        // Accepting the offered text unchanged is the same name: nothing is asked or renamed.
        QVERIFY(writeAll(m_platform->path("Tea.TMR"), "x"));
        QVERIFY(!AskAndRenameTimerFile(m_platform->path("Tea.TMR")));
        // Only the name was asked for, and no box was shown.
        QCOMPARE(m_platform->prompter.inputPrompts.size(), 1);
        QVERIFY(m_platform->prompter.asked.isEmpty());
        QCOMPARE(listing(m_platform->folder()), QStringList{"Tea.TMR"});
    }
};

QTEST_MAIN(TestTimerProperties)
#include "tst_timerproperties.moc"
