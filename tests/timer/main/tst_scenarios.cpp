// The four example scenarios run with a scripted user: the files they write, the links between
// them, the scripts, the sound setting, and the startup list, which only the dialog's OK replaces.
#include "scenariofiles.h"
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/main/frmoptionsstartup.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/programvalues.h"
#include "timer/main/scenarios.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Lets a QTest data column carry std::optional<QString>: an empty optional means the box was
// cancelled, an empty string means OK with nothing typed.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Answer = Prompter::Answer;

// Item texts of a list widget, in row order.
QStringList entries(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Keys of a written timer file in the order they appear; example1 compares TESTSTART1's key order
// with this list exactly, so adding, dropping or reordering a key fails it.
const QStringList kWindowKeys{"Title",   "Start",     "Stop",       "Category", "LogDiary",  "CURRENT",
                              "Running", "Popup",     "Restart",    "RunEXE",   "RunTMR",    "Sound",
                              "RunWAV",  "Time",      "TimerType",  "Type",     "Countdown", "FormX",
                              "FormY",   "FormWidth", "FormHeight", "Hidden"};

// Follows "\r\n" at the end of each example's name prompt, as example1 and example2 compare.
const QString kNote = QStringLiteral("Note that all existing Timers will be cancelled while this wizard "
                                     "generates the examples - press cancel if "
                                     "you do not wish to continue, or enter the name of this scenario");

} // namespace

class TestScenarios : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, menu and panel before the platform.
    TimerPlatform *m_platform = nullptr;
    NewTimerPanel *m_panel = nullptr;
    QMenu *m_favourites = nullptr;

    // Hands the panel and the favourites menu to each CreateExample call.
    ScenarioContext context() const { return {nullptr, m_panel, m_favourites}; }
    FakePrompter &prompter() const { return m_platform->prompter; }
    // The startup list lives in the platform's folder; init points Program().startupListFile here.
    QString listFile() const { return m_platform->path(QStringLiteral("STARTUP.TXT")); }

    // Full path of a timer file under MyTimers, e.g. link("S1") is path("MyTimers/") + "S1.TMR";
    // RunTMR values and startup list lines are compared with it.
    QString link(const QString &name) const {
        return m_platform->path(QStringLiteral("MyTimers/")) + name + ".TMR";
    }

    // A stopwatch the user has running.
    static QPointer<frmTimer> userStopwatch() {
        // Opened before an example runs so tests can check whether the example closes it.
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Stopwatch;
        a.caption = QStringLiteral("Mine");
        a.start = QStringLiteral("10:00:00");
        return CreateTimerWindow(a);
    }

    // Visible actions only, with separators skipped, so only the timer names shown to the user are
    // counted.
    QStringList favouriteEntries() const {
        QStringList texts;
        for (QAction *a : m_favourites->actions())
            if (a->isVisible() && !a->isSeparator())
                texts << a->text();
        return texts;
    }

private Q_SLOTS:
    // The platform comes first because listFile() uses it; the startup list is neither launched
    // nor reloaded, and NextTimer is reset so a category set by example4 does not carry over.
    void init() {
        m_platform = new TimerPlatform;
        Program().startupListFile = listFile();
        Program().launchStartupList = false;
        Program().loadPrevious = false;
        m_panel = new NewTimerPanel;
        m_favourites = new QMenu;
        NextTimer() = NextTimerValues();
    }
    // Examples that return a startup dialog leave it at top level, so any still open is deleted
    // before the panel and platform.
    void cleanup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmOptionsStartup *>(w))
                delete w;
        delete m_favourites;
        delete m_panel;
        delete m_platform;
        m_platform = nullptr;
    }

    // Accepted lengths come back with two-digit hours, e.g. "1:30:00" gives "01:30:00" and "
    // 0:00:04 " is trimmed to "00:00:04"; empty, zero, missing seconds, 60 minutes, a three-digit
    // hour and negatives are refused.
    void scenarioDuration_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("as offered") << "00:00:10"
                                    << "00:00:10";
        QTest::newRow("one-digit hour") << "1:30:00"
                                        << "01:30:00";
        QTest::newRow("blanks around") << " 0:00:04 "
                                       << "00:00:04";
        QTest::newRow("one second") << "0:00:01"
                                    << "00:00:01";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("zero") << "0:00:00"
                              << "";
        QTest::newRow("zero, two digits") << "00:00:00"
                                          << "";
        QTest::newRow("words") << "abc"
                               << "";
        QTest::newRow("no seconds") << "0:10"
                                    << "";
        QTest::newRow("minutes of 60") << "0:60:00"
                                       << "";
        QTest::newRow("three-digit hour") << "100:00:00"
                                          << "";
        QTest::newRow("negative") << "-1:00:00"
                                  << "";
    }
    void scenarioDuration() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // value_or(QString()) turns a refusal into the empty string that the data column uses for
        // refused.
        QCOMPARE(ScenarioDuration(typed).value_or(QString()), expected);
    }

    // Counts from 0 to 50 are accepted, 51, negatives and huge values are refused, text that is
    // not a number counts as 0, and "2.5" gives 2.
    void examSetCount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("default") << "4" << 4;
        QTest::newRow("none") << "0" << 0;
        QTest::newRow("the most") << "50" << 50;
        QTest::newRow("one too many") << "51" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("not a number counts as none") << "abc" << 0;
        QTest::newRow("rounded half to even") << "2.5" << 2;
        QTest::newRow("huge") << "99999999" << -1;
    }
    void examSetCount() {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        // value_or(-1) maps a refusal onto the -1 the data column expects.
        QCOMPARE(ExamSetCount(typed).value_or(-1), expected);
    }

    // Slash, backslash and control characters such as line break, tab and delete are refused;
    // blanks and dots are allowed.
    void typedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "TEST" << true;
        QTest::newRow("blanks and dots") << "my test.v2" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("line break") << "a\nb" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("delete") << QStringLiteral("a\x7f") << false;
    }
    void typedNames() {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(IsTypedNameAllowed(name), allowed);
    }

    // Answering Yes to shorter times gives 5 and 10 seconds, No gives half an hour and an hour.
    void example1_data() {
        QTest::addColumn<bool>("shortTimes");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("q");
        QTest::newRow("short") << true << "00:00:05"
                               << "00:00:10";
        QTest::newRow("full") << false << "00:30:00"
                              << "01:00:00";
    }
    void example1() {
        QFETCH(bool, shortTimes);
        QFETCH(QString, p);
        QFETCH(QString, q);
        const QPointer<frmTimer> mine = userStopwatch();
        // Queued answers are used in order: the name, the shorter-times question, then the startup
        // question.
        prompter().answerInput(QStringLiteral("TEST"));
        prompter().answer(shortTimes ? Answer::Yes : Answer::No);
        prompter().answer(Answer::No); // no startup list
        // With no startup list chosen, no dialog is returned.
        QVERIFY(!CreateExample1(context()));
        TimerPlatform::settle();

        QCOMPARE(
            prompter().inputPrompts,
            QStringList{QStringLiteral("This will create a set of timers so that you have 2 repating hourly "
                                       "timers calling BAT files which run half hour offset from each other. "
                                       "Please enter a name to call these timers (e.g. enter TEST to create "
                                       "TEST-TMR1, TEST-TMR2, etc)\r\n") +
                        kNote});
        // Exactly the shorter-times and startup questions, in that order.
        QCOMPARE(prompter().asked.size(), 2);
        QCOMPARE(prompter().asked[0].title, QStringLiteral("Would you like shorter times to test this?"));
        QVERIFY(prompter().asked[0].text.contains(QStringLiteral("(runA.sh and runB.sh)")));
        QCOMPARE(prompter().asked[1].title,
                 QStringLiteral("Timer - Create Startup Script for This Scenario?"));

        QCOMPARE(timerFiles(), (QStringList{"TESTOFFSET.TMR", "TESTSTART1.TMR", "TESTSTART2.TMR"}));
        QStringList keys;
        for (const auto &line : timerFileLines(QStringLiteral("TESTSTART1")))
            keys << line.first;
        QCOMPARE(keys, kWindowKeys);
        const QString folder = m_platform->folder();
        // TESTSTART1 runs p once and then starts TESTOFFSET; TESTSTART2 and TESTOFFSET each
        // restart every q and run runA.sh and runB.sh. In the full row TESTSTART2 fires hourly
        // from the start and TESTOFFSET hourly from 30 minutes, so the two scripts run half an
        // hour apart.
        struct Expected {
            const char *name;
            QString duration;
            const char *restart;
            QString program;
            QString launch;
        } expected[] = {{"TESTSTART1", p, "0", QStringLiteral("0"), link(QStringLiteral("TESTOFFSET"))},
                        {"TESTSTART2", q, "1", folder + "/runA.sh", QString()},
                        {"TESTOFFSET", q, "1", folder + "/runB.sh", QString()}};
        for (const Expected &e : expected) {
            const QMap<QString, QString> f = timerFile(QString::fromLatin1(e.name));
            QCOMPARE(f["Title"], QString::fromLatin1(e.name));
            QCOMPARE(f["Type"], "Timer - " + e.duration);
            QCOMPARE(f["TimerType"], QStringLiteral("Counter"));
            QCOMPARE(f["Running"], QStringLiteral("0"));
            QCOMPARE(f["Restart"], QString::fromLatin1(e.restart));
            QCOMPARE(f["Popup"], QStringLiteral("0"));
            QCOMPARE(f["Sound"], QStringLiteral("0"));
            QCOMPARE(f["RunEXE"], e.program);
            QCOMPARE(f["RunTMR"], e.launch);
        }
        // The examples warn that they close every timer, and do.
        QVERIFY(!mine || mine->isClosing());
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
        // Each written timer is added to the favourites menu.
        QCOMPARE(favouriteEntries(), (QStringList{"TESTOFFSET", "TESTSTART1", "TESTSTART2"}));
        // Answering No to the startup question writes no list file.
        QVERIFY(!QFile::exists(listFile()));
    }

    // Runs example1 twice over the same name, so the second run meets every file and script
    // already there.
    void scriptsAreShellScriptsAppendedEachRun() {
        for (int run = 0; run < 2; ++run) {
            prompter().answerInput(QStringLiteral("TEST"));
            prompter().answer(Answer::Yes);
            prompter().answer(Answer::No);
            CreateExample1(context());
        }
        const QByteArray comment = "# insert your commands here (i.e. Network Backups, etc)\n";
        for (const char letter : {'A', 'B'}) {
            const QString path = m_platform->folder() + "/run" + QLatin1Char(letter) + ".sh";
            const QByteArray first =
                "# Batch File #" + QByteArray(1, letter) + " called from the Timer Program\n";
            // The shebang line is written once and the two-line block is appended on each run, so
            // two runs give it twice.
            QCOMPARE(readAll(path), "#!/bin/sh\n" + first + comment + first + comment);
            const QFileDevice::Permissions everyone =
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            // Masked to the nine permission bits, the scripts must be rwxr-xr-x: owner everything,
            // group and others read and execute.
            QCOMPARE(QFile::permissions(path) & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                              QFileDevice::ExeOther);
        }
        // The second run met every file and asked before overwriting each.
        int overwrites = 0;
        // One overwrite question for each of the three timer files on the second run.
        for (const Prompter::Box &box : prompter().asked)
            overwrites += box.title == QStringLiteral("Favourite already Exists");
        QCOMPARE(overwrites, 3);
    }

    // Yes to startup opens the dialog with option 2 checked and the chain's two start timers
    // listed; TESTOFFSET is not listed.
    void startupYesOpensTheListAndOkWritesIt() {
        QVERIFY(writeAll(listFile(), "Old\r\n"));
        prompter().answerInput(QStringLiteral("TEST"));
        prompter().answer(Answer::Yes);
        prompter().answer(Answer::Yes);
        frmOptionsStartup *dialog = CreateExample1(context());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->optStartup(2)->isChecked());
        QVERIFY(dialog->lstTimers()->isEnabled());
        QCOMPARE(entries(dialog->lstTimers()), (QStringList{link("TESTSTART1"), link("TESTSTART2")}));
        // Nothing replaced until the user confirms.
        QCOMPARE(readAll(listFile()), QByteArray("Old\r\n"));
        // OK writes one CRLF-terminated line per entry and turns LaunchStartupList on both in
        // memory and in the settings file.
        dialog->cmdOK()->click();
        QCOMPARE(readAll(listFile()), (link("TESTSTART1") + "\r\n" + link("TESTSTART2") + "\r\n").toUtf8());
        QVERIFY(Program().launchStartupList);
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("LaunchStartupList")),
                 QStringLiteral("1"));
    }

    void startupCancelKeepsTheOldList() {
        // The blank line inside the old list must survive the cancel byte for byte.
        const QByteArray old = "Tea\r\n\r\nsomething else\r\n";
        QVERIFY(writeAll(listFile(), old));
        const QString switchBefore =
            ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("LaunchStartupList"));
        // Example2 asks only for the name and the startup question, and its startup list holds
        // just the chain's first timer.
        prompter().answerInput(QStringLiteral("S"));
        prompter().answer(Answer::Yes);
        frmOptionsStartup *dialog = CreateExample2(context());
        QVERIFY(dialog);
        QCOMPARE(entries(dialog->lstTimers()), QStringList{link("S1")});
        dialog->cmdCancel()->click();
        TimerPlatform::settle();
        QCOMPARE(readAll(listFile()), old);
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("LaunchStartupList")),
                 switchBefore);
        QVERIFY(!Program().launchStartupList);
    }

    // Over existing files every question comes first: no timer of the chain runs, rings or starts an
    // old file while one is open (the clock runs on behind them), a file answered OK is written with
    // the chain's values, and one answered Cancel keeps what it held.
    void overwriteQuestionsComeBeforeTheChainRuns_data() {
        // Prompter answers for the three overwrite questions, in file order.
        QTest::addColumn<QList<int>>("answers"); // for Talk1, Talk2, Talk3
        QTest::newRow("all replaced") << QList<int>{int(Answer::Ok), int(Answer::Ok), int(Answer::Ok)};
        QTest::newRow("second kept") << QList<int>{int(Answer::Ok), int(Answer::Cancel), int(Answer::Ok)};
    }
    void overwriteQuestionsComeBeforeTheChainRuns() {
        QFETCH(QList<int>, answers);
        // Pre-written files with Title=old show afterwards which ones were replaced.
        QVERIFY(QDir().mkpath(TimerFolder()));
        const QStringList names{QStringLiteral("Talk1"), QStringLiteral("Talk2"), QStringLiteral("Talk3")};
        for (const QString &name : names)
            QVERIFY(writeAll(TimerFilePath(name), "Title=old\r\nTimerType=Counter\r\nStop=10:00:01\r\n"));
        prompter().answerInput(QStringLiteral("Talk"));
        for (const int answer : answers)
            prompter().answer(Answer(answer));
        prompter().answer(Answer::No); // no startup list
        int questions = 0;
        // Called at each question: no timer window may exist, and 30 seconds on the platform's
        // clock, longer than the first timer's 25 seconds, must still open no window and play no
        // sound.
        prompter().onAsk = [&](const Prompter::Box &box) {
            if (box.title != QLatin1String("Favourite already Exists"))
                return;
            ++questions;
            QVERIFY(TimerCollection::TimerWindows().isEmpty());
            m_platform->runSeconds(30);
            QVERIFY(TimerCollection::TimerWindows().isEmpty());
            QVERIFY(m_platform->sound.plays.isEmpty());
        };

        CreateExample2(context());
        TimerPlatform::settle();

        QCOMPARE(questions, 3);
        QVERIFY(m_platform->sound.plays.isEmpty());
        for (int i = 0; i < names.size(); ++i) {
            const QString title = timerFile(names[i])["Title"];
            // A file answered Ok carries its own name as title; one answered Cancel still reads
            // "old".
            QCOMPARE(title, answers[i] == int(Answer::Ok) ? names[i] : QStringLiteral("old"));
        }
    }

    // Builds the chain Talk1, Talk2, Talk3, each linking to the next and the last to none; only
    // Talk3 pops up and plays the other wave.
    void example2() {
        prompter().answerInput(QStringLiteral("Talk"));
        prompter().answer(Answer::No);
        CreateExample2(context());
        QCOMPARE(prompter().inputPrompts[0],
                 QStringLiteral(
                     "This will create a 25 second timer with 2 timers going off at 5 seconds before and "
                     "2 seconds before . Please enter a name to call these timers (e.g. enter TEST to "
                     "create TEST-TMR1, TEST-TMR2, etc)\r\n") +
                     kNote);
        QCOMPARE(timerFiles(), (QStringList{"Talk1.TMR", "Talk2.TMR", "Talk3.TMR"}));
        const QString hit = m_platform->path(QStringLiteral("hit1.WAV"));
        const QString steam = m_platform->path(QStringLiteral("STEAMBLO.WAV"));
        struct Expected {
            const char *name;
            const char *duration;
            QString wave;
            const char *popup;
            QString launch;
        } expected[] = {{"Talk1", "00:00:25", hit, "0", link("Talk2")},
                        {"Talk2", "00:00:03", hit, "0", link("Talk3")},
                        {"Talk3", "00:00:02", steam, "1", QString()}};
        for (const Expected &e : expected) {
            const QMap<QString, QString> f = timerFile(QString::fromLatin1(e.name));
            QCOMPARE(f["Type"], QStringLiteral("Timer - ") + QLatin1String(e.duration));
            QCOMPARE(f["Sound"], QStringLiteral("1"));
            QCOMPARE(f["RunWAV"], e.wave);
            QCOMPARE(f["Popup"], QString::fromLatin1(e.popup));
            QCOMPARE(f["Restart"], QStringLiteral("0"));
            QCOMPARE(f["RunEXE"], QStringLiteral("0"));
            QCOMPARE(f["RunTMR"], e.launch);
        }
        // Running the example also leaves the last timer's wave as the sound setting.
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("sound"), QStringLiteral("wavefile")), steam);
    }

    // A length not in the form asked for gets a message naming the form, and the box comes again;
    // Cancel ends the example.
    void example3_data() {
        QTest::addColumn<QStringList>("typed"); // the answers to the length boxes; "<cancel>" cancels
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<bool>("written");
        const QString cancel = QStringLiteral("<cancel>");
        QTest::newRow("offered lengths") << QStringList{"00:00:10", "00:00:04"} << QStringList() << true;
        QTest::newRow("seconds alone, then the form")
            << QStringList{"10", "00:00:10", "00:00:04"} << QStringList{"10"} << true;
        QTest::newRow("first empty, then cancelled") << QStringList{"", cancel} << QStringList{""} << false;
        QTest::newRow("first zero, then cancelled")
            << QStringList{"0:00:00", cancel} << QStringList{"0:00:00"} << false;
        QTest::newRow("second zero, then words, then cancelled")
            << QStringList{"00:00:10", "00:00:00", "abc", cancel} << QStringList{"00:00:00", "abc"} << false;
        QTest::newRow("second cancelled") << QStringList{"00:00:10", cancel} << QStringList() << false;
    }
    // Sound on and window off in the panel; the Sound=1 and Popup=0 checks below match these
    // settings.
    void example3() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, refused);
        QFETCH(bool, written);
        m_panel->chkSound()->setChecked(true);
        m_panel->chkWindow()->setChecked(false);
        const QPointer<frmTimer> mine = userStopwatch();
        prompter().answerInput(QStringLiteral("Work"));
        for (const QString &answer : typed)
            prompter().answerInput(answer == QLatin1String("<cancel>") ? std::nullopt
                                                                       : std::optional<QString>(answer));
        // One Ok to dismiss each warning, then No to the startup question, which only runs that
        // finish reach.
        for (qsizetype i = 0; i < refused.size(); ++i)
            prompter().answer(Answer::Ok);
        prompter().answer(Answer::No);
        CreateExample3(context());
        // One name prompt plus one prompt per typed answer, refused or not.
        QCOMPARE(prompter().inputPrompts.size(), typed.size() + 1);
        QStringList messages;
        for (const Prompter::Box &box : prompter().asked)
            if (box.icon == Prompter::Icon::Warning)
                messages << box.text;
        QCOMPARE(messages.size(), refused.size());
        for (qsizetype i = 0; i < refused.size(); ++i)
            QVERIFY2(messages[i].startsWith("\"" + refused[i] + "\" is not a length") &&
                         messages[i].contains(QStringLiteral("hh:mm:ss")),
                     qPrintable(messages[i]));
        if (!written) {
            // Ended as Cancel ends it: nothing written, nothing closed.
            QVERIFY(timerFiles().isEmpty());
            QVERIFY(!QFile::exists(m_platform->path(QStringLiteral("runA.sh"))));
            QVERIFY(mine && !mine->isClosing());
            // A cancelled run never reaches the startup question, so the only boxes are the
            // warnings.
            QCOMPARE(prompter().asked.size(), refused.size());
            return;
        }
        // A refused length repeats the same prompt, so duplicates are dropped before comparing.
        QStringList prompts = prompter().inputPrompts.mid(1);
        prompts.removeDuplicates();
        QCOMPARE(prompts, (QStringList{"Enter the duration [hh:mm:ss] of the First Timer",
                                       "Enter the duration [hh:mm:ss] of the SECOND Timer"}));
        QCOMPARE(timerFiles(), (QStringList{"WorkTimer1.TMR", "WorkTimer2.TMR"}));
        const QMap<QString, QString> one = timerFile(QStringLiteral("WorkTimer1"));
        const QMap<QString, QString> two = timerFile(QStringLiteral("WorkTimer2"));
        QCOMPARE(one["Type"], QStringLiteral("Timer - 00:00:10"));
        QCOMPARE(two["Type"], QStringLiteral("Timer - 00:00:04"));
        // The two timers link to each other, forming a loop.
        QCOMPARE(one["RunTMR"], link("WorkTimer2"));
        QCOMPARE(two["RunTMR"], link("WorkTimer1"));
        for (const auto &f : {one, two}) {
            QCOMPARE(f["Sound"], QStringLiteral("1"));
            QCOMPARE(f["Popup"], QStringLiteral("0"));
        }
        QVERIFY(QFile::exists(m_platform->path(QStringLiteral("runA.sh"))));
    }

    // For the loop, the startup list gets only its first timer, as one line.
    void example3StartupHasOneLine() {
        prompter().answerInput(QStringLiteral("Work"));
        prompter().answerInput(QStringLiteral("0:00:10"));
        prompter().answerInput(QStringLiteral("0:00:04"));
        prompter().answer(Answer::Yes);
        frmOptionsStartup *dialog = CreateExample3(context());
        QVERIFY(dialog);
        dialog->cmdOK()->click();
        QCOMPARE(readAll(listFile()), (link("WorkTimer1") + "\r\n").toUtf8());
    }

    // Each set adds a Warning and an Interactive timer numbered on from 3; the first two names
    // carry a leading zero. Short lengths are 6 s, 25 s, 2 s and 5 s; full ones are 1, 5, 2 and 5
    // minutes.
    void example4_data() {
        QTest::addColumn<QStringList>("counts"); // the answers to the count box, in turn
        QTest::addColumn<bool>("shortTimes");
        QTest::addColumn<QStringList>("chain"); // suffixes, in link order; empty: nothing written
        QTest::addColumn<QStringList>("lengths");
        QTest::newRow("none") << QStringList{"0"} << true << QStringList{"01-Standby", "02-Prep"}
                              << QStringList{"0:00:06", "0:00:25"};
        QTest::newRow("not a number") << QStringList{"abc"} << false << QStringList{"01-Standby", "02-Prep"}
                                      << QStringList{"0:01:00", "0:05:00"};
        QTest::newRow("two sets") << QStringList{"2"} << false
                                  << QStringList{"01-Standby",    "02-Prep",   "3-Warning",
                                                 "4-Interactive", "5-Warning", "6-Interactive"}
                                  << QStringList{"0:01:00", "0:05:00", "0:02:00",
                                                 "0:05:00", "0:02:00", "0:05:00"};
        // 51 is refused and the count box comes again; 1 then gives one set.
        QTest::newRow("51 asked again") << QStringList{"51", "1"} << true
                                        << QStringList{"01-Standby", "02-Prep", "3-Warning", "4-Interactive"}
                                        << QStringList{"0:00:06", "0:00:25", "0:00:02", "0:00:05"};
        // Cancelling the second count box writes nothing.
        QTest::newRow("51 then cancelled")
            << QStringList{"51", "<cancel>"} << true << QStringList{} << QStringList{};
    }
    void example4() {
        QFETCH(QStringList, counts);
        QFETCH(bool, shortTimes);
        QFETCH(QStringList, chain);
        QFETCH(QStringList, lengths);
        // The category set for the next timer appears in every written file.
        NextTimer().glbCategory = QStringLiteral("Exams");
        prompter().answerInput(QStringLiteral("exam"));
        prompter().answer(shortTimes ? Answer::Yes : Answer::No);
        for (const QString &c : counts)
            prompter().answerInput(c == QStringLiteral("<cancel>") ? std::nullopt
                                                                   : std::optional<QString>(c));
        CreateExample4(context());
        // One name prompt plus one per count answer; the last prompt is the count question even
        // when it was cancelled.
        QCOMPARE(prompter().inputPrompts.size(), 1 + counts.size());
        QCOMPARE(prompter().inputPrompts.last(),
                 QStringLiteral("How many Warning/Interactive Sets do you want?"));
        QStringList expectedFiles;
        for (const QString &suffix : chain)
            expectedFiles << "exam" + suffix + ".TMR";
        expectedFiles.sort();
        QCOMPARE(timerFiles(), expectedFiles);
        for (int i = 0; i < chain.size(); ++i) {
            const QMap<QString, QString> f = timerFile("exam" + chain[i]);
            QCOMPARE(f["Type"], "Timer - " + lengths[i]);
            QCOMPARE(f["Category"], QStringLiteral("Exams"));
            QCOMPARE(f["Popup"], QStringLiteral("0"));
            // Each links to the next; the last to the warning that was never written.
            const QString next =
                i + 1 < chain.size() ? chain[i + 1] : QStringLiteral("%1-Warning").arg(i + 2);
            QCOMPARE(f["RunTMR"], link("exam" + next));
        }
        // No startup question in this example.
        for (const Prompter::Box &box : prompter().asked)
            QVERIFY(!box.title.contains(QStringLiteral("Startup")));
    }

    // Both refused names bring back the same prompt, and no folder named "a" is created under
    // MyTimers.
    void namesWithSlashAreAskedAgain() {
        prompter().answerInput(QStringLiteral("a/b"));
        prompter().answerInput(QStringLiteral("a\\b"));
        prompter().answerInput(QStringLiteral("ok"));
        prompter().answer(Answer::No);
        CreateExample2(context());
        QCOMPARE(prompter().inputPrompts.size(), 3);
        QCOMPARE(prompter().inputPrompts[2], prompter().inputPrompts[0]);
        QCOMPARE(timerFiles(), (QStringList{"ok1.TMR", "ok2.TMR", "ok3.TMR"}));
        QVERIFY(!QDir(m_platform->path(QStringLiteral("MyTimers/a"))).exists());
    }

    void emptyOrCancelledNameDoesNothing_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("cancelled") << std::optional<QString>();
    }
    // An empty or cancelled name ends each example at once: four name prompts, no other box, no
    // files, and the user's stopwatch stays open.
    void emptyOrCancelledNameDoesNothing() {
        QFETCH(std::optional<QString>, name);
        const QPointer<frmTimer> mine = userStopwatch();
        for (int example = 1; example <= 4; ++example)
            prompter().answerInput(name);
        CreateExample1(context());
        CreateExample2(context());
        CreateExample3(context());
        CreateExample4(context());
        QCOMPARE(prompter().inputPrompts.size(), 4);
        QVERIFY(prompter().asked.isEmpty());
        QVERIFY(timerFiles().isEmpty());
        QVERIFY(mine && !mine->isClosing());
    }
};

QTEST_MAIN(TestScenarios)
#include "tst_scenarios.moc"
