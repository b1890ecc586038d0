/*
 * Qt Test suite for the main window frmMain, covering its menus, the exit and tray flow, loading
 * settings, the status line, the start-up values and window sizing. Each test gets a new
 * TimerPlatform in init() and loses it in cleanup(). Through it the tests drive the launcher,
 * prompter, tray, clock and sound, and find paths under its folder. Most tests build frmMain on
 * the stack, then call Form_Load, show or EndProgram, and read back widgets or the settings file
 * through ReadINI. Hooks set on modTimer or TimerCollection capture the stack window, so each test
 * clears them before that window is destroyed.
 */
#include "timerfixture.h"

#include "support/ini.h"
#include "support/timetext.h"
#include "support/widgets/elidedlabel.h"
#include "support/widgets/programicon.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/traymenu.h"
#include "timer/main/frmmain.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/programvalues.h"
#include "timer/records/csvlog.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>
#include <QtTest>

namespace {
// Builds creation arguments for a stopwatch with every other field left at its default, for tests
// that only need some timer to exist.
TimerLogic::CreateArgs stopwatchArgs() {
    TimerLogic::CreateArgs a;
    a.kind = TimerKind::Stopwatch;
    return a;
}
} // namespace

// The private slots run in Qt Test's order: init before each test function, then the test, then
// cleanup. A function named X_data feeds rows to X.
class TestFrmMain : public QObject {
    Q_OBJECT

private:
    // Owned here, created per test in init and deleted in cleanup, so no clock, prompter answer or
    // tray state carries from one test to the next.
    TimerPlatform *m_platform = nullptr;

private Q_SLOTS:
    void init() { m_platform = new TimerPlatform; }
    // Tears down in a set order: first the application icon, then any leftover main windows, then
    // the platform they may still use.
    void cleanup() {
        // Clears the icon that programIconOnEveryWindowAndInTheTray installs through
        // ProgramIcon::useForAllWindows, so later tests start with none.
        QApplication::setWindowIcon(QIcon());
        // Guarded pointers are used so that a frmMain deleted as a side effect of deleting another
        // becomes null here rather than dangling.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmMain *>(w))
                windows.append(w);
        // Windows are deleted before m_platform, since their destructors may still reach the
        // platform.
        qDeleteAll(windows);
        delete m_platform;
        m_platform = nullptr;
    }

    // The menu bar's top-level actions must appear in exactly this order, with their ampersand
    // mnemonics included in the text.
    void menusInOrder() {
        frmMain window;
        QStringList titles;
        for (QAction *a : window.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({QStringLiteral("&File"), QStringLiteral("&Timer"),
                                      QStringLiteral("&Favorites"), QStringLiteral("&Options"),
                                      QStringLiteral("&Window"), QStringLiteral("&Help")}));
    }

    // One row per menu entry: the object name menuAction looks it up by, its text with mnemonic,
    // its shortcut in QKeySequence text form (empty when it has none) and whether it is enabled.
    // Every row expects enabled.
    void entries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("status") << "mnuShowStatus"
                                << "Show Timer Status"
                                << "F3" << true;
        QTest::newRow("tray") << "mnuMinimizeToTray"
                              << "&Minimize to System Tray"
                              << "Ctrl+Z" << true;
        QTest::newRow("exit") << "mnuExit"
                              << "E&xit"
                              << "" << true;
        QTest::newRow("begin") << "mnuBegin"
                               << "&Begin"
                               << "Ctrl+B" << true;
        QTest::newRow("wizard") << "mnuWizard"
                                << "Timer Sequence Wizard..."
                                << "" << true;
        QTest::newRow("scenarios") << "mnuScenarios"
                                   << "Create Example Scenarios"
                                   << "" << true;
        QTest::newRow("example 1") << "mnuTimerExample1"
                                   << "2 hourly Timers offset by half hour"
                                   << "" << true;
        QTest::newRow("example 2") << "mnuTimerExample2"
                                   << "30 sec timer with 5 and 2 second warnings"
                                   << "" << true;
        QTest::newRow("example 3") << "mnuTimerExample3"
                                   << "Custom Recurring Offset Timers (eg 10,30,10,30)"
                                   << "" << true;
        QTest::newRow("example 4") << "mnuTimerExample4"
                                   << "Exam Timing - prep, standby then multiple warning/testing"
                                   << "" << true;
        QTest::newRow("kill boxes") << "mnuKillReminders"
                                    << "&Kill All Reminder boxes"
                                    << "Ctrl+K" << true;
        QTest::newRow("kill finished") << "mnuKillFinished"
                                       << "Kill All &Finished Timers"
                                       << "Ctrl+F" << true;
        QTest::newRow("kill all") << "mnuKillAll"
                                  << "KIll &All Timers and Reminder boxes"
                                  << "Ctrl+Q" << true;
        QTest::newRow("categories") << "mnuEditCategories"
                                    << "Edit Category List ..."
                                    << "F4" << true;
        QTest::newRow("add favourite") << "mnuQuickLogAddFavorite"
                                       << "Add Current Settings as Favorite"
                                       << "" << true;
        QTest::newRow("edit favourites") << "mnuQuickEdit"
                                         << "&Edit Favorite List"
                                         << "F2" << true;
        QTest::newRow("favourite from file") << "mnuLoadFavourite"
                                             << "&Load Favourite from File"
                                             << "" << true;
        QTest::newRow("refresh favourites") << "mnuFavRefresh"
                                            << "Refresh Favourites Menu"
                                            << "" << true;
        QTest::newRow("default favourites") << "mnuFavCreateDefault"
                                            << "Create Default Timers"
                                            << "" << true;
        QTest::newRow("favourites folder") << "mnuQuickShowFolder"
                                           << "Show Favourites Folder"
                                           << "" << true;
        QTest::newRow("startup options") << "mnuStartupOptions"
                                         << "Startup Options"
                                         << "" << true;
        QTest::newRow("sound") << "mnuChooseSound"
                               << "Choose Sound to play..."
                               << "" << true;
        QTest::newRow("contents") << "mnuContents"
                                  << "Contents"
                                  << "F1" << true;
        QTest::newRow("whats new") << "mnuWhatsNew"
                                   << "&Whats New ?"
                                   << "" << true;
        QTest::newRow("products") << "mnuOtherProducts"
                                  << "Other Products from Kestrix Software..."
                                  << "" << true;
        QTest::newRow("about") << "mnuAbout"
                               << "&About"
                               << "Shift+F1" << true;
    }

    // menuAction must find each named entry; a null result fails at QVERIFY before any field is
    // compared.
    void entries() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        frmMain window;
        QAction *a = window.menuAction(name);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        // An action with no shortcut gives an empty QKeySequence, whose toString is the empty
        // string the rows use.
        QCOMPARE(a->shortcut().toString(), shortcut);
        QCOMPARE(a->isEnabled(), enabled);
    }

    // Triggering Contents must make exactly one launch, and its target must be help-timer.html
    // under the platform's folder.
    void helpContentsOpensTheHelpPage() {
        frmMain window;
        window.menuAction(QStringLiteral("mnuContents"))->trigger();
        QCOMPARE(m_platform->launcher.launches.size(), 1);
        QCOMPARE(m_platform->launcher.launches[0].target,
                 m_platform->path(QStringLiteral("help-timer.html")));
    }

    // Answers are stored as int because the rows hold them that way; the test casts them back to
    // Prompter::Answer.
    void exitWithRunningTimersAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("toTray");
        QTest::newRow("cancel does nothing") << int(Prompter::Answer::Cancel) << false;
        QTest::newRow("yes goes to the tray") << int(Prompter::Answer::Yes) << true;
        QTest::newRow("no ends the program") << int(Prompter::Answer::No) << false;
    }

    // A running counter, started at 09:30:00 for an hour, makes EndProgram ask its three-way
    // question. The answer decides whether the window goes to the tray (Yes), the program ends
    // (No) or nothing happens (Cancel).
    void exitWithRunningTimersAsks() {
        QFETCH(int, answer);
        QFETCH(bool, toTray);
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("09:30:00");
        a.duration = QStringLiteral("01:00:00");
        CreateTimerWindow(a);
        frmMain window;
        window.show();
        // Unticking the box makes the saved PopupWindow value "0" differ from the "1" left
        // otherwise, so the check below shows whether the panel's boxes were written.
        window.panel()->chkWindow()->setChecked(false);
        // The answer is queued before EndProgram, because the question is asked synchronously
        // inside it.
        m_platform->prompter.answer(Prompter::Answer(answer));
        window.EndProgram();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box box = m_platform->prompter.asked[0];
        QCOMPARE(box.title, QStringLiteral("Quitting Program with Running Timers"));
        QCOMPARE(box.buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(box.text, QStringLiteral("You still have 1 timer(s) running\r\n\r\n"
                                          "This main screen can be minimized to the system tray.\r\n"
                                          "    Click 'Yes' to minimize to the system tray\r\n"
                                          "    Click 'No' to End the program and lose the running timers\r\n"
                                          "    Click 'Cancel' to do nothing"));
        // Only Yes hides the window and shows the tray icon; No and Cancel leave it visible.
        QCOMPARE(window.isVisible(), !toTray);
        QCOMPARE(m_platform->tray.isShown(), toTray);
        // The place is saved before the question, whatever the answer; the panel's boxes only when
        // the program ends.
        QVERIFY(!ReadINI(SettingsFile(), QStringLiteral("frmMain"), QStringLiteral("WindowState")).isEmpty());
        // No is the only answer that ends the program, and so the only one that writes the panel's
        // boxes.
        const bool ends = Prompter::Answer(answer) == Prompter::Answer::No;
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("PopupWindow")),
                 ends ? QStringLiteral("0") : QStringLiteral("1"));
        // The running timer is kept before the question, whatever the answer: a crash while it is
        // open loses nothing.
        const auto previous = [this] {
            // Kept timers are matched by the *.STARTUP.TMR pattern in MyTimers. Hidden files are
            // included so that a kept file is counted whatever its attributes.
            return QDir(m_platform->path(QStringLiteral("MyTimers")))
                .entryList({QStringLiteral("*.STARTUP.TMR")}, QDir::Files | QDir::Hidden);
        };
        QCOMPARE(previous().size(), 1);
        // After No the program has ended, so there is no second Exit to try.
        if (ends)
            return;
        // It ran on; once it has gone, the next Exit takes its file away, so it cannot come back.
        TimerCollection::KillAllTimers();
        // Lets the killed timers finish closing before the second EndProgram, so it finds none
        // running.
        TimerPlatform::settle();
        window.EndProgram();
        QCOMPARE(previous(), QStringList());
    }

    // Without an audio output a finish is silent: the program log and the status line say so once,
    // the line for a few seconds, and then it shows the time again.
    void noSoundOutputIsSaidOnce() {
        // With the audio output switched off, the finish below cannot play its sound.
        m_platform->sound.output = false;
        frmMain window;
        window.show();
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:02");
        a.sound = true;
        a.restart = true;
        // The sound file must exist for the timer to try to play it; writeAll creates it with a
        // few bytes.
        a.soundFile = m_platform->path(QStringLiteral("ring.wav"));
        QVERIFY(writeAll(a.soundFile, "RIFF"));
        QVERIFY(CreateTimerWindow(a));
        // Three seconds covers the two-second duration, so the counter has finished once by then.
        m_platform->runSeconds(3);
        QCOMPARE(line->text(), frmMain::NoSoundStatusLine());
        // With restart set, the two-second counter finishes several times in 20 seconds. The line
        // must have gone back to the time, and the log must still hold the message only once.
        m_platform->runSeconds(20); // finishes again on its restarts
        QVERIFY(line->text() != frmMain::NoSoundStatusLine());
        const QString log = QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
        QCOMPARE(log.count(QStringLiteral("NO SOUND OUTPUT")), 1);
    }

    // A timer finishing while the main window is in the tray shows the window, and the tray icon goes:
    // the window is no longer there.
    void finishShowsTheMainWindowOutOfTheTray() {
        frmMain window;
        window.show();
        // MinimiseToTray hides the window and shows the tray icon under the given title; both are
        // checked before the timer runs.
        MinimiseToTray(&window, QStringLiteral("Kestrix Ririzidur Timer"));
        QVERIFY(m_platform->tray.isShown());
        QVERIFY(!window.isVisible());
        // The finish reaches the window only through this hook, which calls ShowOutOfTray on it.
        modTimer::SetShowMainWindow([&window] { ShowOutOfTray(&window); });
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:02");
        QVERIFY(CreateTimerWindow(a));
        m_platform->runSeconds(3);
        // Cleared before the checks so the lambda, which captures the stack window, cannot be
        // called after the window is gone.
        modTimer::SetShowMainWindow({});
        QVERIFY(window.isVisible());
        QVERIFY(!m_platform->tray.isShown());
    }

    // "Exit" in the tray menu keeps the running timers as File > Exit does, before its question.
    void trayExitKeepsTheRunningTimers() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("09:30:00");
        a.duration = QStringLiteral("01:00:00");
        CreateTimerWindow(a);
        frmMain window;
        window.show();
        const QString kept = m_platform->path(QStringLiteral("MyTimers/Tea.STARTUP.TMR"));
        bool keptWhenAsked = false;
        // Records, at the moment the question is asked, whether the kept file already exists. This
        // proves the timer is saved before the prompt and not after it.
        m_platform->prompter.onAsk = [&](const Prompter::Box &) { keptWhenAsked = QFile::exists(kept); };
        m_platform->prompter.answer(Prompter::Answer::Yes);
        // The tray menu is the QMenu child named "p", and its Exit entry is the action named
        // mnuPExit.
        auto *trayMenu = window.findChild<QMenu *>(QStringLiteral("p"));
        QVERIFY(trayMenu);
        trayMenu->findChild<QAction *>(QStringLiteral("mnuPExit"))->trigger();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QVERIFY(keptWhenAsked);
        QVERIFY(readAll(kept).startsWith("Title=Tea\r\n"));
    }

    // The dialog is created on demand as the frmOptionsStartup child and shown application-modal.
    // Rejecting it and settling must delete it, which turns the QPointer null.
    void startupOptionsOpensItsDialog() {
        frmMain window;
        window.show();
        window.menuAction(QStringLiteral("mnuStartupOptions"))->trigger();
        QPointer<QDialog> dialog = window.findChild<QDialog *>(QStringLiteral("frmOptionsStartup"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        dialog->reject();
        // Deletion of the rejected dialog may be deferred, so settle runs the pending work before
        // the guarded pointer is checked.
        TimerPlatform::settle();
        QVERIFY(!dialog);
    }

    // Rows pair a stored ScreenVersion with the size Form_Load should give and the ScreenVersion
    // left afterwards. An empty version means none is written at all.
    void loadSizesTheWindow_data() {
        QTest::addColumn<QString>("screenVersion");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("versionAfter");
        // 4250 x 5920 twips, each to the nearest pixel.
        const QSize designed(283, 395);
        QTest::newRow("first start") << QString() << designed << "5.0.1";
        QTest::newRow("another version") << "2.0.7" << designed << "5.0.1";
        QTest::newRow("this version") << "5.0.1" << designed << "5.0.1";
        // The old layout's windows keep the size they stored.
        QTest::newRow("old layout") << "1.4.33" << QSize(400, 500) << "1.4.33";
    }

    // The stored place and size are in twips, 15 to a pixel. Left 1500 and Top 750 give the
    // position (100, 50) in every row. Width 6000 and Height 7500 give 400 x 500, which only the
    // "old layout" row keeps.
    void loadSizesTheWindow() {
        QFETCH(QString, screenVersion);
        QFETCH(QSize, size);
        QFETCH(QString, versionAfter);
        // The "first start" row writes no ScreenVersion, so Form_Load sees none.
        if (!screenVersion.isEmpty())
            WriteINI(QStringLiteral("general"), QStringLiteral("ScreenVersion"), screenVersion,
                     SettingsFile());
        WriteINIKeys(SettingsFile(), QStringLiteral("frmMain"),
                     {{QStringLiteral("Left"), QStringLiteral("1500")},
                      {QStringLiteral("Top"), QStringLiteral("750")},
                      {QStringLiteral("Width"), QStringLiteral("6000")},
                      {QStringLiteral("Height"), QStringLiteral("7500")}});
        frmMain window;
        window.Form_Load();
        QCOMPARE(window.size(), size);
        // The position is restored from the stored twips in every row, even when the stored size
        // is replaced by the designed one.
        QCOMPARE(window.pos(), QPoint(100, 50));
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("ScreenVersion")),
                 versionAfter);
    }

    // Checks the lower panel against the designed layout in twips, then checks that every visible
    // child lies wholly inside the central widget.
    void panelFitsTheDesignedWindow() {
        frmMain window;
        window.Form_Load();
        // The lower panel's places, counted from the top of the window's inside.
        const auto top = [&](const char *name) {
            auto *w = window.findChild<QWidget *>(QLatin1String(name));
            // Converts a pixel offset to twips by multiplying by 15, as the designed positions are
            // given. A missing widget gives -1, so the comparison fails rather than crashing.
            return w ? w->mapTo(window.centralWidget(), QPoint(0, 0)).y() * 15 : -1;
        };
        QCOMPARE(top("txtCaption"), 4215);
        QCOMPARE(top("cmdAdvanced"), 4635);
        QCOMPARE(top("cmdBegin"), 4635);
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("frameAlarm"))->height(), 103);
        // Child windows and hidden widgets are skipped. Any other widget sticking out of the
        // central area fails with its object name as the message.
        for (QWidget *w : window.centralWidget()->findChildren<QWidget *>()) {
            if (w->isWindow() || !w->isVisibleTo(&window))
                continue;
            const QRect inside = QRect(w->mapTo(window.centralWidget(), QPoint(0, 0)), w->size());
            QVERIFY2(window.centralWidget()->rect().contains(inside), qPrintable(w->objectName()));
        }
    }

    // Writes each setting Form_Load reads, some with odd spelling, then checks the panel, the
    // options and the colours. It also checks that the load adds nothing to the settings file
    // beyond ScreenVersion.
    void loadReadsTheSettings() {
        const QString runFile = m_platform->path(QStringLiteral("MyTimers/Tea.TMR"));
        QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
        QVERIFY(writeAll(runFile, "Title=Tea\r\n"));
        // The leading blank before the path must be trimmed by the load: NextTimer().glbRunTMR is
        // compared to the bare path below.
        WriteINI(QStringLiteral("PRO"), QStringLiteral("glbRunTMR"), QStringLiteral(" ") + runFile,
                 SettingsFile());
        // "1 " with a trailing blank must count as on, while "yes" for CloseFinishedTimers must
        // count as off, as the option checks below show.
        WriteINIKeys(SettingsFile(), QStringLiteral("general"),
                     {{QStringLiteral("countDown"), QStringLiteral("1")},
                      {QStringLiteral("PopupWindow"), QStringLiteral("0")},
                      {QStringLiteral("SoundAlarm"), QStringLiteral("1")},
                      {QStringLiteral("FlashTimers"), QStringLiteral("1")},
                      {QStringLiteral("HideNotClosed"), QStringLiteral("1 ")},
                      {QStringLiteral("CloseFinishedTimers"), QStringLiteral("yes")},
                      {QStringLiteral("ClearRunFileOnStart"), QStringLiteral("1")}});
        WriteINI(QStringLiteral("diary"), QStringLiteral("LogDiary"), QStringLiteral("1"), SettingsFile());
        WriteINI(QStringLiteral("colour"), QStringLiteral("counter_BackColor"), QStringLiteral("255"),
                 SettingsFile());
        // Taken before the load so the file can be compared byte for byte afterwards.
        const QByteArray before = readAll(SettingsFile());

        frmMain window;
        window.Form_Load();
        NewTimerPanel *panel = window.panel();
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrix Ririzidur Timer"));
        QVERIFY(panel->findChild<QRadioButton *>(QStringLiteral("optType(1)"))->isChecked());
        QVERIFY(panel->chkCountDown()->isChecked());
        QVERIFY(!panel->chkWindow()->isChecked());
        QVERIFY(panel->chkSound()->isChecked());
        QVERIFY(panel->chkLogDiary()->isChecked());
        // "Run TIMER" shows the file's name, ticked, and the setting is not rewritten by the load.
        auto *launch = panel->findChild<QComboBox *>(QStringLiteral("cmbLaunchTimer"));
        QCOMPARE(launch->currentText(), QStringLiteral("Tea.TMR"));
        QVERIFY(launch->findText(QStringLiteral("Tea")) >= 0);
        QVERIFY(panel->findChild<QCheckBox *>(QStringLiteral("chkLaunchTimer"))->isChecked());
        // Equal to runFile without the leading blank written above.
        QCOMPARE(NextTimer().glbRunTMR, runFile);
        QVERIFY(modTimer::Options().flashTimers);
        QVERIFY(modTimer::Options().hideNotClosed);
        QVERIFY(!modTimer::Options().closeFinishedTimers);
        QVERIFY(NextTimer().clearRunFileOnStart);
        // The stored counter_BackColor value 255 must read back as pure red, QColor(255, 0, 0).
        QVERIFY(window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"))
                    ->palette()
                    .color(QPalette::Window) == QColor(255, 0, 0));
        QByteArray after = readAll(SettingsFile());
        // The only change the load may make is adding the ScreenVersion line; with it removed, the
        // file must equal the one saved before.
        QCOMPARE(after.replace("ScreenVersion=5.0.1\r\n", ""), before);
    }

    void repeatSoundSwitch_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1 with blanks") << " 1 " << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a word") << "yes" << false;
        QTest::newRow("another number") << "2" << false;
    }

    // repeatSound is first set to the opposite of the expected value, so the comparison proves
    // that Form_Load wrote it. Per the rows, only "1", after trimming blanks, switches it on.
    void repeatSoundSwitch() {
        QFETCH(QString, value);
        QFETCH(bool, on);
        WriteINI(QStringLiteral("sound"), QStringLiteral("RepeatSound"), value, SettingsFile());
        // Options() is shared program state, so this assignment also stands until Form_Load
        // overwrites it.
        modTimer::Options().repeatSound = !on;
        frmMain window;
        window.Form_Load();
        QCOMPARE(modTimer::Options().repeatSound, on);
    }

    // Rows give the dateFile setting and the name of the dated second log it should produce. The
    // name holds the clock's date: two-digit year, month and day for daily, or four-digit year and
    // week for weekly.
    void startValuesPutTheDatedLogInForce_data() {
        QTest::addColumn<QString>("dateFile");
        QTest::addColumn<QString>("secondName"); // empty: no second log
        QTest::newRow("daily") << "YY_MM_DD (Daily)"
                               << "records26_12_12.CSV";
        QTest::newRow("weekly") << "YYYY_WW  (Weekly)"
                                << "records2026_50.CSV";
        QTest::newRow("none") << ""
                              << "";
    }

    void startValuesPutTheDatedLogInForce() {
        QFETCH(QString, dateFile);
        QFETCH(QString, secondName);
        WriteINIKeys(SettingsFile(), QStringLiteral("logging"),
                     {{QStringLiteral("csvfile"), m_platform->path(QStringLiteral("records.csv"))},
                      {QStringLiteral("dateFile"), dateFile}});
        // A stale second file is set first, so the "none" row proves that ReadStartValues clears
        // it rather than leaving the old one.
        SetSecondCsvFile(QStringLiteral("stale.CSV"));
        // No main window: a timer started from the command line records before it exists.
        ReadStartValues();
        QCOMPARE(CsvFile(), m_platform->path(QStringLiteral("records.csv")));
        // An empty expected name means SecondCsvFile must be a null QString, not a path.
        QCOMPARE(SecondCsvFile(), secondName.isEmpty() ? QString() : m_platform->path(secondName));
    }

    void exitSavesThePanelBoxes_data() {
        QTest::addColumn<bool>("session");
        QTest::newRow("exit") << false;
        QTest::newRow("session ends") << true;
    }

    // Both exit paths must save the panel's boxes and WindowState "0" without asking anything. The
    // session path must also replace an earlier kept timer file with the running one.
    void exitSavesThePanelBoxes() {
        QFETCH(bool, session);
        frmMain window;
        window.Form_Load();
        window.panel()->chkWindow()->setChecked(false);
        window.panel()->chkSound()->setChecked(true);
        if (session) {
            // Timers are running and one was kept at an earlier end, and still nothing is asked: the
            // running timer is kept in its place.
            TimerLogic::CreateArgs tea;
            tea.kind = TimerKind::Stopwatch;
            tea.caption = QStringLiteral("Tea");
            CreateTimerWindow(tea);
            const QString kept = m_platform->path(QStringLiteral("MyTimers/Tea.STARTUP.TMR"));
            QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
            // Written with a different title so that finding "Title=Tea" afterwards proves
            // EndSession overwrote it.
            QVERIFY(writeAll(kept, "Title=earlier\r\n"));
            window.EndSession();
            QVERIFY(readAll(kept).startsWith("Title=Tea\r\n"));
        } else {
            window.EndProgram();
        }
        // EndSession asks nothing even with a timer running, and EndProgram has none running to
        // ask about.
        QVERIFY(m_platform->prompter.asked.isEmpty());
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("PopupWindow")),
                 QStringLiteral("0"));
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("SoundAlarm")),
                 QStringLiteral("1"));
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("frmMain"), QStringLiteral("WindowState")),
                 QStringLiteral("0"));
    }

    // Clicking cmdHideAll hides every timer window and the main window, and shows the tray icon in
    // their place.
    void hideAllSendsEverythingAway() {
        QPointer<frmTimer> timer = CreateTimerWindow(stopwatchArgs());
        QVERIFY(timer && timer->isVisible());
        frmMain window;
        window.Form_Load();
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdHideAll")), Qt::LeftButton);
        QVERIFY(!timer->isVisible());
        QVERIFY(!window.isVisible());
        QVERIFY(m_platform->tray.isShown());
    }

    // The start builds the main window and nothing else (menus and drop-down lists aside): the
    // rarely used windows are made when they are first opened.
    void startMakesNoOtherWindow() {
        // Widgets that existed before the window are remembered so that only those made by the
        // start are examined.
        const QWidgetList before = QApplication::allWidgets();
        frmMain window;
        window.Form_Load();
        QStringList made;
        // Popups such as menus and drop-down lists are excused. Any other new top-level window is
        // listed by class and object name so a failure names it.
        for (QWidget *w : QApplication::allWidgets())
            if (!before.contains(w) && w->isWindow() && w != &window && w->windowType() != Qt::Popup)
                made << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                            w->objectName();
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QStringLiteral(", "))));
        QVERIFY(!frmTimerStatus::Current());
    }

    void statusLineClickOpensTheStatusWindow() {
        frmMain window;
        window.Form_Load();
        QVERIFY(!frmTimerStatus::Current());
        QTest::mouseClick(window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent")), Qt::LeftButton);
        QVERIFY(frmTimerStatus::Current());
        delete frmTimerStatus::Current();
    }

    // Creating a timer does not refresh the line; only the shared ticker's round does. After it
    // the line shows 10:00:00 with 1 timer, 1 running.
    void statusLineFollowsTheSharedClock() {
        frmMain window;
        window.show();
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        QVERIFY(line->text().endsWith(QStringLiteral(" 0 Timers")));
        CreateTimerWindow(stopwatchArgs());
        // The main window has no clock of its own: the round the timer windows get is its tick too.
        QVERIFY(line->text().endsWith(QStringLiteral(" 0 Timers")));
        SharedTicker::instance().tickNow();
        QCOMPARE(line->text(), frmMain::StatusLine(QTime(10, 0, 0).toString(LongTimeFormat()), 1, 1));
    }

    // A zone change reaches the timers that do not tick: a paused stopwatch and a finished counter
    // show their times of day as the clock now reads them, and so does the status line.
    void pausedAndFinishedTimersFollowTheZone() {
        // Fixes the clock at 10:00:00 UTC so the zone change below shifts every shown time by
        // Tokyo's nine hours.
        m_platform->clock.setNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0), QTimeZone("UTC")));
        frmMain window;
        window.show();
        TimerLogic::CreateArgs w;
        w.kind = TimerKind::Stopwatch;
        w.start = QStringLiteral("10:00:00");
        w.autostart = true;
        const QPointer<frmTimer> stopwatch = CreateTimerWindow(w);
        // The stopwatch runs 30 seconds from 10:00:00, so its pause lands at 10:00:30, which the
        // elapsed check reads back.
        m_platform->runSeconds(30);
        stopwatch->Stop();
        TimerLogic::CreateArgs c;
        c.kind = TimerKind::Counter;
        c.start = QStringLiteral("10:00:30");
        c.duration = QStringLiteral("00:00:10");
        const QPointer<frmTimer> counter = CreateTimerWindow(c);
        m_platform->runSeconds(10);
        QVERIFY(counter->state().finished && !counter->state().running);
        QCOMPARE(stopwatch->state().elapsed, QStringLiteral("10:00:30"));

        // After the change, 10:00:00 UTC reads 19:00:00. The counter, run 10:00:30 to 10:00:40,
        // reads 19:00:30 to 19:00:40.
        m_platform->clock.setZone(QTimeZone("Asia/Tokyo"));
        m_platform->runSeconds(1);
        // One more second passes, so the clock reads 10:00:41 UTC, shown as 19:00:41 on the status
        // line. Two timers exist, and only one counts as running, since the stopwatch is paused
        // and the counter finished.
        QCOMPARE(stopwatch->state().start, QStringLiteral("19:00:00"));
        QCOMPARE(stopwatch->state().elapsed, QStringLiteral("19:00:30")); // "Last Paused at"
        QCOMPARE(stopwatch->state().time, QStringLiteral("00:00:30"));
        QCOMPARE(counter->state().start, QStringLiteral("19:00:30"));
        QCOMPARE(counter->state().stop, QStringLiteral("19:00:40"));
        QCOMPARE(counter->state().elapsed, QStringLiteral("19:00:40")); // the finish
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        // Two timers exist, one counted as running, so the line takes the form for a count that
        // differs from the running number.
        QCOMPARE(line->text(), frmMain::StatusLine(QTime(19, 0, 41).toString(LongTimeFormat()), 2, 1));
    }

    // Timers opening and closing show in the count at once, between the status line's seconds.
    void statusLineCountsAtOnce() {
        frmMain window;
        window.show();
        // The third hook, refreshStatusLine, redraws the count when the collection changes,
        // without waiting for a tick.
        TimerCollection::SetCollectionHooks({{}, {}, [&window] { window.refreshStatusLine(); }});
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        const QString time = QTime(10, 0, 0).toString(LongTimeFormat());
        const QPointer<frmTimer> timer = CreateTimerWindow(stopwatchArgs());
        QVERIFY(timer);
        QCOMPARE(line->text(), frmMain::StatusLine(time, 1, 1));
        TimerCollection::KillAllTimers();
        TimerPlatform::settle();
        QCOMPARE(line->text(), frmMain::StatusLine(time, 0, 0));
        // Hooks are cleared before the stack window is destroyed, since the lambda captures it.
        TimerCollection::SetCollectionHooks({});
    }

    // The status line shows seconds: it changes in the first round of each second, the ticker sleeps
    // until then, and a window nobody sees is not painted but catches up when it shows again.
    void statusLineTicksOnTheSecondAndOnlyWhenSeen() {
        // Starting 100 ms before a second boundary lets a 150 ms advance cross into 10:00:01.
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.900"));
        frmMain window;
        window.show();
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        const auto lineAt = [](int second) {
            return frmMain::StatusLine(QTime(10, 0, second).toString(LongTimeFormat()), 0, 0);
        };
        QCOMPARE(line->text(), lineAt(0));
        SharedTicker &ticker = SharedTicker::instance();
        ticker.tickNow(); // its first round
        m_platform->clock.advance(150);
        ticker.tickNow(); // 10:00:01.050
        QCOMPARE(line->text(), lineAt(1));
        // With no timer, the next round is the next second's: 10:00:02.003.
        QCOMPARE(ticker.msUntilNextRound(), 953);
        m_platform->clock.advance(500);
        ticker.tickNow(); // within the same second: not due
        // After 500 ms more the clock reads 10:00:01.550, so 2003 - 1550 = 453 ms remain.
        QCOMPARE(ticker.msUntilNextRound(), 453);

        window.hide();
        m_platform->clock.advance(1000);
        ticker.tickNow(); // 10:00:02.550
        QCOMPARE(line->text(), lineAt(1));
        window.show();
        QCOMPARE(line->text(), lineAt(2));

        window.showMinimized();
        m_platform->clock.advance(1000);
        ticker.tickNow(); // 10:00:03.550
        QCOMPARE(line->text(), lineAt(2));
        window.showNormal();
        QCOMPARE(line->text(), lineAt(3));
    }

    // The status line's second is drawn within its tick, costing no turn of the event loop; timers
    // coming and going in one turn are drawn once, by the loop.
    void statusLineDrawsItsSecondInTheTick() {
        // Counts paint events reaching the label. It returns false so that every paint still goes
        // through and the label draws normally.
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } paints;
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:00:00.900"));
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        line->installEventFilter(&paints);
        SharedTicker &ticker = SharedTicker::instance();
        // At 10:00:00.900 the second shown has not changed, so the tick must not paint.
        ticker.tickNow(); // still 10:00:00: nothing to draw
        QCOMPARE(paints.count, 0);
        m_platform->clock.advance(150);
        ticker.tickNow();
        QCOMPARE(paints.count, 1);

        // Three creations each refresh the text through the hook, but the label paints only once,
        // when events are processed.
        TimerCollection::SetCollectionHooks({{}, {}, [&window] { window.refreshStatusLine(); }});
        for (int k = 0; k < 3; ++k)
            CreateTimerWindow(stopwatchArgs());
        QCOMPARE(line->text(), frmMain::StatusLine(QTime(10, 0, 1).toString(LongTimeFormat()), 3, 3));
        QCOMPARE(paints.count, 1);
        // The three changes merged into a single paint, so the count rises from 1 to 2.
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 2);
        TimerCollection::KillAllTimers();
        TimerPlatform::settle();
        TimerCollection::SetCollectionHooks({});
    }

    // An overlong status line must be cut with an ellipsis while the window keeps its designed
    // size and the label spans the full window width.
    void statusLineElidesAndTheWindowKeepsItsSize() {
        frmMain window;
        window.Form_Load();
        const QSize designed = window.size();
        auto *line = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        QVERIFY(line);
        const QString longLine = frmMain::StatusLine(QStringLiteral("10:00:00 in the morning"), 1234, 567);
        line->setText(longLine);
        // Delivers the layout requests posted by setText, so any resize the text would cause has
        // happened before the size check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window.size(), designed);
        QVERIFY(window.minimumSizeHint().width() <= designed.width());
        QCOMPARE(line->width(), window.width());
        QCOMPARE(line->text(), longLine);
        const QString shown = line->shownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.size() > 10);
        // text() keeps the full line while shownText() holds the cut version, which must end in
        // U+2026, keep more than 10 characters and fit the label's width.
        QVERIFY(line->fontMetrics().horizontalAdvance(shown) < line->width());
    }

    // The main window, a timer window and the status window must all carry the program icon,
    // compared as 22-pixel images. The tray icon shown after closing must match as well.
    void programIconOnEveryWindowAndInTheTray() {
        ProgramIcon::useForAllWindows();
        frmMain window;
        window.Form_Load();
        QPointer<frmTimer> timer = CreateTimerWindow(stopwatchArgs());
        frmTimerStatus *status = frmTimerStatus::Open(&window);
        // The reference image is drawn once at 22 pixels. Every window icon and the tray icon are
        // drawn at the same size so their images can be compared pixel for pixel.
        const QImage drawn = ProgramIcon::icon().pixmap(22).toImage();
        for (QWidget *w : QList<QWidget *>{&window, timer, status}) {
            QVERIFY2(!w->windowIcon().isNull(), qPrintable(w->objectName()));
            QCOMPARE(w->windowIcon().pixmap(22).toImage(), drawn);
        }
        delete status;
        // The close box sends the window to the tray, where its icon must be found again.
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(m_platform->tray.isShown());
        QVERIFY(!m_platform->tray.icon.isNull());
        QCOMPARE(m_platform->tray.icon.pixmap(22).toImage(), drawn);
    }

    // Refreshing must list both timer files by name without extension, in the order Soup then Tea.
    // It must keep the typed choice and the ticked box, and leave the settings file as it was.
    void refreshListFillsTheRunTimerList() {
        QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
        QVERIFY(writeAll(m_platform->path(QStringLiteral("MyTimers/Tea.TMR")), "Title=Tea\r\n"));
        frmMain window;
        window.Form_Load();
        NewTimerPanel *panel = window.panel();
        panel->chkLaunchTimer()->click();
        panel->cmbLaunchTimer()->setEditText(QStringLiteral("Tea"));
        // The settings are captured after the choice is made, so any later difference could only
        // come from the refresh.
        const QByteArray settings = readAll(SettingsFile());
        QVERIFY(writeAll(m_platform->path(QStringLiteral("MyTimers/Soup.TMR")), "Title=Soup\r\n"));
        window.menuAction(QStringLiteral("mnuRefreshList"))->trigger();
        QStringList names;
        for (int i = 0; i < panel->cmbLaunchTimer()->count(); ++i)
            names.append(panel->cmbLaunchTimer()->itemText(i));
        // Soup.TMR is written after the load, so its presence proves the refresh rereads the
        // folder.
        QCOMPARE(names, (QStringList{QStringLiteral("Soup"), QStringLiteral("Tea")}));
        // The choice in the box stays, and so does the setting made from it.
        QCOMPARE(panel->cmbLaunchTimer()->currentText(), QStringLiteral("Tea"));
        QVERIFY(panel->chkLaunchTimer()->isChecked());
        QCOMPARE(readAll(SettingsFile()), settings);
    }

    // When every timer is running the line reads "Current Time is" with no bracket, and 1 takes
    // the singular "Timer". A smaller running count gives "Time is" and "[n running]".
    void statusLine() {
        QCOMPARE(frmMain::StatusLine(QStringLiteral("2:05:03 PM"), 3, 2),
                 QStringLiteral(" Time is 2:05:03 PM  3 Timers [2 running]"));
        QCOMPARE(frmMain::StatusLine(QStringLiteral("14:05:03"), 1, 1),
                 QStringLiteral(" Current Time is 14:05:03   1 Timer"));
        QCOMPARE(frmMain::StatusLine(QStringLiteral("14:05:03"), 0, 0),
                 QStringLiteral(" Current Time is 14:05:03   0 Timers"));
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
