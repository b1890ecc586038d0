#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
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
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty()); // no name question
    }

    void killedWhileAskingToOverwrite_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("answered OK") << int(Prompter::Answer::Ok);
        QTest::newRow("answered Cancel") << int(Prompter::Answer::Cancel);
    }

    void killedWhileAskingToOverwrite() {
        QFETCH(int, answer);
        const QString file = m_platform->path(QStringLiteral("MyTimers/Tea.STARTUP.TMR"));
        QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
        QVERIFY(writeAll(file, "Title=Earlier\r\n"));
        // Every timer is killed while the question is open, the one being made among them, and the
        // event loop under the box deletes it.
        m_platform->prompter.answer(Prompter::Answer(answer));
        m_platform->prompter.onAsk = [](const Prompter::Box &) {
            TimerCollection::KillAllTimers();
            TimerPlatform::settle();
        };
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Alarm;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("10:00:00");
        a.stop = QStringLiteral("10:00:00"); // due at once: creation would test the finish last
        a.saveAs = QStringLiteral("Tea.STARTUP");

        frmTimer *made = CreateTimerWindow(a);

        m_platform->prompter.onAsk = {};
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(made, nullptr);
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
        QCOMPARE(readAll(file), QByteArray("Title=Earlier\r\n"));
        TimerPlatform::settle();
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
    }
};

QTEST_MAIN(TestCreateTimer)
#include "tst_createtimer.moc"
