/*
 * Tests what happens when a timer finishes or is closed: sound, launched programs, reminder boxes,
 * restarts, flashing, closing after the sound, CSV and diary records, chains of timer files,
 * missing sound files, launching the next timer, and desktop notifications. init gives each test a
 * fresh platform, a ring.wav file, a CSV log in the platform folder, no second CSV, and a diary
 * reset and initialised from the settings file. Each test then checks the platform's fake sound
 * player, launcher, notifier and files.
 */
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timerfile.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QPointer>
#include <QtTest>

class TestFinish : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

    // An empty caption is passed straight on to openTimers.
    static QList<frmTimer *> timers(const QString &caption = QString()) {
        return TimerPlatform::openTimers(caption);
    }
    static QList<frmStickyNote *> notes() { return TimerPlatform::reminderBoxes(); }
    void runSeconds(int seconds) { m_platform->runSeconds(seconds); }
    static void settle() { TimerPlatform::settle(); }

private Q_SLOTS:
    void init() {
        m_platform = new TimerPlatform;
        // The file only has to exist for the wavefile setting and soundFile to point at it; its
        // contents are four bytes.
        QVERIFY(writeAll(m_platform->path(QStringLiteral("ring.wav")), "RIFF"));
        SetCsvFile(m_platform->path(QStringLiteral("timerlog.csv")));
        SetSecondCsvFile(QString());
        ResetDiaryForTest();
        InitDiary(SettingsFile());
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // The finish plays ring.wav once, launches the program minimised, and pops a "0:00 Tea" box.
    // restart then counts again from the finish: 10:00:00 plus 10 s gives a start of 10:00:10, and
    // the same length gives a stop of 10:00:20. Ten more seconds bring a second box.
    void counterWithRestart() {
        modTimer::Options().launchMinimized = true;
        WriteINI(QStringLiteral("sound"), QStringLiteral("wavefile"),
                 m_platform->path(QStringLiteral("ring.wav")), SettingsFile());
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:10");
        a.sound = a.popup = a.restart = true;
        a.program = QStringLiteral("/usr/bin/true");
        QPointer<frmTimer> w = CreateTimerWindow(a);
        runSeconds(10);
        QVERIFY(w);
        QCOMPARE(m_platform->sound.plays.size(), 1);
        QCOMPARE(m_platform->sound.plays[0].file, m_platform->path(QStringLiteral("ring.wav")));
        QVERIFY(!m_platform->sound.plays[0].repeated);
        QCOMPARE(m_platform->launcher.launches.size(), 1);
        QCOMPARE(m_platform->launcher.launches[0].target, QStringLiteral("/usr/bin/true"));
        QVERIFY(m_platform->launcher.launches[0].minimised);
        QCOMPARE(notes().size(), 1);
        QCOMPARE(notes()[0]->windowTitle(), QStringLiteral("0:00 Tea"));
        // Counting again: ten seconds from the finish, not finished.
        QVERIFY(w->state().running);
        QVERIFY(!w->state().finished);
        QCOMPARE(w->state().start, QStringLiteral("10:00:10"));
        QCOMPARE(w->state().stop, QStringLiteral("10:00:20"));
        runSeconds(10);
        QCOMPARE(notes().size(), 2);
    }

    // The span is one hour. Although the clock is 25 s on, the next start is the old stop,
    // 10:00:05, not the late finish time, and the stop is that plus the span, 11:00:05.
    void alarmRestartsWithItsSpan() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Alarm;
        a.start = QStringLiteral("09:00:05");
        a.stop = QStringLiteral("10:00:05");
        a.restart = true;
        QPointer<frmTimer> w = CreateTimerWindow(a);
        // A stalled program: the finish comes 20 seconds late and the next one keeps its hour.
        m_platform->clock.advance(25000);
        SharedTicker::instance().tickNow();
        QCoreApplication::processEvents();
        QVERIFY(w && w->state().running && !w->state().finished);
        QCOMPARE(w->state().start, QStringLiteral("10:00:05"));
        QCOMPARE(w->state().stop, QStringLiteral("11:00:05"));
    }

    // The main-window hook is cleared straight after the run so it cannot be called later. A
    // finished flashing timer keeps running, ticks every 500 ms, and changes its background at the
    // next tick.
    void finishedTimerFlashesAndShowsTheMainWindow() {
        int shown = 0;
        modTimer::SetShowMainWindow([&] { ++shown; });
        modTimer::Options().flashTimers = true;
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:02");
        QPointer<frmTimer> w = CreateTimerWindow(a);
        runSeconds(2);
        modTimer::SetShowMainWindow({});
        QCOMPARE(shown, 1);
        QVERIFY(w->state().finished && w->state().running);
        const int back = w->state().displayBack;
        m_platform->clock.advance(500);
        SharedTicker::instance().tickNow();
        QCOMPARE(w->state().interval, 500);
        QVERIFY(w->state().displayBack != back);
    }

    // Even with restart set, a zero-length counter finishes once: after 30 seconds it is still
    // finished with a single box, not looping.
    void zeroLengthCounterFinishesOnce() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:00");
        a.restart = a.popup = true;
        QPointer<frmTimer> w = CreateTimerWindow(a);
        runSeconds(30);
        QVERIFY(w && w->state().finished);
        QCOMPARE(notes().size(), 1);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
    }

    // Six rows: sound once or repeated, each with nothing else, a stopwatch Start click, or a
    // second counter finishing.
    void closeWhenFinishedWaitsForTheSound_data() {
        QTest::addColumn<bool>("repeatSound");
        QTest::addColumn<QString>("meanwhile"); // what plays another sound while the window waits
        for (const bool repeat : {false, true}) {
            const char *how = repeat ? "repeated sound" : "sound once";
            QTest::addRow("%s", how) << repeat << QString();
            QTest::addRow("%s, a Start click meanwhile", how) << repeat << QStringLiteral("start");
            QTest::addRow("%s, another finish meanwhile", how) << repeat << QStringLiteral("finish");
        }
    }

    // The window waits for its own sound id to end, not for any sound. The other counter, at four
    // seconds, finishes on runSeconds(1). Ending that sound closes that window in the finish row,
    // and only this one's own finish closes this window.
    void closeWhenFinishedWaitsForTheSound() {
        QFETCH(bool, repeatSound);
        QFETCH(QString, meanwhile);
        modTimer::Options().closeFinishedTimers = true;
        modTimer::Options().repeatSound = repeatSound;
        const QString ring = m_platform->path(QStringLiteral("ring.wav"));
        QPointer<frmTimer> other;
        if (meanwhile == QLatin1String("start")) {
            TimerLogic::CreateArgs stopwatch;
            stopwatch.kind = TimerKind::Stopwatch;
            other = CreateTimerWindow(stopwatch);
        } else if (meanwhile == QLatin1String("finish")) {
            TimerLogic::CreateArgs b;
            b.kind = TimerKind::Counter;
            b.start = QStringLiteral("10:00:00");
            b.duration = QStringLiteral("00:00:04");
            b.sound = true;
            other = CreateTimerWindow(b);
            other->state().soundFile = ring;
        }
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:03");
        a.sound = a.popup = true;
        QPointer<frmTimer> w = CreateTimerWindow(a);
        w->state().soundFile = ring;
        runSeconds(3);
        QCOMPARE(m_platform->sound.plays.size(), 1);
        const FakeSoundPlayer::Play mine = m_platform->sound.plays[0];
        QCOMPARE(mine.file, ring);
        QVERIFY(!mine.repeated); // once through, then the window closes
        settle();
        QVERIFY(w); // still there while its sound plays

        if (!meanwhile.isEmpty()) {
            if (meanwhile == QLatin1String("start"))
                other->Start();
            else
                runSeconds(1);
            // The Start click or the other finish played the second sound, so index 1 is theirs.
            QCOMPARE(m_platform->sound.plays.size(), 2);
            const int theirs = m_platform->sound.plays[1].id;
            QVERIFY(m_platform->sound.isPlaying(mine.id));
            m_platform->sound.finish(theirs);
            settle();
            // Their sound has ended, not this window's.
            QVERIFY(w);
            QVERIFY(m_platform->sound.isPlaying(mine.id));
            QCOMPARE(!other, meanwhile == QLatin1String("finish"));
        }

        m_platform->sound.finish(mine.id);
        settle();
        QVERIFY(!w);
        QCOMPARE(notes().size(), 1); // the reminder box stays
        // With the repeat setting the close plays the silence, after the sound has played.
        QCOMPARE(m_platform->sound.plays.last().file.endsWith(QStringLiteral("/silence.wav")), repeatSound);
    }

    // The CSV row reads category, caption, date, start, stop, length and type, and the length
    // recorded is the full 00:02:00 counted down.
    void countingDownRecordsItsRealLength() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Report");
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:02:00");
        a.countDown = true;
        a.diary = true;
        a.category = QStringLiteral("work");
        CreateTimerWindow(a);
        runSeconds(120);
        const QByteArray csv = readAll(m_platform->path(QStringLiteral("timerlog.csv")));
        QVERIFY2(csv.endsWith("work,Report,20261212,10:00:00,10:02:00,00:02:00,Counter\r\n"),
                 csv.constData());
        const QByteArray diary = readAll(m_platform->path(QStringLiteral("D202612.dat")));
        QVERIFY(diary.contains("Report"));
    }

    // While hideNotClosed is set, a plain close only hides. Inside a KillingScope the window
    // really closes and takes the box whose title ends in its caption, leaving "0:01 Other". With
    // repeatSound set it plays silence, and the stopwatch is logged with its 90 seconds, 10:00:00
    // to 10:01:30.
    void closingRule() {
        modTimer::Options().hideNotClosed = true;
        modTimer::Options().repeatSound = true;
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Stopwatch;
        a.caption = QStringLiteral("Call");
        a.start = QStringLiteral("10:00:00");
        a.autostart = true;
        a.diary = true;
        a.category = QStringLiteral("phone");
        QPointer<frmTimer> w = CreateTimerWindow(a);
        frmStickyNote::Pop(QStringLiteral("0:01 Call"), QStringLiteral("mine"));
        frmStickyNote::Pop(QStringLiteral("0:01 Other"), QStringLiteral("not mine"));
        runSeconds(90);

        // Hidden, not closed, while timers are hidden rather than closed.
        w->close();
        settle();
        QVERIFY(w && !w->isVisible() && !w->isClosing());
        QCOMPARE(notes().size(), 2);

        m_platform->sound.plays.clear();
        {
            modTimer::KillingScope killing;
            w->close();
        }
        settle();
        QVERIFY(!w);
        QCOMPARE(notes().size(), 1);
        QCOMPARE(notes()[0]->windowTitle(), QStringLiteral("0:01 Other"));
        QCOMPARE(m_platform->sound.plays.size(), 1);
        QVERIFY(m_platform->sound.plays[0].file.endsWith(QStringLiteral("/silence.wav")));
        // A stopwatch is recorded when it is closed, with the time it ran.
        QVERIFY(readAll(m_platform->path(QStringLiteral("timerlog.csv")))
                    .endsWith("phone,Call,20261212,10:00:00,10:01:30,00:01:30,Stopwatch\r\n"));
    }

    // A and B each start the other and are due at once, so the chain never ends by itself. The
    // loop stops at 400 turns or 200 windows, and each turn may add at most two windows, which
    // shows each link is started from the event loop rather than nested inside the previous one.
    void chainOfTimersStaysFlatAndEndsWhenKilled() {
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("MyTimers")));
        const QByteArray link = "Start=10:00:00\r\nStop=10:00:00\r\nCountdown=1\r\nTimerType=Counter\r\n";
        QVERIFY(writeAll(m_platform->path(QStringLiteral("MyTimers/A.TMR")),
                         "Title=A\r\n" + link + "RunTMR=B\r\n"));
        QVERIFY(writeAll(m_platform->path(QStringLiteral("MyTimers/B.TMR")),
                         "Title=B\r\n" + link + "RunTMR=A\r\n"));
        QString first = QStringLiteral("A");
        StartTimerFile(first);
        // Each turn of the event loop moves the chain on by a link or two, and comes back here.
        for (int turn = 0; turn < 400 && timers().size() < 200; ++turn) {
            const qsizetype before = timers().size();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QVERIFY(timers().size() - before <= 2);
        }
        QCOMPARE(timers().size(), 200);
        {
            // KillingScope makes each close real, and 20 settles give the queued deletions time
            // before the count reaches zero.
            modTimer::KillingScope killing;
            for (frmTimer *t : timers())
                t->close();
        }
        for (int turn = 0; turn < 20; ++turn)
            settle();
        QCOMPARE(timers().size(), 0);
    }

    // A missing sound file plays beep.wav instead and writes the missing path to timer.log.
    void missingSoundBeepsAndLogs() {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:02");
        a.sound = true;
        frmTimer *w = CreateTimerWindow(a);
        w->state().soundFile = m_platform->path(QStringLiteral("gone.wav"));
        runSeconds(2);
        QCOMPARE(m_platform->sound.plays.size(), 1);
        QCOMPARE(m_platform->sound.plays[0].file, m_platform->path(QStringLiteral("beep.wav")));
        QVERIFY(
            readAll(m_platform->path(QStringLiteral("timer.log")))
                .contains(",Couldnt find WAV file to play '" + m_platform->path("gone.wav").toUtf8() + "'"));
    }

    // The tick alone leaves a single timer. The first processEvents runs the finish and the second
    // opens Next from its file.
    void nextTimerStartsAfterTheFinish() {
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("MyTimers")));
        QVERIFY(
            writeAll(m_platform->path(QStringLiteral("MyTimers/Next.TMR")),
                     "Title=Next\r\nStart=10:00:00\r\nStop=0\r\nTime=00:00:00\r\nTimerType=Stopwatch\r\n"));
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("First");
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:01");
        a.launchTimer = m_platform->path(QStringLiteral("MyTimers/Next.TMR"));
        QPointer<frmTimer> w = CreateTimerWindow(a);
        m_platform->clock.advance(1000);
        SharedTicker::instance().tickNow();
        QCOMPARE(timers().size(), 1);
        // The finish runs from the event loop, and the next timer one turn later.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(timers().size(), 2);
        QVERIFY(w->state().finished);
    }

    // The desktop notification is one more finish action, off unless switched on.
    void desktopNotification_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    // The option is switched back off right after the run, before the checks.
    void desktopNotification() {
        QFETCH(bool, on);
        modTimer::Options().desktopNotification = on;
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Tea");
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("00:00:02");
        a.popup = true;
        CreateTimerWindow(a);
        runSeconds(2);
        modTimer::Options().desktopNotification = false;
        // The reminder box is still shown when notifications are on; the notification is posted in
        // addition to it.
        QCOMPARE(notes().size(), 1); // besides the reminder box, not instead of it
        if (!on) {
            QVERIFY(m_platform->notifier.posted.isEmpty());
            return;
        }
        // The summary is the caption, and the body holds the finish time, which is the start plus
        // the two seconds.
        QCOMPARE(m_platform->notifier.posted.size(), 1);
        QCOMPARE(m_platform->notifier.posted[0].summary, QStringLiteral("Tea"));
        QCOMPARE(m_platform->notifier.posted[0].body, QStringLiteral("Finished at 10:00:02"));
    }
};

QTEST_MAIN(TestFinish)
#include "tst_finish.moc"
