// A user creates the "30 sec timer with 5 and 2 second warnings" example from the main window's
// menu, then starts its first timer: the chain sounds at 25, 28 and 30 seconds and ends with a
// reminder box, as the test clock runs on.
#include "timerfixture.h"

#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/main/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QtTest>

class TestScenarioChain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exampleTwoRunsItsChain() {
        TimerPlatform platform;
        const QString hit = platform.path(QStringLiteral("hit1.WAV"));
        const QString steam = platform.path(QStringLiteral("STEAMBLO.WAV"));
        QVERIFY(writeAll(hit, "RIFF"));
        QVERIFY(writeAll(steam, "RIFF"));
        auto *main = new frmMain;
        main->Form_Load();
        TimerPlatform::settle();

        platform.prompter.answerInput(QStringLiteral("Talk"));
        platform.prompter.answer(Prompter::Answer::No);
        main->menuAction(QStringLiteral("mnuTimerExample2"))->trigger();
        TimerPlatform::settle();
        QVERIFY(TimerCollection::TimerWindows().isEmpty());

        platform.clock.advance(5 * 60 * 1000);
        const int before = platform.sound.plays.size();
        QString first = TimerFilePath(QStringLiteral("Talk1"));
        QVERIFY(StartTimerFile(first));
        // Each second the work a finish posts (the sound, the next timer) is done before the clock
        // moves on, as the event loop does it within the same second.
        const auto run = [&](int seconds) {
            for (int i = 0; i < seconds; ++i) {
                platform.runSeconds(1);
                for (int round = 0; round < 3; ++round)
                    QCoreApplication::processEvents();
            }
        };
        const auto sounds = [&] {
            QStringList files;
            for (int i = before; i < platform.sound.plays.size(); ++i)
                files << platform.sound.plays[i].file;
            return files;
        };

        run(24);
        QVERIFY(sounds().isEmpty());
        run(1);
        QCOMPARE(sounds(), QStringList{hit});
        run(2);
        QCOMPARE(sounds().size(), 1);
        QVERIFY(TimerCollection::ReminderBoxes().isEmpty());
        run(1);
        QCOMPARE(sounds(), (QStringList{hit, hit}));
        run(2);
        QCOMPARE(sounds(), (QStringList{hit, hit, steam}));
        QCOMPARE(TimerCollection::ReminderBoxes().size(), 1);
        // Nothing follows the last one.
        run(60);
        QCOMPARE(sounds().size(), 3);
        QCOMPARE(TimerCollection::TimerWindows().size(), 3);

        delete main;
        TimerPlatform::settle();
    }
};

QTEST_MAIN(TestScenarioChain)
#include "tst_scenariochain.moc"
