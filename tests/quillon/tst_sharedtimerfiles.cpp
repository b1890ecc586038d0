// One table of timer files read by both programs: what the timer does with a file (clsTimer's
// CreateFromFile) and what quillon shows of it (its loader and its properties window) must agree,
// and quillon saving a file writes only the lines of what the user changed.

#include "fakes.h"

#include "quillon/frmtimerproperties.h"
#include "quillon/quillonfiles.h"
#include "quillon/timerproperties.h"
#include "support/pathtext.h"
#include "timer/engine/clstimer.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerfiletrust.h"

#include <QtTest>

#include <functional>
#include <memory>

using FieldsEdit = std::function<void(TimerFields &)>;
// Registering the std::function as a metatype is what lets editWritesOnlyItsLines_data carry an
// edit in a QTest column and lets QFETCH hand it back.
Q_DECLARE_METATYPE(FieldsEdit)

namespace {

// Both views write their flags through this, so a set flag reads "1" in either list and the two
// lists can be compared entry for entry.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// What the timer does with a file, one "what=value" entry each.
QStringList timerView(const clsTimer &t) {
    // The program and next-timer entries come from TimerFileTrust::ActionsOf for the timer just
    // read, not from the raw RunEXE and RunTMR values, so the view holds the actions as that
    // function reports them.
    const TimerFileTrust::Actions actions = TimerFileTrust::ActionsOf(t);
    // The entries and their order match quillonView, because bothProgramsReadTheSame compares the
    // two lists whole. The place entry prints the timer's four numbers, so "FormX=1500.6" shows
    // here as 1501.
    return {
        QStringLiteral("caption=") + t.caption,
        QStringLiteral("start=") + t.TimeStart,
        QStringLiteral("stop=") + t.TimeFinish,
        QStringLiteral("current=") + t.TimeCurrent,
        QStringLiteral("category=") + t.Category,
        QStringLiteral("kind=") + t.TimerType,
        QStringLiteral("diary=") + flag(t.IsLaunchRecordDiary),
        QStringLiteral("popup=") + flag(t.IsLaunchPopUp),
        QStringLiteral("restart=") + flag(t.IsRestart),
        QStringLiteral("countdown=") + flag(t.IsCountdown),
        QStringLiteral("hidden=") + flag(t.IsHidden),
        QStringLiteral("program=") + actions.program,
        QStringLiteral("next=") + actions.nextTimer,
        // A sound file switches the sound on.
        QStringLiteral("sound=") + t.LaunchWAV,
        QStringLiteral("place=%1,%2,%3,%4").arg(t.FormX).arg(t.FormY).arg(t.FormWidth).arg(t.FormHeight),
    };
}

// What quillon's fields say the timer will do, in the same entries.
QStringList quillonView(const TimerFields &f) {
    // The timer takes a next timer without a folder from MyTimers.
    QString next = f.launchTimer ? f.launchTimerFile : QString();
    // A next timer given as a bare name is made into a path the way the timer resolves it. With
    // "RunTMR=Next" the timer's view holds "{MyTimers}/Next.TMR", so TimerFilePath must give that
    // same path for the lists to be equal. A name that has a folder is kept as written.
    if (!next.isEmpty() && FolderPart(next).isEmpty())
        next = TimerFilePath(next);
    // Each entry is what the fields make the timer do. A program or sound file counts only when
    // its box is ticked, hidden is the opposite of visible, and the place joins the loader's four
    // texts with commas in the timer's format.
    return {
        QStringLiteral("caption=") + f.caption,
        QStringLiteral("start=") + f.timeStart,
        QStringLiteral("stop=") + f.timeFinish,
        QStringLiteral("current=") + f.current,
        QStringLiteral("category=") + f.category,
        QStringLiteral("kind=") + f.timerType,
        QStringLiteral("diary=") + flag(f.logDiary),
        QStringLiteral("popup=") + flag(f.popup),
        QStringLiteral("restart=") + flag(f.restart),
        QStringLiteral("countdown=") + flag(f.countDown),
        QStringLiteral("hidden=") + flag(!f.visible),
        QStringLiteral("program=") + (f.run ? f.runExe : QString()),
        QStringLiteral("next=") + next,
        QStringLiteral("sound=") + (f.sound ? f.waveFile : QString()),
        QStringLiteral("place=") + f.formLeft + ',' + f.formTop + ',' + f.formWidth + ',' + f.formHeight,
    };
}

// Every line ends in CR LF, the last one included, as the timer window writes its files.
QByteArray crlf(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// A counter as the timer window saves it.
const QStringList kCounterLines = {
    "Title=Coffee",
    "Start=10:00:00",
    "Stop=10:10:00",
    "Category=personal",
    "LogDiary=1",
    "CURRENT=10:04:12",
    "Running=0",
    "Popup=1",
    "Restart=0",
    "RunEXE=0",
    "RunTMR=",
    "Sound=1",
    "RunWAV=/snd/ring.wav",
    "Time=00:04:12",
    "TimerType=Counter",
    "Type=Timer - 00:10:00",
    "Countdown=0",
    "FormX=1200",
    "FormY=900",
    "FormWidth=2760",
    "FormHeight=4080",
    "Hidden=0",
};

// A favourite as timer ships it: "RunWAV=" before "Sound=1" (the sound on, its file "1"), the
// diary key spelt "logDiary", and "countDown", which no program reads.
const QByteArray kShippedFavourite =
    "Title=15 Minute Coffee Break\r\nStart=22:00:00\r\nStop=22:15:00\r\nCategory=Coffee\r\nlogDiary=1\r\n"
    "CURRENT=\r\nRunning=1\r\nPopup=0\r\nRestart=0\r\nRunEXE=\r\nRunWAV=\r\nSound=1\r\nTime=00:00:00\r\n"
    "TimerType=Counter\r\nType=Timer - 00:15:00\r\ncountDown=0\r\n";

// A file made by quillon's "Add New Timer": it has no LogDiary line.
QByteArray newTimerFile() {
    // Built from quillon's own NewTimerLines and TimerFileBytes on each call, so the input of
    // "diary on in a new timer file" and its expected bytes come from the same lines.
    return TimerFileBytes(NewTimerLines(NewTimerKind::Timer, QStringLiteral("Tea")));
}

// Forty thousand characters on one line check that no reader or writer cuts a long value.
const QString kLongCaption(40000, QLatin1Char('c'));

} // namespace

// Each test puts bytes into a file in the fake platform's folder. It then reads the file with
// clsTimer, quillon's loader and the properties window, or saves it through quillon, and compares
// what each side ends up with.
class TestSharedTimerFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

    // Writes the bytes to Tea.TMR in the fake folder and returns its path. A failed write only
    // warns, so it shows up as a mismatch in the checks that follow.
    QString put(const QByteArray &bytes) {
        const QString path = m_platform->path("Tea.TMR");
        if (!writeAll(path, bytes))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    // CreateFromFile's result is not looked at: the tests compare the state of the timer it leaves
    // behind.
    static clsTimer readByTimer(const QString &path) {
        clsTimer timer;
        timer.CreateFromFile(path);
        return timer;
    }

private Q_SLOTS:
    // QtTest runs init and cleanup around every test function and every data row, so each row
    // starts with a new fake folder and no file left over from the row before.
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

    // The facts are the entries a row is about. The test checks each one in the timer's view and
    // then compares the whole view with quillon's. {MyTimers} stands for the fake MyTimers folder,
    // whose path is only known when the test runs.
    void bothProgramsReadTheSame_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>(
            "facts"); // entries the timer's view must hold; {MyTimers} is the folder
        const auto row = [](const char *name, const QByteArray &bytes, const QStringList &facts) {
            QTest::newRow(name) << bytes << facts;
        };
        row("saved from a timer window", crlf(kCounterLines),
            {"caption=Coffee", "diary=1", "sound=/snd/ring.wav", "place=1200,900,2760,4080", "program="});
        row("shipped favourite", kShippedFavourite,
            {"diary=1", "sound=1", "countdown=0", "place=0,0,2760,4080"});
        row("Add New Timer, no LogDiary line", newTimerFile(), {"caption=Tea", "diary=0", "kind=Counter"});
        row("LogDiary", "LogDiary=1\r\n", {"diary=1"});
        row("logDiary", "logDiary=1\r\n", {"diary=1"});
        row("LOGDIARY is no key", "LOGDIARY=1\r\n", {"diary=0"});
        row("flags True and tRUE", "Popup=True\r\nRestart=tRUE\r\n", {"popup=1", "restart=1"});
        row("flag FALSE after 1", "Popup=1\r\nPopup=FALSE\r\n", {"popup=0"});
        // Any number other than zero switches a flag on: 0.5 and -1 give 1, and 0.0 gives 0.
        row("decimal flags", "Popup=0.5\r\nRestart=0.0\r\nCountdown=-1\r\n",
            {"popup=1", "restart=0", "countdown=1"});
        // Text that is no number and no True or False leaves the flag as an earlier line set it,
        // so "yes" and the empty value keep Hidden at 1.
        row("a flag that is no flag leaves it", "Hidden=1\r\nHidden=yes\r\nHidden=\r\n", {"hidden=1"});
        // A line without "=" becomes the whole value of the last key seen. "and" and then "cake"
        // each replace the title, so the caption ends as "cake".
        row("continuation lines", "Title=Coffee\r\nand\r\ncake\r\nStart=10:00:00\r\n",
            {"caption=cake", "start=10:00:00"});
        row("blank line after the title", "Title=Coffee\r\n\r\nStart=10:00:00\r\n", {"caption="});
        row("first line without =", "Coffee\r\nTitle=Tea\r\n", {"caption=Tea"});
        row("continuing an unknown key", "Unknown=1\r\nmore\r\nTitle=Tea\r\n", {"caption=Tea"});
        row("unknown keys and key spellings", "title=x\r\nTitle =y\r\nTitle=Tea\r\nType=Counter\r\n",
            {"caption=Tea", "kind="});
        row("LF", "Title=Tea\nCategory=home\n", {"caption=Tea", "category=home"});
        row("mixed line ends", "Title=Tea\nCategory=home\r\nStart=1\n", {"category=home", "start=1"});
        row("no last line end", "Title=Tea\r\nCategory=home", {"category=home"});
        row("CR as the last byte", "Title=Tea\r\nCategory=home\r", {"category=home"});
        row("40,000-character caption", "Title=" + kLongCaption.toUtf8() + "\r\nTimerType=Stopwatch\r\n",
            {"caption=" + kLongCaption});
        row("Latin-1 and UTF-8", "Title=Caf\xe9\r\nCategory=th\xc3\xa9\r\n",
            {QStringLiteral("caption=Café"), QStringLiteral("category=thé")});
        row("Sound then RunWAV", "Sound=1\r\nRunWAV=/snd/ring.wav\r\n", {"sound=/snd/ring.wav"});
        row("Sound then empty RunWAV", "Sound=1\r\nRunWAV=\r\n", {"sound="});
        // The later line decides the sound: Sound=1 after RunWAV sets the sound file to "1".
        row("RunWAV then Sound", "RunWAV=/snd/ring.wav\r\nSound=1\r\n", {"sound=1"});
        row("Sound=0 alone", "Sound=0\r\n", {"sound=0"});
        row("duplicate keys", "Title=A\r\nCategory=x\r\nTitle=B\r\n", {"caption=B", "category=x"});
        row("RunEXE=0", "RunEXE=0\r\n", {"program="});
        row("RunEXE blank 0", "RunEXE= 0 \r\n", {"program="});
        row("RunEXE program", "RunEXE=/usr/bin/xterm\r\n", {"program=/usr/bin/xterm"});
        row("RunTMR name", "RunTMR=Next\r\n", {"next={MyTimers}/Next.TMR"});
        row("RunTMR path", "RunTMR=/srv/Next.TMR\r\n", {"next=/srv/Next.TMR"});
        row("RunTMR emptied", "RunTMR=Next\r\nRunTMR=\r\n", {"next="});
        // FormX rounds 1500.6 to 1501, the text "junk" gives 0, a width of 0 falls back to 2760,
        // and a height of 40000 is kept.
        row("window place", "FormX=1500.6\r\nFormY=junk\r\nFormWidth=0\r\nFormHeight=40000\r\n",
            {"place=1501,0,2760,40000"});
        // An empty file gives the defaults: no caption, no diary, and the window at 0,0 with a
        // size of 2760 by 4080.
        row("empty file", "", {"caption=", "diary=0", "place=0,0,2760,4080"});
    }

    // Three readers go over the same file: the timer, quillon's ReadTimerFile and the properties
    // window. The loader's view must equal the timer's, and the window must hold exactly the
    // loader's fields.
    void bothProgramsReadTheSame() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, facts);
        const QString path = put(bytes);

        const QStringList timer = timerView(readByTimer(path));
        for (QString fact : facts) {
            fact.replace(QStringLiteral("{MyTimers}"), m_platform->path("MyTimers"));
            // Only the first 100 characters go into the failure message, so a failure in the
            // 40,000-character caption row stays readable.
            QVERIFY2(timer.contains(fact), qPrintable(fact.left(100)));
        }

        const std::optional<LoadedTimerFile> loaded = ReadTimerFile(path);
        QVERIFY(loaded.has_value());
        QCOMPARE(quillonView(loaded->fields), timer);

        frmTimerProperties window;
        window.setCurrentFile(path);
        QVERIFY(window.LoadTimerProperties());
        QVERIFY(window.fields() == loaded->fields);
        QCOMPARE(quillonView(window.fields()), timer);
    }

    // Opened and saved without a change, a file keeps every byte.
    void untouchedSaveKeepsTheBytes_data() { bothProgramsReadTheSame_data(); }

    // Every row of the read table is saved back untouched, first through TimerFileBytes and
    // WriteTimerFile, then through the window's load and save. Each result must match byte for
    // byte, including LF ends, a missing last line end and Latin-1 bytes.
    void untouchedSaveKeepsTheBytes() {
        QFETCH(QByteArray, bytes);
        const QString path = put(bytes);

        const std::optional<LoadedTimerFile> loaded = ReadTimerFile(path);
        QVERIFY(loaded.has_value());
        // Passing the loaded file makes the writer start from the file's own lines. With the
        // fields unchanged, none of those lines is rewritten.
        QCOMPARE(TimerFileBytes(loaded->fields, &*loaded), bytes);
        QVERIFY(WriteTimerFile(path, loaded->fields, nullptr, &*loaded));
        QCOMPARE(readAll(path), bytes);

        frmTimerProperties window;
        window.setCurrentFile(path);
        QVERIFY(window.LoadTimerProperties());
        QVERIFY(window.SaveTimerProperties());
        QCOMPARE(readAll(path), bytes);
    }

    // Each expected file is the input with only the edited lines changed or added, built by
    // replacing bytes in a copy of the input.
    void editWritesOnlyItsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FieldsEdit>("edit");
        QTest::addColumn<QByteArray>("saved");
        const auto row = [](const char *name, const QByteArray &bytes, const FieldsEdit &edit,
                            const QByteArray &saved) { QTest::newRow(name) << bytes << edit << saved; };

        QByteArray renamed = kShippedFavourite;
        renamed.replace("Title=15 Minute Coffee Break", "Title=Tea Break");
        row(
            "caption of a shipped favourite", kShippedFavourite,
            [](TimerFields &f) { f.caption = QStringLiteral("Tea Break"); }, renamed);
        QByteArray silent = kShippedFavourite;
        // The favourite's Sound=1 line sets the sound file to "1". Written as Sound=0 alone, it
        // would leave the file "0", as the "Sound=0 alone" row shows, while the edited fields hold
        // no sound. The RunWAV= line added after it is read last and empties the file, so the last
        // check of editWritesOnlyItsLines holds.
        silent.replace("RunWAV=\r\nSound=1\r\n", "RunWAV=\r\nSound=0\r\nRunWAV=\r\n");
        row(
            "sound off in a shipped favourite", kShippedFavourite, [](TimerFields &f) { f.sound = false; },
            silent);
        QByteArray ringing = kShippedFavourite;
        // The new RunWAV line goes after Sound=1, because a RunWAV line placed before it would be
        // overridden by that Sound line's "1".
        ringing.replace("RunWAV=\r\nSound=1\r\n", "RunWAV=\r\nSound=1\r\nRunWAV=/snd/ring.wav\r\n");
        row(
            "sound file in a shipped favourite", kShippedFavourite,
            [](TimerFields &f) { f.waveFile = QStringLiteral("/snd/ring.wav"); }, ringing);
        QByteArray noDiary = kShippedFavourite;
        // The value changes in place and the lower-case key spelling stays.
        noDiary.replace("logDiary=1", "logDiary=0");
        row(
            "diary off keeps the spelling", kShippedFavourite, [](TimerFields &f) { f.logDiary = false; },
            noDiary);
        // A file without a LogDiary line gets one appended at its end.
        row(
            "diary on in a new timer file", newTimerFile(), [](TimerFields &f) { f.logDiary = true; },
            newTimerFile() + "LogDiary=1\r\n");
        // The unknown key, the plain text line, the LF ends and the missing last line end all stay
        // as they were; only the Title line changes.
        row(
            "caption of an LF file with lines of its own",
            "Title=Tea\nUnknown=1\njust text\nTimerType=Counter\nType=Timer",
            [](TimerFields &f) { f.caption = QStringLiteral("Green tea"); },
            "Title=Green tea\nUnknown=1\njust text\nTimerType=Counter\nType=Timer");
        // Because the file has no last line end, an LF goes in before the new line, and the new
        // line ends in LF like the file's other lines.
        row(
            "a key added to an LF file without its last line end", "Title=Tea\nTimerType=Counter",
            [](TimerFields &f) { f.popup = true; }, "Title=Tea\nTimerType=Counter\nPopup=1\n");
        // The caption came from the continuation line "and cake", so that line is replaced by a
        // full Title line. As the later line, it is the one that gives the caption.
        row(
            "the caption a continuation line gave", "Title=Coffee\r\nand cake\r\nStart=1\r\n",
            [](TimerFields &f) { f.caption = QStringLiteral("Tea"); },
            "Title=Coffee\r\nTitle=Tea\r\nStart=1\r\n");
        // Only the later Title line decides the caption, so it alone is rewritten.
        row(
            "the later of two lines", "Title=A\r\nTitle=B\r\n",
            [](TimerFields &f) { f.caption = QStringLiteral("C"); }, "Title=A\r\nTitle=C\r\n");
        row(
            "a long caption", "Title=Tea\r\n", [](TimerFields &f) { f.caption = kLongCaption; },
            "Title=" + kLongCaption.toUtf8() + "\r\n");
        // The RunEXE=0 line is rewritten in place with the program; no new line is added.
        row(
            "a program in a file without one", "RunEXE=0\r\nTitle=Tea\r\n",
            [](TimerFields &f) {
                f.run = true;
                f.runExe = QStringLiteral("/usr/bin/xterm");
            },
            "RunEXE=/usr/bin/xterm\r\nTitle=Tea\r\n");
    }

    // Loads the file through the window, applies the edit to a copy of its fields, hands the copy
    // back and saves. The saved bytes must be the expected ones, and the timer reading them must
    // do what the edited fields show.
    void editWritesOnlyItsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(FieldsEdit, edit);
        QFETCH(QByteArray, saved);
        const QString path = put(bytes);

        frmTimerProperties window;
        window.setCurrentFile(path);
        QVERIFY(window.LoadTimerProperties());
        TimerFields f = window.fields();
        edit(f);
        window.setFields(f);
        QVERIFY(window.SaveTimerProperties());

        QCOMPARE(readAll(path), saved);
        // The timer does what the window showed.
        QCOMPARE(timerView(readByTimer(path)), quillonView(f));
    }
};

// QTEST_MAIN supplies main, which runs each private slot as a test, once per row of its _data
// slot.
QTEST_MAIN(TestSharedTimerFiles)
#include "tst_sharedtimerfiles.moc"
