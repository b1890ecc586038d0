#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/main/frmmain.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QtTest>

class TestFrmMain : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

private Q_SLOTS:
    void init() { m_platform = new TimerPlatform; }
    void cleanup() {
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmMain *>(w))
                windows.append(w);
        qDeleteAll(windows);
        delete m_platform;
        m_platform = nullptr;
    }

    void menusInOrder() {
        frmMain window;
        QStringList titles;
        for (QAction *a : window.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({QStringLiteral("&File"), QStringLiteral("&Timer"),
                                      QStringLiteral("&Favorites"), QStringLiteral("&Options"),
                                      QStringLiteral("&Window"), QStringLiteral("&Help")}));
    }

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
                                    << "F4" << false;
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

    void entries() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        frmMain window;
        QAction *a = window.menuAction(name);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut().toString(), shortcut);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void helpContentsOpensTheHelpPage() {
        frmMain window;
        window.menuAction(QStringLiteral("mnuContents"))->trigger();
        QCOMPARE(m_platform->launcher.launches.size(), 1);
        QCOMPARE(m_platform->launcher.launches[0].target,
                 m_platform->path(QStringLiteral("help-timer.html")));
    }

    void exitWithRunningTimersAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("toTray");
        QTest::newRow("cancel does nothing") << int(Prompter::Answer::Cancel) << false;
        QTest::newRow("yes goes to the tray") << int(Prompter::Answer::Yes) << true;
    }

    void exitWithRunningTimersAsks() {
        QFETCH(int, answer);
        QFETCH(bool, toTray);
        modTimer::SetCurrentKind(TimerKind::Counter);
        TimerLogic::CreateArgs a;
        a.start = QStringLiteral("09:30:00");
        a.duration = QStringLiteral("01:00:00");
        CreateTimerWindow(a);
        frmMain window;
        window.show();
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
        QCOMPARE(window.isVisible(), !toTray);
        QCOMPARE(m_platform->tray.isShown(), toTray);
        // The place is saved before the question, whatever the answer.
        QVERIFY(!ReadINI(SettingsFile(), QStringLiteral("frmMain"), QStringLiteral("WindowState")).isEmpty());
    }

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
