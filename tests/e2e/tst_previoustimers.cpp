// Two runs of the program in a row, with the scripted answers of a user: the timers open at the
// exit of the first come back in the second, and their files go.
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/main/frmmain.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QtTest>

class TestPreviousTimers : public QObject {
    Q_OBJECT

private:
    // What remains of a run once the process is gone: nothing of its windows.
    static void endRun(frmMain *window) {
        delete window;
        QList<QPointer<QWidget>> timers;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmTimer *>(w))
                timers.append(w);
        qDeleteAll(timers);
        TimerPlatform::settle();
    }

    static void counter(const QString &caption, const QString &duration) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = caption;
        a.start = QStringLiteral("10:00:00");
        a.duration = duration;
        QVERIFY(CreateTimerWindow(a));
    }

    // Caption, length and displayed time of each open timer, sorted.
    static QStringList openTimers() {
        QStringList found;
        for (const QPointer<frmTimer> &w : TimerCollection::TimerWindows())
            found << w->state().caption + QLatin1Char(' ') + w->state().countExactly + QLatin1Char(' ') +
                         w->state().time;
        found.sort();
        return found;
    }

private Q_SLOTS:
    void exitAndStartAgain_data() {
        QTest::addColumn<bool>("loadPrevious");
        QTest::newRow("LoadPrevious on") << true;
        QTest::newRow("LoadPrevious off") << false;
    }

    void exitAndStartAgain() {
        QFETCH(bool, loadPrevious);
        TimerPlatform platform;
        const QDir timers(platform.path(QStringLiteral("MyTimers")));
        QVERIFY(QDir().mkpath(timers.path()));

        auto *first = new frmMain;
        first->Form_Load();
        counter(QStringLiteral("Tea"), QStringLiteral("00:05:00"));
        counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        platform.runSeconds(3);
        const QStringList running = openTimers();
        QCOMPARE(running, (QStringList{"Coffee 01:00:00 00:00:03", "Tea 00:05:00 00:00:03"}));
        platform.prompter.answer(Prompter::Answer::No);
        first->EndProgram();
        QCOMPARE(platform.prompter.asked.size(), 1);
        QCOMPARE(platform.prompter.asked[0].title, QStringLiteral("Quitting Program with Running Timers"));
        const QStringList files{QStringLiteral("Coffee.STARTUP.TMR"), QStringLiteral("Tea.STARTUP.TMR")};
        QCOMPARE(timers.entryList(QDir::Files, QDir::Name), files);
        endRun(first);
        QVERIFY(openTimers().isEmpty());

        QVERIFY(WriteINI(QStringLiteral("general"), QStringLiteral("LoadPrevious"),
                         loadPrevious ? QStringLiteral("1") : QStringLiteral("0"), SettingsFile()));
        platform.clock.advance(60 * 1000);
        auto *second = new frmMain;
        second->Form_Load();
        if (loadPrevious) {
            // Back as they were, going on from the time they showed, and only once.
            QCOMPARE(openTimers(), running);
            QVERIFY(timers.entryList(QDir::Files).isEmpty());
        } else {
            QVERIFY(openTimers().isEmpty());
            QCOMPARE(timers.entryList(QDir::Files, QDir::Name), files);
        }
        QCOMPARE(platform.prompter.asked.size(), 1);
        endRun(second);
    }
};

QTEST_MAIN(TestPreviousTimers)
#include "tst_previoustimers.moc"
