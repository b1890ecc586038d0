/*
 * Tests CreateTimerWindow on its own: an alarm due at once that finishes from a posted event, an
 * autostarted hidden stopwatch, saving to a named timer file during creation, and
 * MayWriteTimerFile's question before overwriting an existing file. Each test gets a fresh
 * TimerPlatform whose clock, sound player, prompter and folder are checked.
 */
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QPointer>
#include <QtTest>

class TestCreateTimer : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

private Q_SLOTS:
    void init() { m_platform = new TimerPlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Start and stop are equal, so the alarm is already due. It finishes only once the event loop
    // runs, keeps its category and caption, and a further tick does not clear the finished state.
    void dueAtOnceFinishesOnceWithItsOwnCaption() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Alarm;
        a.caption = QStringLiteral("Standup");
        a.start = QStringLiteral("10:00:00");
        a.stop = QStringLiteral("10:00:00");
        a.category = QStringLiteral("meeting");
        QPointer<frmTimer> w = CreateTimerWindow(a);
        QVERIFY(w);
        // The finish is posted, never run inside creation.
        QVERIFY(!w->state().finished);
        QVERIFY(!w->state().running);
        QCoreApplication::processEvents();
        QVERIFY(w->state().finished);
        QCOMPARE(w->state().category, QStringLiteral("meeting"));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("Standup")));
        m_platform->clock.advance(1000);
        SharedTicker::instance().tickNow();
        QCoreApplication::processEvents();
        QVERIFY(w->state().finished);
    }

    // autostart leaves the stopwatch running the moment it is created, and one sound, soft.wav, is
    // played. Advancing 65000 ms and ticking shows 00:01:05.
    void stopwatchStartedAtOnceAndHidden() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Stopwatch;
        a.start = QStringLiteral("10:00:00");
        a.autostart = true;
        a.hidden = true;
        frmTimer *w = CreateTimerWindow(a);
        QVERIFY(w->state().running);
        QVERIFY(!w->isVisible());
        QCOMPARE(m_platform->sound.plays.size(), 1);
        QVERIFY(m_platform->sound.plays[0].file.endsWith(QStringLiteral("/soft.wav")));
        m_platform->clock.advance(65000);
        SharedTicker::instance().tickNow();
        QCOMPARE(w->state().time, QStringLiteral("00:01:05"));
    }

    // saveAs "Tea.STARTUP" becomes MyTimers/Tea.STARTUP.TMR, written with CRLF lines. Stop is
    // derived as the start plus the duration: 10:00:00 plus 00:05:00 gives 10:05:00.
    void savedAtOnceWhenAsked() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:05:00");
        a.saveAs = QStringLiteral("Tea.STARTUP");
        CreateTimerWindow(a);
        const QByteArray file = readAll(m_platform->path(QStringLiteral("MyTimers/Tea.STARTUP.TMR")));
        QVERIFY(file.startsWith("Title=Tea\r\nStart=10:00:00\r\nStop=10:05:00\r\n"));
        QVERIFY(file.contains("\r\nTimerType=Counter\r\nType=Timer - 00:05:00\r\n"));
        // drain lets any queued question come up, so an empty asked list shows none was posted.
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty()); // no name question
    }

    // Making a window never runs the event loop: a save-as file that exists is written without a
    // question (the caller asked before, MayWriteTimerFile), so no timer ticks or dies meanwhile.
    void saveAsWritesWithoutAQuestion() {
        const QString file = m_platform->path(QStringLiteral("MyTimers/Tea.STARTUP.TMR"));
        QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
        QVERIFY(writeAll(file, "Title=Earlier\r\n"));
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Alarm;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("10:00:00");
        a.stop = QStringLiteral("11:00:00");
        a.saveAs = QStringLiteral("Tea.STARTUP");
        bool saved = false;

        frmTimer *made = CreateTimerWindow(a, &saved);

        QVERIFY(made);
        QVERIFY(saved);
        QVERIFY(m_platform->prompter.asked.isEmpty());
        QVERIFY(readAll(file).startsWith("Title=Tea\r\n"));
    }

    // Asked first: a file that exists is written only when the user agrees.
    void mayWriteAsksAboutAnExistingFile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("may");
        // The answer is never used on this row, because no question is asked about a file that
        // does not exist.
        QTest::newRow("new file") << int(Prompter::Answer::Cancel) << false << true;
        QTest::newRow("answered OK") << int(Prompter::Answer::Ok) << true << true;
        QTest::newRow("answered Cancel") << int(Prompter::Answer::Cancel) << true << false;
    }
    // The existing file is written as tea.tmr while the name checked is Tea, so the existence
    // check has to match across that difference in case.
    void mayWriteAsksAboutAnExistingFile() {
        QFETCH(int, answer);
        QFETCH(bool, exists);
        QFETCH(bool, may);
        QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
        if (exists)
            QVERIFY(writeAll(m_platform->path(QStringLiteral("MyTimers/tea.tmr")), "Title=Earlier\r\n"));
        m_platform->prompter.answer(Prompter::Answer(answer));
        QCOMPARE(MayWriteTimerFile(QStringLiteral("Tea")), may);
        QCOMPARE(m_platform->prompter.asked.size(), exists ? 1 : 0);
        if (exists)
            QCOMPARE(m_platform->prompter.asked.first().title, QStringLiteral("Favourite already Exists"));
    }
};

QTEST_MAIN(TestCreateTimer)
#include "tst_createtimer.moc"
