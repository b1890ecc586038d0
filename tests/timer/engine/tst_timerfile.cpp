/*
 * Checks how timer files are named, read, written, saved and started, mostly through QtTest data
 * tables whose rows fill placeholders such as {folder} before comparing. Every test slot runs
 * against a new FakePlatform made in init and deleted in cleanup. cleanup also deletes any
 * frmTimer top-level windows a test opened, so later window counts start from zero. Prompter
 * answers are queued before the call under test, and the boxes it records are checked after drain.
 * The helpers in the anonymous namespace build TimerState and MainWindowTimerSource values
 * together with the exact key=value lines each one is expected to produce.
 */
#include "fakes.h"

#include "support/clog.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/pathtext.h"
#include "timer/engine/clstimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timerfile.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <sys/stat.h>

// These registrations let QTest::addColumn and QFETCH carry these types as table cells; the rows
// of timerFileLines, mainWindowTimerLines and overwriteQuestion pass them by value.
Q_DECLARE_METATYPE(TimerState)
Q_DECLARE_METATYPE(MainWindowTimerSource)
Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

// The text of one clsTimer field, so a table can name the field it expects a line to reach.
QString field(const clsTimer &t, const QString &name) {
    // Bools become the words "true" and "false", so flag fields compare as text in the same
    // QString column as the other fields.
    const auto yesNo = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The keys are the clsTimer member names used in the "field" column of createFromFile_data.
    // The map is built anew on each call from the timer that was passed in.
    const QMap<QString, QString> fields{
        {"caption", t.caption},
        {"TimerType", t.TimerType},
        {"IsRunning", yesNo(t.IsRunning)},
        {"IsHidden", yesNo(t.IsHidden)},
        {"FormX", QString::number(t.FormX)},
        {"FormY", QString::number(t.FormY)},
        {"FormHeight", QString::number(t.FormHeight)},
        {"FormWidth", QString::number(t.FormWidth)},
        {"LaunchEXE", t.LaunchEXE},
        {"LaunchWAV", t.LaunchWAV},
        {"LaunchTMR", t.LaunchTMR},
        {"TimeCurrent", t.TimeCurrent},
        {"TimeElapsed", t.TimeElapsed},
        {"Category", t.Category},
        {"IsRestart", yesNo(t.IsRestart)},
        {"IsCountdown", yesNo(t.IsCountdown)},
        {"IsLaunchRecordDiary", yesNo(t.IsLaunchRecordDiary)},
        {"TimeStart", t.TimeStart},
        {"TimeFinish", t.TimeFinish},
        {"IsLaunchPopUp", yesNo(t.IsLaunchPopUp)},
    };
    // An unknown name returns "<no field NAME>" rather than an empty string. A misspelt field
    // column then fails the compare instead of quietly matching a row that expects "".
    return fields.value(name, QStringLiteral("<no field %1>").arg(name));
}

// The line of `key` in `lines` replaced by key=value.
QStringList withEntry(QStringList lines, const QString &key, const QString &value) {
    // Matching on key plus '=' keeps "Type" from touching "TimerType=...", because "TimerType="
    // does not start with "Type=". Every matching line is replaced in place, so order is kept. A
    // key that is absent leaves the list unchanged.
    for (QString &line : lines)
        if (line.startsWith(key + QLatin1Char('=')))
            line = key + QLatin1Char('=') + value;
    // The list is taken by value, so the shared constant lists such as kCounterLines stay
    // untouched and each row gets its own edited copy.
    return lines;
}

// A running stopwatch whose expected output is kRunningStopwatchLines. soundOn, runOn and popupOn
// are left at their defaults, which is why Sound=0, RunEXE=0 and Popup=0 are expected.
TimerState runningStopwatch() {
    TimerState s;
    s.caption = QStringLiteral("Tea break");
    s.time = QStringLiteral("00:30:00");
    s.typeCaption = QStringLiteral("Stopwatch");
    s.timerType = QStringLiteral("Stopwatch");
    s.start = QStringLiteral("09:00:00");
    // The stop text "0" is written back unchanged as Stop=0.
    s.stop = QStringLiteral("0");
    s.elapsed = QStringLiteral("09:30:00");
    s.category = QStringLiteral("personal");
    s.runTMR = QString();
    // logDiary is the only action turned on here, and it gives LogDiary=1.
    s.logDiary = true;
    // Stale tag and tooltip of actions that are off must not be written as if on.
    s.soundFile = QStringLiteral("/snd/ring.wav");
    s.runProgram = QStringLiteral("/usr/bin/xterm");
    // This is the only state in the tables that yields Running=1. The paused and finished variants
    // change just enough to turn it into 0.
    s.running = true;
    s.displayFore = 0xFFFFFF;
    return s;
}

// This is the exact order of lines TimerFileLines is expected to emit. CURRENT takes the elapsed
// text and Time takes the time text, and TimerType and Type come from timerType and typeCaption.
// FormX to FormHeight repeat the QRect passed in, unscaled, and Hidden=0 follows from visible
// being true. RunWAV stays empty and RunEXE is 0 because sound and run are off, even though paths
// are set.
const QStringList kRunningStopwatchLines{
    "Title=Tea break",  "Start=09:00:00", "Stop=0",     "Category=personal", "LogDiary=1",
    "CURRENT=09:30:00", "Running=1",      "Popup=0",    "Restart=0",         "RunEXE=0",
    "RunTMR=",          "Sound=0",        "RunWAV=",    "Time=00:30:00",     "TimerType=Stopwatch",
    "Type=Stopwatch",   "Countdown=0",    "FormX=1200", "FormY=900",         "FormWidth=2760",
    "FormHeight=4080",  "Hidden=0",
};

// A counter with sound, popup, run, restart and countdown all on, and a next timer named. Although
// running is true, kCounterLines expects Running=0.
TimerState counterWithEveryAction() {
    TimerState s;
    s.caption = QStringLiteral("Coffee");
    s.time = QStringLiteral("00:05:48");
    s.typeCaption = QStringLiteral("Timer - 00:10:00");
    s.timerType = QStringLiteral("Counter");
    s.start = QStringLiteral("10:00:00");
    s.stop = QStringLiteral("10:10:00");
    s.elapsed = QStringLiteral("10:04:12");
    // countExactly is set here but appears in none of the expected lines.
    s.countExactly = QStringLiteral("00:10:00");
    s.category = QStringLiteral("work");
    s.runTMR = QStringLiteral("/srv/MyTimers/Next.TMR");
    // With soundOn, Sound=1 is written and RunWAV carries the sound file path.
    s.soundOn = true;
    s.soundFile = QStringLiteral("/snd/ring.wav");
    s.popupOn = true;
    // With runOn, RunEXE holds the program path instead of 0.
    s.runOn = true;
    s.runProgram = QStringLiteral("/usr/bin/xterm");
    s.restartOn = true;
    s.countDown = true;
    s.running = true;
    // The default stopwatch text colour once meant "running"; a counter in it is no stopwatch.
    s.displayFore = 8454016;
    return s;
}

// Every action line carries its value here: Popup, Restart, Sound and Countdown are 1, RunEXE and
// RunWAV hold paths, and RunTMR holds the next timer. FormX=-300 comes from the QRect in the row,
// and Hidden=1 comes from visible being false.
const QStringList kCounterLines{
    "Title=Coffee",
    "Start=10:00:00",
    "Stop=10:10:00",
    "Category=work",
    "LogDiary=0",
    "CURRENT=10:04:12",
    "Running=0",
    "Popup=1",
    "Restart=1",
    "RunEXE=/usr/bin/xterm",
    "RunTMR=/srv/MyTimers/Next.TMR",
    "Sound=1",
    "RunWAV=/snd/ring.wav",
    "Time=00:05:48",
    "TimerType=Counter",
    "Type=Timer - 00:10:00",
    "Countdown=1",
    "FormX=-300",
    "FormY=0",
    "FormWidth=3000",
    "FormHeight=4500",
    "Hidden=1",
};

// A panel stopwatch whose fileName lies under the given folder's MyTimers. launchTimerText is set
// but launchTimer is not, so RunTMR stays empty until a row turns launchTimer on.
MainWindowTimerSource panelStopwatch(const QString &folder) {
    MainWindowTimerSource s;
    s.caption = QStringLiteral("Tea");
    s.fileName = folder + QStringLiteral("/MyTimers/Tea.tmr");
    s.category = QStringLiteral("personal");
    s.logDiary = true;
    s.popup = true;
    // wavefile is set, but sound stays off, so kPanelStopwatchLines has no Sound or RunWAV lines
    // at all.
    s.wavefile = QStringLiteral("/snd/ring.wav");
    s.kind = TimerKind::Stopwatch;
    s.launchTimerText = QStringLiteral("Next");
    return s;
}

// The panel form has no Form* or Hidden lines. Start=09:30:05 is the moment passed to
// MainWindowTimerLines. The kind is written in capitals in both TimerType and Type, and a
// stopwatch gets an empty Stop.
const QStringList kPanelStopwatchLines{
    "Title=Tea",     "Start=09:30:05",      "Stop=",          "Category=personal", "LogDiary=1",
    "CURRENT=",      "Running=0",           "Popup=1",        "Restart=0",         "RunEXE=",
    "Time=00:00:00", "TimerType=STOPWATCH", "Type=STOPWATCH", "Countdown=0",       "RunTMR=",
};

// Gathers every top-level widget that is an frmTimer. Tests count these to see how many windows a
// call opened, and cleanup deletes them.
QList<frmTimer *> timerWindows() {
    QList<frmTimer *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<frmTimer *>(w))
            windows << t;
    return windows;
}

} // namespace

// Each private slot is one test, and each slot ending in _data feeds rows to the slot of the same
// name. init and cleanup bracket every single test, not the whole run.
class TestTimerFile : public QObject {
    Q_OBJECT

private:
    // Owned by the test. It is created in init, deleted in cleanup and null between tests.
    FakePlatform *m_platform = nullptr;

    QString folder() const { return m_platform->folder(); }
    // The MyTimers folder sits under the platform's program folder, and every bare timer name is
    // expected to resolve into it.
    QString myTimers() const { return m_platform->path(QStringLiteral("MyTimers")); }
    QString inMyTimers(const QString &name) const { return myTimers() + QLatin1Char('/') + name; }
    QStringList myTimersEntries() const {
        // Hidden entries are listed too, so a dot-file such as ".STARTUP.TMR" or any stray extra
        // file shows up when a test checks that nothing else was written.
        return QDir(myTimers()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void putTimerFile(const QString &name, const QByteArray &bytes) {
        // MyTimers is created first because writeAll is given a file path inside it.
        QDir().mkpath(myTimers());
        QVERIFY(writeAll(inMyTimers(name), bytes));
    }
    // Every call writes to the same read.tmr, so each row reads only its own bytes.
    clsTimer read(const QByteArray &bytes) {
        putTimerFile(QStringLiteral("read.tmr"), bytes);
        clsTimer t;
        t.CreateFromFile(inMyTimers(QStringLiteral("read.tmr")));
        return t;
    }
    // The file is opened because setFileTime needs an open file. overwriteQuestion uses this to
    // fix the modification time that its prompt prints.
    void setModified(const QString &path, const QDateTime &when) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }

private Q_SLOTS:
    // Runs once, before any window opens, and turns off automatic ticking of the shared ticker for
    // the whole run.
    void initTestCase() { SharedTicker::instance().setAutomatic(false); }
    void init() {
        // Each test gets a new platform, so queued prompter answers, recorded boxes and the clock
        // never leak between tests.
        m_platform = new FakePlatform;
        SetSettingsFile(QString());
    }
    void cleanup() {
        // Windows are deleted before the platform, and the pointer is nulled afterwards.
        qDeleteAll(timerWindows());
        delete m_platform;
        m_platform = nullptr;
    }

    // --- names -----------------------------------------------------------------------------------

    void timerFilePath_data() {
        QTest::addColumn<QString>("name");
        // Rows cover the naming rules: a bare name goes into MyTimers with ".TMR"; a lower-case
        // ".tmr" is kept; any other extension has ".TMR" appended, so "Tea.STARTUP" becomes
        // "Tea.STARTUP.TMR"; a path under the program folder keeps its own folder.
        QTest::addColumn<QString>("expected"); // "{folder}" is the program folder

        QTest::newRow("a name goes into MyTimers with .TMR") << "Tea"
                                                             << "{folder}/MyTimers/Tea.TMR";
        QTest::newRow("a small .tmr is kept") << "Tea.tmr"
                                              << "{folder}/MyTimers/Tea.tmr";
        QTest::newRow("any other extension gets .TMR") << "Tea.STARTUP"
                                                       << "{folder}/MyTimers/Tea.STARTUP.TMR";
        QTest::newRow("a path under the program folder is kept") << "{folder}/elsewhere/Tea.tmr"
                                                                 << "{folder}/elsewhere/Tea.tmr";
        QTest::newRow("a path under the program folder gets .TMR") << "{folder}/elsewhere/Tea"
                                                                   << "{folder}/elsewhere/Tea.TMR";
    }
    void timerFilePath() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The placeholder is filled in both columns, so the rows need not know the temporary
        // program folder.
        name.replace(QStringLiteral("{folder}"), folder());
        expected.replace(QStringLiteral("{folder}"), folder());
        QCOMPARE(TimerFilePath(name), expected);
    }

    void commandLineTimerPath_data() {
        QTest::addColumn<QString>("argument");
        // An existing value ending in '/' means a folder is made there rather than a file.
        QTest::addColumn<QString>("existing"); // a file made first, or empty
        QTest::addColumn<QString>("expected");
        // "{folder}" is the program folder, "{elsewhere}" a folder outside it, "{home}" the home
        // folder.

        QTest::newRow("a name goes into MyTimers") << "Tea"
                                                   << "{folder}/MyTimers/Tea.TMR"
                                                   << "{folder}/MyTimers/Tea.TMR";
        // Paths outside the program folder are kept only when a file exists there.
        QTest::newRow("an existing path elsewhere is kept") << "{elsewhere}/far.tmr"
                                                            << "{elsewhere}/far.tmr"
                                                            << "{elsewhere}/far.tmr";
        // A path given without an extension is completed with ".TMR" when that file exists, and
        // the completed path is returned.
        QTest::newRow("an existing path elsewhere, given without .TMR") << "{elsewhere}/far"
                                                                        << "{elsewhere}/far.TMR"
                                                                        << "{elsewhere}/far.TMR";
        // The file on disk is far.tmr, but the argument FAR.tmr comes back in its own spelling
        // rather than as a MyTimers path, so the file still counts as found.
        QTest::newRow("an existing path elsewhere, another letter case") << "{elsewhere}/FAR.tmr"
                                                                         << "{elsewhere}/far.tmr"
                                                                         << "{elsewhere}/FAR.tmr";
        QTest::newRow("a path elsewhere with blanks") << "{elsewhere}/my timers/far away.tmr"
                                                      << "{elsewhere}/my timers/far away.tmr"
                                                      << "{elsewhere}/my timers/far away.tmr";
        // "~" is expanded against HOME, which the test points at a temporary folder.
        QTest::newRow("an existing path under the home folder") << "~/timers/far.tmr"
                                                                << "{home}/timers/far.tmr"
                                                                << "{home}/timers/far.tmr";
        // When nothing exists there, the whole absolute path is placed under MyTimers instead of
        // being used directly.
        QTest::newRow("a missing path elsewhere is looked for in MyTimers")
            << "{elsewhere}/gone.tmr"
            << ""
            << "{folder}/MyTimers/{elsewhere}/gone.tmr";
        // A folder whose name ends in .tmr does not count as an existing timer file, so the
        // argument falls back into MyTimers.
        QTest::newRow("a folder named like the file is no timer file")
            << "{elsewhere}/dir.tmr"
            << "{elsewhere}/dir.tmr/"
            << "{folder}/MyTimers/{elsewhere}/dir.tmr";
        // Under the program folder the path is kept and gets ".TMR" whether or not a file exists.
        QTest::newRow("a path under the program folder is kept, found or not")
            << "{folder}/elsewhere/Tea"
            << ""
            << "{folder}/elsewhere/Tea.TMR";
        QTest::newRow("a relative path stays in MyTimers") << "sub/Tea.tmr"
                                                           << ""
                                                           << "{folder}/MyTimers/sub/Tea.tmr";
    }
    void commandLineTimerPath() {
        QFETCH(QString, argument);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        QTemporaryDir elsewhere;
        QTemporaryDir home;
        QVERIFY(elsewhere.isValid() && home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        // HOME is swapped so "~" resolves inside the temporary folder. It is restored straight
        // after the call and before QCOMPARE, because a failing compare returns from the slot and
        // would otherwise leave HOME changed.
        qputenv("HOME", home.path().toLocal8Bit());
        const auto fill = [&](QString text) {
            text.replace(QStringLiteral("{folder}"), folder());
            text.replace(QStringLiteral("{elsewhere}"), elsewhere.path());
            text.replace(QStringLiteral("{home}"), home.path());
            return text;
        };
        if (!existing.isEmpty()) {
            const QString made = fill(existing);
            // A trailing slash makes the folder itself. Otherwise the parent folder is made, and a
            // small valid timer file is written at the path.
            if (made.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir().mkpath(made));
            } else {
                QVERIFY(QDir().mkpath(FolderPart(made)));
                QVERIFY(writeAll(made, "Title=Far\r\nTimerType=Stopwatch\r\n"));
            }
        }

        const QString path = CommandLineTimerPath(fill(argument));
        qputenv("HOME", oldHome);

        QCOMPARE(path, fill(expected));
    }

    void askFavouriteName_data() {
        QTest::addColumn<QString>("defaultName");
        // When false, no answer is queued, and the input box is confirmed with the preset it
        // offers.
        QTest::addColumn<bool>("scripted"); // otherwise the box is confirmed with its preset
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");

        QTest::newRow("preset confirmed") << "Coffee.tmr" << false << false << ""
                                          << "Coffee.tmr";
        // Worked rules: an empty default or an empty answer gives "Timer1.tmr"; a name without an
        // extension gets a lower-case ".tmr"; ".TMR" in capitals is kept; any other extension gets
        // ".tmr" appended; cancel gives an empty string.
        QTest::newRow("empty default offers Timer1.tmr") << "" << false << false << ""
                                                         << "Timer1.tmr";
        QTest::newRow("empty answer") << "Coffee.tmr" << true << false << ""
                                      << "Timer1.tmr";
        QTest::newRow("answer without extension") << "Coffee.tmr" << true << false << "Tea"
                                                  << "Tea.tmr";
        QTest::newRow("capital extension kept") << "Coffee.tmr" << true << false << "Tea.TMR"
                                                << "Tea.TMR";
        QTest::newRow("other extension") << "" << true << false << "Tea.startup"
                                         << "Tea.startup.tmr";
        QTest::newRow("cancel saves nothing") << "Coffee.tmr" << true << true << ""
                                              << "";
        // Both '/' and '\' become '_', so "../Tea/Coffee\Cake" turns into
        // ".._Tea_Coffee_Cake.tmr". The name can then never leave MyTimers.
        QTest::newRow("slashes stay inside MyTimers") << "" << true << false << "../Tea/Coffee\\Cake"
                                                      << ".._Tea_Coffee_Cake.tmr";
        // A leading '/' also becomes '_', so the absolute path turns into a plain file name.
        QTest::newRow("absolute path") << "" << true << false << "/etc/passwd.TMR"
                                       << "_etc_passwd.TMR";
        QTest::newRow("control characters") << "" << true << false << "Tea\tnow"
                                            << "Tea_now.tmr";
    }
    void askFavouriteName() {
        QFETCH(QString, defaultName);
        QFETCH(bool, scripted);
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        if (scripted)
            m_platform->prompter.answerInput(cancel ? std::nullopt : std::optional<QString>(answer));

        QCOMPARE(AskFavouriteName(defaultName), expected);
        // Exactly one input prompt with this wording is expected in every row, including cancel
        // and the confirmed preset.
        QCOMPARE(m_platform->prompter.inputPrompts, QStringList{"Enter the name to save this favourite to"});
    }

    void favouriteFileName_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caption") << "Tea"
                                 << "Tea.tmr";
        QTest::newRow("empty caption") << ""
                                       << "Timer1.tmr";
        // The same character rules apply as in AskFavouriteName: slashes of both kinds become '_'.
        QTest::newRow("slashes") << "Tea/Coffee\\Cake"
                                 << "Tea_Coffee_Cake.tmr";
        // CR and LF each become '_', so "\r\n" becomes two underscores: "Tea__now_please.tmr".
        QTest::newRow("line break and tab") << "Tea\r\nnow\tplease"
                                            << "Tea__now_please.tmr";
        // Letters outside ASCII, blanks and dots in the caption are kept as they are.
        QTest::newRow("other letters kept") << "Café 1.5"
                                            << "Café 1.5.tmr";
    }
    void favouriteFileName() {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QCOMPARE(FavouriteFileName(caption), expected);
    }

    // --- reading -------------------------------------------------------------------------------

    void createFromFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("field");
        // Each row reads one file and compares one clsTimer field, picked by name through field().
        QTest::addColumn<QString>("expected"); // "{MyTimers}" is the timer folder

        QTest::newRow("Title") << QByteArray("Title=Coffee\r\n") << "caption"
                               << "Coffee";
        // Keys match with exact letter case and exact text before '=', so "title" or "Title " set
        // nothing.
        QTest::newRow("title with a small t is no key") << QByteArray("title=Coffee\r\n") << "caption"
                                                        << "";
        QTest::newRow("blank before = is part of the key") << QByteArray("Title =Coffee\r\n") << "caption"
                                                           << "";
        // A line is split at its first '=' only, so later '=' signs stay in the value: "2+2=4".
        QTest::newRow("value keeps later =") << QByteArray("Title=2+2=4\r\n") << "caption"
                                             << "2+2=4";
        QTest::newRow("Start") << QByteArray("Start=10:00:00\r\n") << "TimeStart"
                               << "10:00:00";
        QTest::newRow("Stop") << QByteArray("Stop=10:10:00\r\n") << "TimeFinish"
                              << "10:10:00";
        QTest::newRow("Category") << QByteArray("Category=personal\r\n") << "Category"
                                  << "personal";
        QTest::newRow("CURRENT") << QByteArray("CURRENT=10:04:12\r\n") << "TimeCurrent"
                                 << "10:04:12";
        QTest::newRow("RunEXE") << QByteArray("RunEXE=/usr/bin/xterm\r\n") << "LaunchEXE"
                                << "/usr/bin/xterm";
        QTest::newRow("Time") << QByteArray("Time=00:04:12\r\n") << "TimeElapsed"
                              << "00:04:12";
        QTest::newRow("TimerType") << QByteArray("TimerType=Counter\r\n") << "TimerType"
                                   << "Counter";
        // The Type line is not read into TimerType; only TimerType is.
        QTest::newRow("Type is not read") << QByteArray("Type=Timer - 00:10:00\r\n") << "TimerType"
                                          << "";

        // LogDiary is accepted with a capital or small first letter, but the all-capital form is
        // not.
        QTest::newRow("LogDiary") << QByteArray("LogDiary=1\r\n") << "IsLaunchRecordDiary"
                                  << "true";
        QTest::newRow("logDiary") << QByteArray("logDiary=1\r\n") << "IsLaunchRecordDiary"
                                  << "true";
        QTest::newRow("LOGDIARY is no key") << QByteArray("LOGDIARY=1\r\n") << "IsLaunchRecordDiary"
                                            << "false";
        QTest::newRow("Popup") << QByteArray("Popup=1\r\n") << "IsLaunchPopUp"
                               << "true";
        QTest::newRow("Restart") << QByteArray("Restart=1\r\n") << "IsRestart"
                                 << "true";
        QTest::newRow("Countdown") << QByteArray("Countdown=1\r\n") << "IsCountdown"
                                   << "true";
        QTest::newRow("Hidden") << QByteArray("Hidden=1\r\n") << "IsHidden"
                                << "true";
        // Flag rule: 1, -1 and "true" in any letter case set a flag; 0 and "false" in any case
        // clear it; any other text, including "yes" and empty, leaves the earlier value. For
        // example, "Running=1" then "Running=yes" stays true.
        QTest::newRow("flag yes is no flag") << QByteArray("Running=yes\r\n") << "IsRunning"
                                             << "false";
        QTest::newRow("flag -1") << QByteArray("Running=-1\r\n") << "IsRunning"
                                 << "true";
        QTest::newRow("flag True") << QByteArray("Running=True\r\n") << "IsRunning"
                                   << "true";
        QTest::newRow("flag tRUE") << QByteArray("Running=tRUE\r\n") << "IsRunning"
                                   << "true";
        QTest::newRow("flag 0 clears") << QByteArray("Running=1\r\nRunning=0\r\n") << "IsRunning"
                                       << "false";
        QTest::newRow("flag FALSE clears") << QByteArray("Running=1\r\nRunning=FALSE\r\n") << "IsRunning"
                                           << "false";
        QTest::newRow("flag yes leaves it") << QByteArray("Running=1\r\nRunning=yes\r\n") << "IsRunning"
                                            << "true";
        QTest::newRow("flag empty leaves it") << QByteArray("Running=1\r\nRunning=\r\n") << "IsRunning"
                                              << "true";

        // A Sound line alone puts its text, here "1", into LaunchWAV. A later RunWAV line
        // overwrites it with the path.
        QTest::newRow("Sound alone is the sound file") << QByteArray("Sound=1\r\n") << "LaunchWAV"
                                                       << "1";
        QTest::newRow("RunWAV after Sound")
            << QByteArray("Sound=1\r\nRunWAV=/snd/ring.wav\r\n") << "LaunchWAV"
            << "/snd/ring.wav";
        QTest::newRow("Sound=0 and empty RunWAV") << QByteArray("Sound=0\r\nRunWAV=\r\n") << "LaunchWAV"
                                                  << "";

        // Decimals are rounded to the nearest integer: 1500.6 gives 1501 and -1500.4 gives -1500.
        QTest::newRow("integer rounded") << QByteArray("FormX=1500.6\r\n") << "FormX"
                                         << "1501";
        QTest::newRow("negative integer rounded") << QByteArray("FormX=-1500.4\r\n") << "FormX"
                                                  << "-1500";
        // 40000 is kept, so the values are not limited to 16 bits. Junk text, or a value past the
        // 32-bit limit of 2147483647, leaves the earlier value.
        QTest::newRow("integer beyond 16 bits") << QByteArray("FormY=40000\r\n") << "FormY"
                                                << "40000";
        QTest::newRow("junk leaves the integer") << QByteArray("FormY=900\r\nFormY=junk\r\n") << "FormY"
                                                 << "900";
        QTest::newRow("beyond 32 bits leaves the integer")
            << QByteArray("FormX=300\r\nFormX=99999999999\r\n") << "FormX"
            << "300";
        // A missing or zero FormWidth or FormHeight falls back to 2760 or 4080, the same size used
        // by the other tests.
        QTest::newRow("FormWidth missing") << QByteArray("Title=x\r\n") << "FormWidth"
                                           << "2760";
        QTest::newRow("FormHeight missing") << QByteArray("Title=x\r\n") << "FormHeight"
                                            << "4080";
        QTest::newRow("FormWidth 0") << QByteArray("FormWidth=0\r\n") << "FormWidth"
                                     << "2760";
        QTest::newRow("FormHeight 0") << QByteArray("FormHeight=0\r\n") << "FormHeight"
                                      << "4080";
        QTest::newRow("FormWidth") << QByteArray("FormWidth=3000\r\n") << "FormWidth"
                                   << "3000";
        QTest::newRow("FormHeight") << QByteArray("FormHeight=4500\r\n") << "FormHeight"
                                    << "4500";

        // A line without '=' replaces the value of the last key seen rather than appending to it:
        // "Title=Coffee" then "and cake" gives "and cake". With two such lines, the last one wins.
        QTest::newRow("line without = replaces the value before")
            << QByteArray("Title=Coffee\r\nand cake\r\n") << "caption"
            << "and cake";
        QTest::newRow("lines without = keep the key")
            << QByteArray("Title=Coffee\r\nand\r\ncake\r\nStart=1\r\n") << "caption"
            << "cake";
        // A line without '=' before any key has nothing to attach to and is skipped.
        QTest::newRow("first line without = is ignored")
            << QByteArray("Coffee\r\nStart=10:00:00\r\n") << "TimeStart"
            << "10:00:00";
        // An empty line counts as a line without '=', so it empties the Title before it. For a
        // flag, empty text leaves the value, as the flag rule says.
        QTest::newRow("blank line after Title empties the caption")
            << QByteArray("Title=Coffee\r\n\r\nStart=10:00:00\r\n") << "caption"
            << "";
        QTest::newRow("blank line after a flag leaves it") << QByteArray("Running=1\r\n\r\n") << "IsRunning"
                                                           << "true";
        QTest::newRow("last line without line end")
            << QByteArray("Start=10:00:00\r\nTitle=Coffee") << "caption"
            << "Coffee";
        // A RunTMR name without a folder is completed the way TimerFilePath completes names: "Tea"
        // gives MyTimers/Tea.TMR, and "Tea.tmr" keeps its extension. This holds even on a last
        // line with no line end.
        QTest::newRow("last line RunTMR is completed")
            << QByteArray("Title=x\r\nRunTMR=Tea\r\n") << "LaunchTMR"
            << "{MyTimers}/Tea.TMR";
        QTest::newRow("RunTMR without line end is completed") << QByteArray("RunTMR=Tea.tmr") << "LaunchTMR"
                                                              << "{MyTimers}/Tea.tmr";
        // A RunTMR value that already has a folder is kept as written, and an empty one stays
        // empty.
        QTest::newRow("RunTMR with a folder is kept")
            << QByteArray("RunTMR=/srv/timers/Tea.tmr\r\n") << "LaunchTMR"
            << "/srv/timers/Tea.tmr";
        QTest::newRow("empty RunTMR stays empty") << QByteArray("RunTMR=\r\n") << "LaunchTMR"
                                                  << "";

        // A bare LF ends a line as well as CRLF does.
        QTest::newRow("LF line ends") << QByteArray("Title=Coffee\nStart=1\n") << "caption"
                                      << "Coffee";
        // The single byte E9 and the two UTF-8 bytes for é are both expected to read as "Café".
        QTest::newRow("Latin-1") << QByteArray("Title=Caf\xe9\r\n") << "caption"
                                 << "Café";
        QTest::newRow("UTF-8") << QByteArray("Title=Caf\xc3\xa9\r\n") << "caption"
                               << "Café";
    }
    void createFromFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        expected.replace(QStringLiteral("{MyTimers}"), myTimers());
        // "::field" picks the free helper function, because the local QString named field hides
        // it.
        QCOMPARE(::field(read(content), field), expected);
    }

    void readsAFileFoundWithoutLetterCase() {
        // The file is stored as "tea.tmr", but the path is built from "Tea", which gives
        // "Tea.TMR". Reading still finds the file, so the lookup ignores letter case.
        putTimerFile(QStringLiteral("tea.tmr"), "Title=Tea\r\n");
        clsTimer t;
        t.CreateFromFile(TimerFilePath(QStringLiteral("Tea")));
        QCOMPARE(t.caption, QStringLiteral("Tea"));
    }

    // --- lines written -------------------------------------------------------------------------

    void timerFileLines_data() {
        QTest::addColumn<TimerState>("state");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("expected");

        // These rectangle numbers reappear unchanged in the FormX, FormY, FormWidth and FormHeight
        // lines.
        const QRect place(1200, 900, 2760, 4080);
        QTest::newRow("running stopwatch") << runningStopwatch() << place << true << kRunningStopwatchLines;

        // Only running and the colour change from the running stopwatch, and the single expected
        // difference is Running=0.
        TimerState paused = runningStopwatch();
        paused.running = false;
        paused.displayFore = 8454016;
        QTest::newRow("paused stopwatch in the default colour")
            << paused << place << true << withEntry(kRunningStopwatchLines, "Running", "0");

        TimerState finished = runningStopwatch();
        // finished set alongside running=true still writes Running=0.
        finished.finished = true;
        QTest::newRow("finished is not running")
            << finished << place << true << withEntry(kRunningStopwatchLines, "Running", "0");

        QTest::newRow("hidden counter with every action")
            << counterWithEveryAction() << QRect(-300, 0, 3000, 4500) << false << kCounterLines;

        // Only the kind changes, so TimerType and Type follow timerType and typeCaption and every
        // other line stays the same.
        TimerState alarm = counterWithEveryAction();
        alarm.timerType = QStringLiteral("Alarm");
        alarm.typeCaption = QStringLiteral("Alarm - 10:10:00");
        QStringList alarmLines = withEntry(kCounterLines, "TimerType", "Alarm");
        alarmLines = withEntry(alarmLines, "Type", "Alarm - 10:10:00");
        QTest::newRow("running alarm") << alarm << QRect(-300, 0, 3000, 4500) << false << alarmLines;

        // In captions and categories each CR and each LF becomes one blank, so "Tea\r\nbreak" is
        // written as "Tea  break" with two blanks. A break can therefore never start a new key
        // line.
        TimerState broken = runningStopwatch();
        broken.caption = QStringLiteral("Tea\r\nbreak");
        broken.category = QStringLiteral("per\nsonal");
        QStringList brokenLines = withEntry(kRunningStopwatchLines, "Title", "Tea  break");
        brokenLines = withEntry(brokenLines, "Category", "per sonal");
        QTest::newRow("line breaks become blanks") << broken << place << true << brokenLines;
    }
    void timerFileLines() {
        QFETCH(TimerState, state);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(QStringList, expected);
        QCOMPARE(TimerFileLines(state, geometry, visible), expected);
    }

    void mainWindowTimerLines_data() {
        QTest::addColumn<MainWindowTimerSource>("source");
        QTest::addColumn<QStringList>("expected");

        // The folder here is just an absolute path. fileName only matters when the caption is
        // empty.
        const MainWindowTimerSource stopwatch = panelStopwatch(QStringLiteral("/opt/kestrix"));
        QTest::newRow("stopwatch without sound") << stopwatch << kPanelStopwatchLines;

        // With now at 09:30:05 and a duration of 00:10:00, Stop is 09:40:05. Counter is written as
        // TIMER, and alarmTime is ignored. sound adds Sound=1 and RunWAV after RunEXE, and
        // launchTimer makes RunTMR carry launchTimerText.
        MainWindowTimerSource counter = stopwatch;
        counter.kind = TimerKind::Counter;
        counter.sound = true;
        counter.countDown = true;
        counter.restart = true;
        counter.runEXE = QStringLiteral("/usr/bin/xterm");
        counter.launchTimer = true;
        counter.duration = QStringLiteral("00:10:00");
        counter.alarmTime = QStringLiteral("07:15:00");
        QTest::newRow("counter with sound and a launch timer")
            << counter << QStringList{"Title=Tea",     "Start=09:30:05",
                                      "Stop=09:40:05", "Category=personal",
                                      "LogDiary=1",    "CURRENT=",
                                      "Running=0",     "Popup=1",
                                      "Restart=1",     "RunEXE=/usr/bin/xterm",
                                      "Sound=1",       "RunWAV=/snd/ring.wav",
                                      "Time=00:00:00", "TimerType=TIMER",
                                      "Type=TIMER",    "Countdown=1",
                                      "RunTMR=Next"};

        // With the caption cleared, Title comes from the file name without its folder and
        // extension: ".../Morning.TMR" gives "Morning". An alarm's Stop is its alarmTime, and its
        // duration is ignored.
        MainWindowTimerSource alarm = stopwatch;
        alarm.kind = TimerKind::Alarm;
        alarm.caption.clear();
        alarm.fileName = QStringLiteral("/opt/kestrix/MyTimers/Morning.TMR");
        QStringList alarmLines = withEntry(kPanelStopwatchLines, "Title", "Morning");
        alarmLines = withEntry(alarmLines, "TimerType", "ALARM");
        alarmLines = withEntry(alarmLines, "Type", "ALARM");
        alarm.duration = QStringLiteral("00:10:00");
        alarm.alarmTime = QStringLiteral("07:15:00");
        alarmLines = withEntry(alarmLines, "Stop", "07:15:00");
        QTest::newRow("alarm named after its file") << alarm << alarmLines;

        // 09:30:05 plus 15:00:00 passes midnight, so Stop wraps to 00:30:05.
        MainWindowTimerSource late = stopwatch;
        late.kind = TimerKind::Counter;
        late.duration = QStringLiteral("15:00:00");
        QStringList lateLines = withEntry(kPanelStopwatchLines, "Stop", "00:30:05");
        lateLines = withEntry(lateLines, "TimerType", "TIMER");
        lateLines = withEntry(lateLines, "Type", "TIMER");
        QTest::newRow("counter stopping after midnight") << late << lateLines;

        // A stopwatch keeps an empty Stop even when a duration and an alarm time are set.
        MainWindowTimerSource watch = stopwatch;
        watch.duration = QStringLiteral("00:10:00");
        watch.alarmTime = QStringLiteral("07:15:00");
        QTest::newRow("a stopwatch has no stop") << watch << kPanelStopwatchLines;

        MainWindowTimerSource broken = stopwatch;
        broken.caption = QStringLiteral("Tea\r\nbreak");
        QTest::newRow("line breaks become blanks")
            << broken << withEntry(kPanelStopwatchLines, "Title", "Tea  break");
    }
    void mainWindowTimerLines() {
        QFETCH(MainWindowTimerSource, source);
        QFETCH(QStringList, expected);
        // The moment is fixed so that every row's Start reads 09:30:05.
        const QDateTime now(QDate(2026, 12, 12), QTime(9, 30, 5));
        QCOMPARE(MainWindowTimerLines(source, now), expected);
    }

    // --- saving --------------------------------------------------------------------------------

    void saveTimerFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written"); // "{folder}" is the program folder

        // These are the same naming rules as timerFilePath, now checked on the file actually
        // written. MyTimers does not exist beforehand and must be created.
        QTest::newRow("a name goes into a new MyTimers") << "Tea"
                                                         << "{folder}/MyTimers/Tea.TMR";
        QTest::newRow("small .tmr kept") << "Tea.tmr"
                                         << "{folder}/MyTimers/Tea.tmr";
        QTest::newRow("startup name") << "Tea.STARTUP"
                                      << "{folder}/MyTimers/Tea.STARTUP.TMR";
        // An empty caption's startup name ".STARTUP" still gets ".TMR", giving ".STARTUP.TMR".
        QTest::newRow("empty caption's startup name") << ".STARTUP"
                                                      << "{folder}/MyTimers/.STARTUP.TMR";
        QTest::newRow("a path is kept") << "{folder}/Tea"
                                        << "{folder}/Tea.TMR";
    }
    void saveTimerFile() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        name.replace(QStringLiteral("{folder}"), folder());
        written.replace(QStringLiteral("{folder}"), folder());

        // With false, no name is asked for. Each line is written followed by CRLF, and a new file
        // raises no prompt box.
        QVERIFY(SaveTimerFile(QStringList{"Title=Tea", "Start=10:00:00"}, name, false));
        QCOMPARE(readAll(written), QByteArray("Title=Tea\r\nStart=10:00:00\r\n"));
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void overwriteQuestion_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("OK overwrites") << Prompter::Answer::Ok << QByteArray("Title=new\r\n");
        QTest::newRow("Cancel keeps the file") << Prompter::Answer::Cancel << QByteArray("Title=old\r\n");
    }
    // A file Tea.tmr already exists, and its modification time is fixed so the prompt text is
    // predictable.
    void overwriteQuestion() {
        QFETCH(Prompter::Answer, answer);
        QFETCH(QByteArray, content);
        putTimerFile(QStringLiteral("Tea.tmr"), "Title=old\r\n");
        const QString existing = inMyTimers(QStringLiteral("Tea.tmr"));
        setModified(existing, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
        m_platform->prompter.answer(answer);

        // Another spelling of the name means the same file.
        QCOMPARE(SaveTimerFile(QStringList{"Title=new"}, QStringLiteral("Tea.TMR"), false),
                 answer == Prompter::Answer::Ok);

        // Exactly one OK/Cancel box is expected in both rows. Its text names the path of the file
        // on disk and the saved time formatted as weekday, day-month-two-digit year and time.
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box box = m_platform->prompter.asked.first();
        QCOMPARE(box.title, QStringLiteral("Favourite already Exists"));
        QCOMPARE(box.text, QStringLiteral("This file already exists: ") + existing +
                               QStringLiteral("\r\n was last saved on Thu 5-Mar-26 14:07:09\r\n"
                                              "Do you want to overwrite it?"));
        QCOMPARE(box.buttons, Prompter::Buttons::OkCancel);
        QCOMPARE(readAll(existing), content);
        // Whatever the answer, only the one existing file is present, so saving as "Tea.TMR" never
        // creates a second file beside "Tea.tmr".
        QCOMPARE(myTimersEntries(), QStringList{"Tea.tmr"});
    }

    void askedName_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("cancel saves nothing") << true << "" << QStringList{};
        QTest::newRow("empty answer") << false << "" << QStringList{"Timer1.tmr"};
        QTest::newRow("typed name") << false << "Tea" << QStringList{"Tea.tmr"};
    }
    // With true, the name comes from the input prompt, and the given "Coffee.tmr" never becomes a
    // file. An empty answer gives Timer1.tmr, a typed "Tea" gives Tea.tmr, and cancel returns
    // false and writes nothing.
    void askedName() {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QStringList, files);
        m_platform->prompter.answerInput(cancel ? std::nullopt : std::optional<QString>(answer));

        QCOMPARE(SaveTimerFile(QStringList{"Title=Tea"}, QStringLiteral("Coffee.tmr"), true), !cancel);
        QCOMPARE(myTimersEntries(), files);
        // After the queue is drained, no message box is expected to follow the input prompt.
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // A favourite saved from the panel and started again later counts what the panel showed.
    void panelFavouriteKeepsItsLength_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("alarmTime");
        // Rows trace the saved lengths. A counter reopened at 14:00:00 starts then and stops a
        // duration later: 14:00:00 plus 15:00:00 wraps to 05:00:00. An alarm keeps the 09:30:05
        // start from the save and stops at its alarm time, with countExactly "0".
        QTest::addColumn<QString>("start");     // of the window opened at 14:00:00
        QTest::addColumn<QString>("stop");      // of that window
        QTest::addColumn<QString>("countsFor"); // its countExactly
        QTest::newRow("counter counting down") << int(TimerKind::Counter) << true << "00:10:00"
                                               << ""
                                               << "14:00:00"
                                               << "14:10:00"
                                               << "00:10:00";
        QTest::newRow("counter counting up") << int(TimerKind::Counter) << false << "01:30:15"
                                             << ""
                                             << "14:00:00"
                                             << "15:30:15"
                                             << "01:30:15";
        QTest::newRow("counter across midnight") << int(TimerKind::Counter) << true << "15:00:00"
                                                 << ""
                                                 << "14:00:00"
                                                 << "05:00:00"
                                                 << "15:00:00";
        QTest::newRow("alarm") << int(TimerKind::Alarm) << true << "00:10:00"
                               << "07:15:00"
                               << "09:30:05"
                               << "07:15:00"
                               << "0";
    }
    void panelFavouriteKeepsItsLength() {
        QFETCH(int, kind);
        QFETCH(bool, countDown);
        QFETCH(QString, duration);
        QFETCH(QString, alarmTime);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, countsFor);
        MainWindowTimerSource source = panelStopwatch(folder());
        source.kind = TimerKind(kind);
        source.countDown = countDown;
        source.duration = duration;
        source.alarmTime = alarmTime;
        // The save happens at 09:30:05 and the reopen at 14:00:00, so any start carried over from
        // the file can be told apart from the open time.
        m_platform->clock.setNow(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5)));
        // This overload takes the panel source itself and writes its lines under the name "Tea".
        QVERIFY(SaveTimerFile(source, QStringLiteral("Tea"), false));

        m_platform->clock.setNow(QDateTime(QDate(2026, 12, 12), QTime(14, 0, 0)));
        // path is a variable because StartTimerFile takes it by reference and may rewrite it to
        // the completed file path.
        QString path = QStringLiteral("Tea");
        frmTimer *window = StartTimerFile(path);

        QVERIFY(window);
        QCOMPARE(window->state().start, start);
        QCOMPARE(window->state().stop, stop);
        QCOMPARE(window->state().countExactly, countsFor);
    }

    void writeFailureShowsOneMessage() {
        // A plain file named MyTimers stops the folder from being made, so the save must fail.
        QVERIFY(writeAll(myTimers(), "not a folder"));

        QVERIFY(!SaveTimerFile(QStringList{"Title=Tea"}, QStringLiteral("Tea"), false));
        m_platform->prompter.drain();

        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const QString text = m_platform->prompter.asked.first().text;
        // The single message starts with the intended path and CRLF and must carry more text after
        // that. The blocking file must be left as it was.
        const QString head =
            QStringLiteral("Could not save the timer file ") + inMyTimers(QStringLiteral("Tea.TMR")) + "\r\n";
        QVERIFY2(text.startsWith(head) && text.size() > head.size(), qPrintable(text));
        QCOMPARE(readAll(myTimers()), QByteArray("not a folder"));
    }

    void lineBreaksNeverAddLines() {
        // A CRLF inside a given line becomes two blanks and an LF one blank. "Stop=1" therefore
        // stays part of the Title value instead of becoming a key of its own.
        QVERIFY(
            SaveTimerFile(QStringList{"Title=Tea\r\nStop=1", "Category=a\nb"}, QStringLiteral("Tea"), false));
        QCOMPARE(readAll(inMyTimers(QStringLiteral("Tea.TMR"))),
                 QByteArray("Title=Tea  Stop=1\r\nCategory=a b\r\n"));
    }

    void mainWindowSourceNamedAfterItsFile() {
        MainWindowTimerSource source = panelStopwatch(folder());
        // With both caption and fileName empty, the Title has to come from the save name
        // "Morning".
        source.caption.clear();
        source.fileName.clear();
        QVERIFY(SaveTimerFile(source, QStringLiteral("Morning"), false));
        const QByteArray bytes = readAll(inMyTimers(QStringLiteral("Morning.TMR")));
        // Only the first two lines are checked. Start is 09:30:00 with the clock left as this test
        // found it.
        QVERIFY2(bytes.startsWith("Title=Morning\r\nStart=09:30:00\r\n"), bytes.constData());
    }

    void savedWindowReadsBack() {
        const TimerState s = counterWithEveryAction();
        // A full round trip: lines made from a window state are saved under MyTimers and read back
        // field by field through the name "Coffee".
        QVERIFY(SaveTimerFile(TimerFileLines(s, QRect(1200, 900, 2760, 4080), false),
                              QStringLiteral("Coffee.tmr"), false));
        clsTimer t;
        t.CreateFromFile(TimerFilePath(QStringLiteral("Coffee")));

        QCOMPARE(t.caption, s.caption);
        QCOMPARE(t.TimeStart, s.start);
        QCOMPARE(t.TimeFinish, s.stop);
        QCOMPARE(t.Category, s.category);
        QCOMPARE(t.IsLaunchRecordDiary, s.logDiary);
        QCOMPARE(t.TimeCurrent, s.elapsed);
        // Read back as false because this counter's lines hold Running=0, even though the state
        // was running.
        QCOMPARE(t.IsRunning, false);
        QCOMPARE(t.IsLaunchPopUp, true);
        QCOMPARE(t.IsRestart, true);
        QCOMPARE(t.LaunchEXE, s.runProgram);
        QCOMPARE(t.LaunchTMR, s.runTMR);
        QCOMPARE(t.LaunchWAV, s.soundFile);
        QCOMPARE(t.TimeElapsed, s.time);
        QCOMPARE(t.TimerType, s.timerType);
        QCOMPARE(t.IsCountdown, true);
        // The rectangle survives unchanged, and Hidden comes back true because visible was false.
        QCOMPARE(QRect(t.FormX, t.FormY, t.FormWidth, t.FormHeight), QRect(1200, 900, 2760, 4080));
        QCOMPARE(t.IsHidden, true);
    }

    void fillTimerNameList() {
        // Only .tmr files in any letter case should be listed. notes.txt and the folder named
        // folder.tmr are left out.
        putTimerFile(QStringLiteral("b.TMR"), "Title=b\r\n");
        putTimerFile(QStringLiteral("Zed.tmr"), "Title=Zed\r\n");
        putTimerFile(QStringLiteral("notes.txt"), "notes\r\n");
        QDir().mkpath(inMyTimers(QStringLiteral("folder.tmr")));
        QComboBox list;
        // This earlier item must be gone afterwards, so the list is cleared before it is filled.
        list.addItem(QStringLiteral("old"));

        FillTimerNameList(&list);

        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.itemText(i);
        // Extensions are stripped, and "b" comes before "Zed", so the order ignores letter case; a
        // plain code-point sort would put "Zed" first.
        QCOMPARE(names, (QStringList{"b", "Zed"}));
    }

    // --- starting ------------------------------------------------------------------------------

    void startTimerFileOfAMissingFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("completed"); // "{folder}" is the program folder
        // The path is completed the same way as in timerFilePath, and the completed form must come
        // back through the reference argument.
        QTest::newRow("a name") << "Nope"
                                << "{folder}/MyTimers/Nope.TMR";
        QTest::newRow("a name with extension") << "Nope.tmr"
                                               << "{folder}/MyTimers/Nope.tmr";
        QTest::newRow("a path") << "{folder}/Nope"
                                << "{folder}/Nope.TMR";
    }
    void startTimerFileOfAMissingFile() {
        QFETCH(QString, path);
        QFETCH(QString, completed);
        path.replace(QStringLiteral("{folder}"), folder());
        completed.replace(QStringLiteral("{folder}"), folder());
        QString logFile, errorFile, tempFile;
        // init fills logFile with the log's path. The size already logged is noted so only the
        // lines this call adds are checked.
        Log::shared().init(logFile, errorFile, tempFile, true, 1);
        const qsizetype logged = readAll(logFile).size();

        QVERIFY(!StartTimerFile(path));

        QCOMPARE(path, completed);
        const QString added = QString::fromUtf8(readAll(logFile).mid(logged));
        // Exactly one new log line is expected, ending with the warning and the completed path.
        // There is no window and no prompt box.
        QVERIFY2(added.endsWith(QStringLiteral(", WARNING - CANT LOAD TIMER ") + completed +
                                QStringLiteral("\r\n")),
                 qPrintable(added));
        QCOMPARE(added.count(QLatin1Char('\n')), 1);
        QVERIFY(timerWindows().isEmpty());
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // A file whose read fails part way starts nothing until the read error's question is answered
    // (the file is mended while it is open): Retry reads it again and starts what it then holds,
    // Ignore starts what was read before the error, here nothing with a kind.
    void startTimerFileWaitsForTheReadErrorAnswer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("asked");
        const QString readError = QStringLiteral("Error reading from File");
        QTest::newRow("retry") << int(Prompter::Answer::Retry) << QStringList{QStringLiteral("Tea")}
                               << QStringList{readError};
        QTest::newRow("ignore") << int(Prompter::Answer::Ignore) << QStringList()
                                << QStringList{readError, QStringLiteral("Cannot Load this Timer")};
    }
    // The timer file is a link to /proc/self/mem, so reading it fails and the read-error question
    // is asked.
    void startTimerFileWaitsForTheReadErrorAnswer() {
        QFETCH(int, answer);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, asked);
        QVERIFY(QDir().mkpath(myTimers()));
        const QString file = inMyTimers(QStringLiteral("Tea.TMR"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), file));
        // The hook runs when a box is asked. At that moment no window may exist yet, and the link
        // is swapped for a valid timer file so a retry can succeed.
        m_platform->prompter.onAsk = [&](const Prompter::Box &box) {
            if (box.title != QLatin1String("Error reading from File"))
                return;
            QVERIFY(timerWindows().isEmpty());
            QVERIFY(QFile::remove(file));
            QVERIFY(writeAll(file, "Title=Tea\r\nTimerType=Stopwatch\r\n"));
        };
        m_platform->prompter.answer(Prompter::Answer(answer));
        QString path = QStringLiteral("Tea");

        // The call itself opens nothing and returns null. Any window appears only once the queued
        // answer is handled in drain.
        QVERIFY(!StartTimerFile(path));
        QVERIFY(timerWindows().isEmpty());
        m_platform->prompter.drain();

        QStringList captions;
        for (const frmTimer *w : timerWindows())
            captions << w->state().caption;
        // Retry rereads the mended file and opens "Tea" after a single box. Ignore keeps what was
        // read before the error, which has no kind, so a "Cannot Load this Timer" box follows and
        // no window opens.
        QCOMPARE(captions, opened);
        QStringList titles;
        for (const Prompter::Box &box : m_platform->prompter.asked)
            titles << box.title;
        QCOMPARE(titles, asked);
    }

    void startTimerFileFindsTheFileWithoutLetterCase() {
        putTimerFile(QStringLiteral("tea.tmr"), "Title=Tea\r\nTimerType=Stopwatch\r\n");
        QString path = QStringLiteral("Tea");

        frmTimer *window = StartTimerFile(path);

        // The path is rewritten to the spelling on disk, "tea.tmr", not the "Tea" that was given.
        QCOMPARE(path, inMyTimers(QStringLiteral("tea.tmr")));
        QVERIFY(window);
        QCOMPARE(window->state().caption, QStringLiteral("Tea"));
        QCOMPARE(timerWindows().size(), 1);
    }

    void startTimerKinds_data() {
        QTest::addColumn<QString>("timerType");
        // Kind words match in any letter case, and "Timer" is accepted as another name for
        // Counter. "Countdown", empty text and a leading blank are refused.
        QTest::addColumn<QString>("opened"); // the window's kind word; empty when refused

        QTest::newRow("Counter") << "Counter"
                                 << "Counter";
        QTest::newRow("COUNTER") << "COUNTER"
                                 << "Counter";
        QTest::newRow("cOuNtEr") << "cOuNtEr"
                                 << "Counter";
        QTest::newRow("Timer") << "Timer"
                               << "Counter";
        QTest::newRow("TIMER") << "TIMER"
                               << "Counter";
        QTest::newRow("Stopwatch") << "Stopwatch"
                                   << "Stopwatch";
        QTest::newRow("STOPWATCH") << "STOPWATCH"
                                   << "Stopwatch";
        QTest::newRow("Alarm") << "Alarm"
                               << "Alarm";
        QTest::newRow("ALARM") << "ALARM"
                               << "Alarm";
        QTest::newRow("Countdown refused") << "Countdown"
                                           << "";
        QTest::newRow("empty refused") << ""
                                       << "";
        QTest::newRow("blank before refused") << " Timer"
                                              << "";
    }
    void startTimerKinds() {
        QFETCH(QString, timerType);
        QFETCH(QString, opened);
        clsTimer t;
        t.caption = QStringLiteral("Kind");
        t.TimerType = timerType;
        t.TimeStart = QStringLiteral("10:00:00");
        t.TimeFinish = QStringLiteral("10:10:00");

        // TimeStart and TimeFinish are given so a counter or alarm has times to start from.
        frmTimer *window = t.StartTimer();
        m_platform->prompter.drain();

        // A refusal opens no window and shows exactly one box with the unknown-type text.
        if (opened.isEmpty()) {
            QVERIFY(!window);
            QVERIFY(timerWindows().isEmpty());
            QCOMPARE(m_platform->prompter.asked.size(), 1);
            QCOMPARE(m_platform->prompter.asked.first().title, QStringLiteral("Cannot Load this Timer"));
            QCOMPARE(m_platform->prompter.asked.first().text,
                     QStringLiteral("Unknown timer type - cannot load this timer\r\n"));
        } else {
            QVERIFY(window);
            QCOMPARE(window->state().timerType, opened);
            QCOMPARE(window->state().caption, QStringLiteral("Kind"));
            QVERIFY(m_platform->prompter.asked.isEmpty());
        }
    }

    void startTimes_data() {
        QTest::addColumn<QString>("timerType");
        QTest::addColumn<QString>("timeStart");
        QTest::addColumn<QString>("timeFinish");
        QTest::addColumn<bool>("countDown");
        // Worked rows: 23:55:00 to 00:05:00 lasts 00:10:00 across midnight. A stop before its
        // start, 10:10:00 to 10:00:00, lasts 23:50:00. With no stop, the duration is TimeStart
        // itself. Counting up, or a stopwatch, starts at now minus the shown time: 00:02:00 minus
        // 00:04:12 gives 23:57:48 and 01:00:00 minus 02:00:00 gives 23:00:00. An alarm keeps its
        // own start, and its duration reads "0".
        QTest::addColumn<QString>("shown"); // TimeElapsed
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("duration");

        QTest::newRow("counter across midnight counting down") << "Counter"
                                                               << "23:55:00"
                                                               << "00:05:00" << true << "00:03:00"
                                                               << "10:00:00"
                                                               << "10:00:00"
                                                               << "00:10:00";
        QTest::newRow("counter within a day") << "Counter"
                                              << "10:00:00"
                                              << "10:10:00" << true << "00:00:00"
                                              << "12:00:00"
                                              << "12:00:00"
                                              << "00:10:00";
        QTest::newRow("counter whose stop lies before its start") << "Counter"
                                                                  << "10:10:00"
                                                                  << "10:00:00" << true << "00:00:00"
                                                                  << "12:00:00"
                                                                  << "12:00:00"
                                                                  << "23:50:00";
        QTest::newRow("counter without a stop lasts its start time") << "TIMER"
                                                                     << "00:10:00"
                                                                     << "" << true << "00:00:00"
                                                                     << "12:00:00"
                                                                     << "12:00:00"
                                                                     << "00:10:00";
        QTest::newRow("counter counting up goes on across midnight") << "Counter"
                                                                     << "10:00:00"
                                                                     << "10:10:00" << false << "00:04:12"
                                                                     << "00:02:00"
                                                                     << "23:57:48"
                                                                     << "00:10:00";
        QTest::newRow("stopwatch goes on across midnight") << "Stopwatch"
                                                           << "22:00:00"
                                                           << "0" << false << "02:00:00"
                                                           << "01:00:00"
                                                           << "23:00:00"
                                                           << "0";
        QTest::newRow("alarm keeps its times") << "Alarm"
                                               << "08:00:00"
                                               << "09:00:00" << true << "00:10:00"
                                               << "14:00:00"
                                               << "08:00:00"
                                               << "0";
    }
    void startTimes() {
        QFETCH(QString, timerType);
        QFETCH(QString, timeStart);
        QFETCH(QString, timeFinish);
        QFETCH(bool, countDown);
        QFETCH(QString, shown);
        QFETCH(QString, now);
        QFETCH(QString, start);
        QFETCH(QString, duration);
        // The clock's time of day drives the start that is computed. The date is only there to
        // build a QDateTime.
        m_platform->clock.setNow(
            QDateTime(QDate(2026, 12, 12), QTime::fromString(now, QStringLiteral("HH:mm:ss"))));
        clsTimer t;
        t.TimerType = timerType;
        t.TimeStart = timeStart;
        t.TimeFinish = timeFinish;
        t.IsCountdown = countDown;
        t.TimeElapsed = shown;

        frmTimer *window = t.StartTimer();

        QVERIFY(window);
        QCOMPARE(window->state().start, start);
        QCOMPARE(window->state().countExactly, duration);
    }

    void kindPutBackAfterCreation() {
        // Distinct colours show which kind the window was opened as.
        QVERIFY(WriteINI(QStringLiteral("colour"), QStringLiteral("counter_ForeColor"),
                         QStringLiteral("1193046"), SettingsFile()));
        QVERIFY(WriteINI(QStringLiteral("colour"), QStringLiteral("alarm_ForeColor"),
                         QStringLiteral("6636321"), SettingsFile()));
        clsTimer t;
        t.TimerType = QStringLiteral("Counter");
        t.TimeStart = QStringLiteral("10:00:00");
        t.TimeFinish = QStringLiteral("10:10:00");
        t.IsCountdown = true;

        frmTimer *window = t.StartTimer();

        QVERIFY(window);
        // The counter colour is expected, so the window is a counter after creation even if it
        // passed through another kind on the way.
        QCOMPARE(window->state().displayFore, 1193046);
    }

    void soundSettingUntouched_data() {
        QTest::addColumn<QString>("launchWav");
        QTest::newRow("a sound of its own") << "/snd/ring.wav";
        QTest::newRow("no sound") << "";
    }
    void soundSettingUntouched() {
        QFETCH(QString, launchWav);
        const QString section = QStringLiteral("sound");
        const QString key = QStringLiteral("wavefile");
        QVERIFY(WriteINI(section, key, QStringLiteral("/snd/default.wav"), SettingsFile()));
        // A write replaces the file: the same inode afterwards means it was never written.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(SettingsFile()).constData(), &before), 0);
        clsTimer t;
        t.TimerType = QStringLiteral("Stopwatch");
        t.LaunchWAV = launchWav;

        frmTimer *window = t.StartTimer();

        QVERIFY(window);
        // Sound is on only when the timer has its own file, and that file is what the window
        // shows.
        QCOMPARE(window->state().soundOn, !launchWav.isEmpty());
        if (!launchWav.isEmpty())
            QCOMPARE(window->state().soundFile, launchWav);
        QCOMPARE(ReadINI(SettingsFile(), section, key), QStringLiteral("/snd/default.wav"));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(SettingsFile()).constData(), &after), 0);
        // The default wavefile still reads back, and the inode is unchanged, so starting the timer
        // neither changed nor rewrote the settings file.
        QCOMPARE(after.st_ino, before.st_ino);
    }

    void placesTheWindowItOpened() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        clsTimer first;
        first.caption = QStringLiteral("Same");
        first.TimerType = QStringLiteral("Stopwatch");
        // Form values are in units of 15 per pixel: (x + 100) * 15 opens at x + 100, and 2760 by
        // 4080 gives 184 by 272 pixels.
        first.FormX = (screen.x() + 100) * 15;
        first.FormY = (screen.y() + 60) * 15;
        first.FormWidth = 2760;
        first.FormHeight = 4080;
        // The copy differs only in FormX, so both windows share a caption and only the position
        // can tell them apart.
        clsTimer second = first;
        second.FormX = (screen.x() + 300) * 15;

        frmTimer *a = first.StartTimer();
        frmTimer *b = second.StartTimer();

        QVERIFY(a && b);
        // Both carry one caption: each file moves its own window, not the newest of that name.
        QCOMPARE(a->geometry().size(), QSize(184, 272));
        QCOMPARE(a->pos(), screen.topLeft() + QPoint(100, 60));
        QCOMPARE(b->pos(), screen.topLeft() + QPoint(300, 60));
    }

    void windowKeptOnTheScreensOrHidden_data() {
        QTest::addColumn<int>("formX");
        QTest::addColumn<bool>("hidden");
        // 300000 / 15 is 20000 pixels to either side, far past any screen, yet the window's
        // position must land inside the primary screen's available area.
        QTest::newRow("far off to the right comes back") << 300000 << false;
        QTest::newRow("far off to the left comes back") << -300000 << false;
        QTest::newRow("hidden stays hidden") << 1500 << true;
    }
    void windowKeptOnTheScreensOrHidden() {
        QFETCH(int, formX);
        QFETCH(bool, hidden);
        clsTimer t;
        t.TimerType = QStringLiteral("Stopwatch");
        t.FormX = formX;
        t.FormY = 900;
        t.FormWidth = 2760;
        t.FormHeight = 4080;
        t.IsHidden = hidden;

        frmTimer *window = t.StartTimer();

        QVERIFY(window);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->pos()));
        // A hidden timer is still placed, but its window is not shown.
        QCOMPARE(window->isVisible(), !hidden);
    }
};

// QTEST_MAIN builds the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTimerFile)
#include "tst_timerfile.moc"
