/*
 * Tests the timer collection: how open timer windows and reminder boxes are walked newest first,
 * counted, hidden, minimised, killed in eight combinations, found by caption, and turned into
 * status lines, tray tips and menu entries. Each test builds a fresh TimerPlatform in init and
 * deletes it in cleanup. Timers are made through CreateTimerWindow by the counter and dailyAlarm
 * helpers, the clock is moved with runSeconds, and settle lets pending deletions happen before
 * results are read. Hooks installed with SetCollectionHooks record what the menu and status list
 * are handed, so rebuilds and reports can be counted.
 */
#include "timerfixture.h"

#include "timer/engine/createtimer.h"
#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace TimerCollection;

namespace {

// Runs `action` when `watched` receives an event of `type`: a window that acts on other windows
// in the middle of a walk.
class OnEvent : public QObject {
public:
    // The filter is parented to the watched object, so Qt deletes it along with that object; this
    // is why the tests create it with a bare new and never delete it.
    OnEvent(QObject *watched, QEvent::Type type, std::function<void()> action)
        : QObject(watched), m_type(type), m_action(std::move(action)) {
        watched->installEventFilter(this);
    }
    // The action is moved out and cleared before it runs, so it fires at most once, even if the
    // action sends another event of the same type to the watched object. Returning false lets the
    // event reach the window as usual.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == m_type && m_action) {
            auto action = std::move(m_action);
            m_action = nullptr;
            action();
        }
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

// One value per bulk kill function, chosen by each killVariants row to pick the call under test.
enum class Kill {
    All,
    Finished,
    Unfinished,
    ExceptDailyAlarms,
    Reminders,
    AllAndReminders,
    FinishedAndReminders,
    AllExceptDailyAlarms
};

} // namespace

class TestCollection : public QObject {
    Q_OBJECT

private:
    // Created fresh in init and deleted in cleanup, so each test function starts from its own
    // platform.
    TimerPlatform *m_platform = nullptr;

    // What is open, found through Qt's own list rather than the collection under test.
    static QStringList openTimerCaptions() {
        QStringList found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<frmTimer *>(w); t && !t->isClosing())
                found.append(t->state().caption);
        found.sort();
        return found;
    }
    // The last word of each open reminder box's title.
    static QStringList openBoxNames() {
        QStringList found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<frmStickyNote *>(w); box && box->isVisible())
                found.append(box->windowTitle().section(QLatin1Char(' '), -1));
        found.sort();
        return found;
    }
    // Keeps the walk order. A window deleted after the list was built shows as "<gone>", so a
    // comparison fails cleanly instead of dereferencing null.
    static QStringList captionsOf(const QList<QPointer<frmTimer>> &windows) {
        QStringList captions;
        for (const QPointer<frmTimer> &w : windows)
            captions.append(w ? w->state().caption : QStringLiteral("<gone>"));
        return captions;
    }

    // Every counter starts at 10:00:00, so a duration of 00:00:02 finishes after runSeconds(2)
    // while one of 01:00:00 keeps running.
    frmTimer *counter(const QString &caption, const QString &duration, bool popup = false) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = caption;
        a.start = QStringLiteral("10:00:00");
        a.duration = duration;
        a.popup = popup;
        return CreateTimerWindow(a);
    }
    // Gong, stopping at 10:00:02, finishes within the tests' two seconds. Wake, stopping at
    // 18:00:00, stays waiting.
    frmTimer *dailyAlarm(const QString &caption, const QString &stop) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Alarm;
        a.caption = caption;
        a.start = QStringLiteral("09:00:00");
        a.stop = stop;
        a.lockCaption = true;
        return CreateTimerWindow(a);
    }
    void runSeconds(int seconds) { m_platform->runSeconds(seconds); }
    static void settle() { TimerPlatform::settle(); }

private Q_SLOTS:
    void init() { m_platform = new TimerPlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Prepending makes the expected list newest first, T24 down to T1, which is the order
    // TimerWindows must return. The two boxes follow the same rule: B, popped last, comes first.
    void windowsAreWalkedNewestFirst() {
        QStringList opened;
        for (int i = 1; i <= 24; ++i) {
            opened.prepend(QStringLiteral("T%1").arg(i));
            counter(opened.first(), QStringLiteral("01:00:00"));
        }
        frmStickyNote::Pop(QStringLiteral("A"), QString());
        frmStickyNote::Pop(QStringLiteral("B"), QString());
        QCOMPARE(captionsOf(TimerWindows()), opened);
        const QList<QPointer<frmStickyNote>> boxes = ReminderBoxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0]->windowTitle(), QStringLiteral("B"));
        QCOMPARE(boxes[1]->windowTitle(), QStringLiteral("A"));
    }

    // close only marks the window as closing. Deletion is deferred, so the QPointer is still set,
    // yet the collection already leaves A out of both the list and the count.
    void closingTimerLeavesTheCollectionAtOnce() {
        QPointer<frmTimer> a = counter(QStringLiteral("A"), QStringLiteral("01:00:00"));
        counter(QStringLiteral("B"), QStringLiteral("01:00:00"));
        a->close();
        // Not yet deleted, but its tag says it is going.
        QVERIFY(a);
        QCOMPARE(captionsOf(TimerWindows()), QStringList{QStringLiteral("B")});
        QCOMPARE(CountTimers().total, 1);
    }

    // Of the three timers, Tea finishes at two seconds and Soup is hidden, giving total 3 =
    // finished 1 + unfinished 2, with hidden 1. The box named Note is not a timer and is not
    // counted. The collection's count and modTimer's count must agree both before and after the
    // kill.
    void countTimers() {
        counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        counter(QStringLiteral("Tea"), QStringLiteral("00:00:02"));
        frmTimer *hidden = counter(QStringLiteral("Soup"), QStringLiteral("01:00:00"));
        hidden->hide();
        frmStickyNote::Pop(QStringLiteral("Note"), QString());
        runSeconds(2);
        const Counts c = CountTimers();
        QCOMPARE(c.total, 3);
        QCOMPARE(c.finished, 1);
        QCOMPARE(c.unfinished, 2);
        QCOMPARE(c.hidden, 1);
        QCOMPARE(modTimer::TimerCount(), 3);

        KillAllTimers();
        settle();
        QCOMPARE(CountTimers().total, 0);
        QCOMPARE(modTimer::TimerCount(), 0);
    }

    // Each of the four bulk operations acts on timer windows only; the reminder box stays visible
    // and unminimised throughout.
    void bulkShowOperationsTouchTimersOnly() {
        QPointer<frmTimer> a = counter(QStringLiteral("A"), QStringLiteral("01:00:00"));
        QPointer<frmTimer> b = counter(QStringLiteral("B"), QStringLiteral("01:00:00"));
        QPointer<frmStickyNote> box = frmStickyNote::Pop(QStringLiteral("Note"), QString());

        HideAllTimers();
        QVERIFY(!a->isVisible() && !b->isVisible());
        QVERIFY(box->isVisible());
        QCOMPARE(CountTimers().hidden, 2);

        UnhideAllTimers();
        QVERIFY(a->isVisible() && b->isVisible());
        QCOMPARE(CountTimers().hidden, 0);

        MinimiseAllTimers();
        QVERIFY(a->isMinimized() && b->isMinimized());
        QVERIFY(!box->isMinimized());
        RestoreAllTimers();
        QVERIFY(!a->isMinimized() && !b->isMinimized());
    }

    // The rebuilds column holds only the menu rebuilds made by the kill call itself. The rebuild
    // each closing window triggers is added separately in killVariants.
    void killVariants_data() {
        QTest::addColumn<Kill>("kill");
        QTest::addColumn<QStringList>("timersLeft");
        QTest::addColumn<QStringList>("boxesLeft");
        QTest::addColumn<int>("rebuilds"); // by the kill operations themselves
        QTest::addColumn<bool>("alarmsLoadedAfter");

        // Coffee runs, Tea has finished (its box open), Wake is a daily alarm still waiting, Gong a
        // daily alarm that has finished; boxes: Coffee's, Tea's, and one of no timer.
        QTest::newRow("all timers") << Kill::All << QStringList{} << QStringList{"Note"} << 1 << false;
        // Finished kills Tea and Gong, whose finished state the data comment above describes, but
        // leaves every box open, including Tea's.
        QTest::newRow("finished keeps their boxes") << Kill::Finished << QStringList{"Coffee", "Wake"}
                                                    << QStringList{"Coffee", "Note", "Tea"} << 1 << false;
        // Unfinished kills Coffee and Wake. Coffee's box goes with Coffee, while Tea's box and
        // Note stay.
        QTest::newRow("unfinished, daily alarm or not, without rebuild")
            << Kill::Unfinished << QStringList{"Gong", "Tea"} << QStringList{"Note", "Tea"} << 0 << false;
        // ExceptDailyAlarms kills Coffee and Tea but keeps both daily alarms, finished or not, and
        // then closes all three boxes.
        QTest::newRow("except daily alarms, then every box")
            << Kill::ExceptDailyAlarms << QStringList{"Gong", "Wake"} << QStringList{} << 1 << false;
        // Only boxes close here; all four timers stay, and this is the one row where AlarmsLoaded
        // is still true afterwards.
        QTest::newRow("reminder boxes")
            << Kill::Reminders << QStringList{"Coffee", "Gong", "Tea", "Wake"} << QStringList{} << 0 << true;
        QTest::newRow("timers and boxes")
            << Kill::AllAndReminders << QStringList{} << QStringList{} << 1 << false;
        QTest::newRow("finished and boxes")
            << Kill::FinishedAndReminders << QStringList{"Coffee", "Wake"} << QStringList{} << 1 << false;
        // Unlike ExceptDailyAlarms, this also kills Gong, the finished daily alarm, and it
        // rebuilds the menu twice on its own.
        QTest::newRow("all but the waiting daily alarms")
            << Kill::AllExceptDailyAlarms << QStringList{"Wake"} << QStringList{} << 2 << false;
    }
    void killVariants() {
        QFETCH(Kill, kill);
        QFETCH(QStringList, timersLeft);
        QFETCH(QStringList, boxesLeft);
        QFETCH(int, rebuilds);
        QFETCH(bool, alarmsLoadedAfter);

        // A bulk kill closes even when the close button only hides.
        modTimer::Options().hideNotClosed = true;
        counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        // popup gives Tea a reminder box of its own when it finishes. Coffee's box is popped by
        // hand below with a clock-prefixed title, and Note belongs to no timer.
        counter(QStringLiteral("Tea"), QStringLiteral("00:00:02"), true);
        dailyAlarm(QStringLiteral("Wake"), QStringLiteral("18:00:00"));
        dailyAlarm(QStringLiteral("Gong"), QStringLiteral("10:00:02"));
        runSeconds(2);
        frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), QString());
        frmStickyNote::Pop(QStringLiteral("Note"), QString());
        QCOMPARE(openBoxNames(), (QStringList{"Coffee", "Note", "Tea"}));
        // Set before the kill so each row can check whether the operation reset it.
        SetAlarmsLoaded(true);
        int menuRebuilds = 0;
        // Only the menu hook is filled; it counts rebuilds from this point on, so the windows
        // opened above are not counted.
        SetCollectionHooks({[&](const QList<TimerMenuEntry> &) { ++menuRebuilds; }, {}, {}});

        switch (kill) {
        case Kill::All:
            KillAllTimers();
            break;
        case Kill::Finished:
            KillFinishedTimers();
            break;
        case Kill::Unfinished:
            KillUnfinishedTimers(false);
            break;
        case Kill::ExceptDailyAlarms:
            KillTimersExceptDailyAlarms();
            break;
        case Kill::Reminders:
            KillAllReminders();
            break;
        case Kill::AllAndReminders:
            KillAllTimersAndReminders();
            break;
        case Kill::FinishedAndReminders:
            KillFinishedTimersAndReminders();
            break;
        case Kill::AllExceptDailyAlarms:
            KillAllExceptDailyAlarms();
            break;
        }
        // Both flags must be cleared by the time the kill call returns, whichever variant ran.
        QVERIFY(!modTimer::KillingTimers());
        QVERIFY(!KillingFinished());
        settle();
        QCOMPARE(openTimerCaptions(), timersLeft);
        QCOMPARE(openBoxNames(), boxesLeft);
        // Every closing window rebuilds the menu while it is still listed; each kill operation
        // rebuilds it once more when asked.
        const int closed = 4 - int(timersLeft.size());
        QCOMPARE(menuRebuilds, closed + rebuilds);
        QCOMPARE(AlarmsLoaded(), alarmsLoadedAfter);
        QCOMPARE(CountTimers().total, int(timersLeft.size()));
    }

    // The Close event is delivered while the kill walk is running, so the handler sees both flags
    // set. Once the call returns, KillingFinished is false again.
    void killFinishedMarksTheWalk() {
        counter(QStringLiteral("Tea"), QStringLiteral("00:00:01"));
        // Tea is the only timer, so the first entry in the walk is Tea.
        frmTimer *tea = TimerWindows().first();
        runSeconds(1);
        bool killingDuringClose = false;
        bool finishedDuringClose = false;
        new OnEvent(tea, QEvent::Close, [&] {
            killingDuringClose = modTimer::KillingTimers();
            finishedDuringClose = KillingFinished();
        });
        KillFinishedTimers();
        QVERIFY(killingDuringClose);
        QVERIFY(finishedDuringClose);
        QVERIFY(!KillingFinished());
    }

    // The walk has to cope with A vanishing before it is reached, which the QPointer check proves,
    // and must not close D, which appears mid-walk. D is therefore the only timer left.
    void killWalkSurvivesWindowsDeletedAndOpened() {
        QPointer<frmTimer> a = counter(QStringLiteral("A"), QStringLiteral("01:00:00"));
        QPointer<frmTimer> b = counter(QStringLiteral("B"), QStringLiteral("01:00:00"));
        counter(QStringLiteral("C"), QStringLiteral("01:00:00"));
        // Closing B deletes the older A, which the walk has not reached yet, and opens D, which
        // it never saw.
        new OnEvent(b, QEvent::Close, [&] {
            delete a.data();
            counter(QStringLiteral("D"), QStringLiteral("01:00:00"));
        });
        KillAllTimers();
        QVERIFY(!a);
        QVERIFY(!modTimer::KillingTimers());
        settle();
        QCOMPARE(openTimerCaptions(), QStringList{QStringLiteral("D")});
    }

    // Unhide walks newest first, C then B then A. B is closed while C is shown, so it must be left
    // hidden and closing rather than shown, and it is deleted by the next settle.
    void unhideWalkSkipsWindowClosedByAnother() {
        QPointer<frmTimer> a = counter(QStringLiteral("A"), QStringLiteral("01:00:00"));
        QPointer<frmTimer> b = counter(QStringLiteral("B"), QStringLiteral("01:00:00"));
        QPointer<frmTimer> c = counter(QStringLiteral("C"), QStringLiteral("01:00:00"));
        HideAllTimers();
        // Showing C closes the older B before the walk reaches it: B must not come back.
        new OnEvent(c, QEvent::Show, [&] { b->close(); });
        UnhideAllTimers();
        QVERIFY(b && b->isClosing());
        QVERIFY(!b->isVisible());
        QVERIFY(a->isVisible() && c->isVisible());
        settle();
        QVERIFY(!b);
        QCOMPARE(openTimerCaptions(), (QStringList{"A", "C"}));
    }

    // The match is exact: case differs and a trailing space both give null. Among two timers named
    // Coffee, the newest wins. Once it is closed, the older one is found even though the newer has
    // not yet been deleted.
    void findTimerByTextReturnsTheNewest() {
        QPointer<frmTimer> older = counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        counter(QStringLiteral("Tea"), QStringLiteral("01:00:00"));
        QPointer<frmTimer> newer = counter(QStringLiteral("Coffee"), QStringLiteral("00:30:00"));
        QCOMPARE(FindTimerByText(QStringLiteral("Coffee")), newer.data());
        QCOMPARE(FindTimerByText(QStringLiteral("coffee")), nullptr);
        QCOMPARE(FindTimerByText(QStringLiteral("Coffee ")), nullptr);
        QCOMPARE(FindTimerByText(QStringLiteral("Soup")), nullptr);
        newer->close();
        QCOMPARE(FindTimerByText(QStringLiteral("Coffee")), older.data());
    }

    // The rows show the result is whatever follows two characters past the first colon. "0:05
    // Coffee" gives "05 Coffee" after the colon, then " Coffee". A later colon in the caption is
    // kept, fewer than two characters after the colon give an empty string, and a title with no
    // colon comes back unchanged.
    void stripClockPrefix_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("clock and caption") << "0:05 Coffee"
                                           << " Coffee";
        QTest::newRow("finished") << "(FINISHED) 0:05 Coffee"
                                  << " Coffee";
        QTest::newRow("no colon") << "Coffee"
                                  << "Coffee";
        QTest::newRow("colon in caption too") << "1:00 Tea: green"
                                              << " Tea: green";
        QTest::newRow("ends at the colon") << "12:"
                                           << "";
        QTest::newRow("one character after") << "1:0"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripClockPrefix() {
        QFETCH(QString, title);
        QFETCH(QString, stripped);
        QCOMPARE(StripClockPrefix(title), stripped);
    }

    // The rows show the search starting at TimerN with N set to the timer count plus one, then
    // climbing to the first free name. With Timer3, Timer5 and x the count is 3, so Timer4 is
    // tried and is free. With Timer5, Timer4, x and y the count is 4, Timer5 is taken, so Timer6.
    // Lower numbers are never tried.
    void defaultCaption_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no timers") << QStringList{} << "Timer1";
        QTest::newRow("count plus one") << QStringList{"Coffee", "Tea"} << "Timer3";
        QTest::newRow("count plus one taken") << QStringList{"Timer3", "Tea"} << "Timer4";
        QTest::newRow("several taken") << QStringList{"Timer2", "Timer3", "Timer4"} << "Timer5";
        QTest::newRow("smaller numbers free but below the count")
            << QStringList{"Timer5", "Timer4", "x", "y"} << "Timer6";
        QTest::newRow("a gap is used") << QStringList{"Timer3", "Timer5", "x"} << "Timer4";
    }
    void defaultCaption() {
        QFETCH(QStringList, captions);
        QFETCH(QString, expected);
        for (const QString &caption : captions)
            counter(caption, QStringLiteral("01:00:00"));
        QCOMPARE(DefaultCaption(), expected);
    }

    // The line is the time, the caption, a bracketed kind, a dash and a state, then " [Hidden]"
    // when hidden. Alarms show the stop time. Counters, matched whatever the case of their type,
    // show countExactly. Either gives UP or DOWN from countDown. A stopwatch's state comes from
    // stateText together with displayBack. An unrecognised type reads as a running stopwatch.
    void statusLine_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<int>("back");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("line");
        const int green = 32768;
        const int paused = TimerColours::kPausedBack;
        QTest::newRow("alarm down") << "Alarm" << true << "Time Now " << green << false
                                    << "00:04:12 Coffee [Alarm for 10:10:00] - DOWN";
        QTest::newRow("alarm up, hidden") << "Alarm" << false << "Time Now " << green << true
                                          << "00:04:12 Coffee [Alarm for 10:10:00] - UP [Hidden]";
        QTest::newRow("counter up") << "Counter" << false << "Time Now " << green << false
                                    << "00:04:12 Coffee [Timer - Count for 00:10:00] - UP";
        QTest::newRow("counter in capitals") << "COUNTER" << true << "Time Now " << green << false
                                             << "00:04:12 Coffee [Timer - Count for 00:10:00] - DOWN";
        QTest::newRow("stopwatch running") << "Stopwatch" << false << "Time Now " << green << false
                                           << "00:04:12 Coffee [Stopwatch] - running";
        QTest::newRow("stopwatch not yet started") << "Stopwatch" << false << "Time Now " << paused << false
                                                   << "00:04:12 Coffee [Stopwatch] - not yet started";
        QTest::newRow("stopwatch paused") << "Stopwatch" << false << "Last Paused at " << paused << true
                                          << "00:04:12 Coffee [Stopwatch] - paused [Hidden]";
        QTest::newRow("stopwatch just started") << "Stopwatch" << false << "ReStarted :" << green << false
                                                << "00:04:12 Coffee [Stopwatch] - paused";
        // A window not yet set up shows the stopwatch it opens as.
        QTest::newRow("not yet set up") << "TimeType" << false << "Time Now " << green << true
                                        << "00:04:12 Coffee [Stopwatch] - running [Hidden]";
    }
    void statusLine() {
        QFETCH(QString, type);
        QFETCH(bool, countDown);
        QFETCH(QString, stateText);
        QFETCH(int, back);
        QFETCH(bool, hidden);
        QFETCH(QString, line);
        TimerState s;
        s.time = QStringLiteral("00:04:12");
        s.caption = QStringLiteral("Coffee");
        s.timerType = type;
        s.stop = QStringLiteral("10:10:00");
        s.countExactly = QStringLiteral("00:10:00");
        s.countDown = countDown;
        s.stateText = stateText;
        s.displayBack = back;
        QCOMPARE(StatusLine(s, hidden), line);
    }

    // The summary contains a double space before the count, the hidden label is five spaces when
    // nothing is hidden, and the finished part appears only when finished is not zero.
    void statusLabels_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("hiddenLabel");
        QTest::addColumn<QString>("trayTip");
        QTest::newRow("none") << 0 << 0 << 0 << "there are no timers running."
                              << "     "
                              << "0 timers ";
        QTest::newRow("one") << 1 << 0 << 0 << "there are  1 timers in total."
                             << "     "
                             << "1 timers ";
        QTest::newRow("two, one finished and hidden")
            << 2 << 1 << 1 << "there are  2 timers in total.[ 1 finished]"
            << "( 1 hidden)"
            << "2 timers [ 1 finished]";
        QTest::newRow("many") << 12 << 10 << 11 << "there are  12 timers in total.[ 10 finished]"
                              << "( 11 hidden)"
                              << "12 timers [ 10 finished]";
    }
    void statusLabels() {
        QFETCH(int, total);
        QFETCH(int, finished);
        QFETCH(int, hidden);
        QFETCH(QString, summary);
        QFETCH(QString, hiddenLabel);
        QFETCH(QString, trayTip);
        // The fields are in the order total, finished, unfinished, hidden, so unfinished here is
        // total minus finished.
        const Counts c{total, finished, total - finished, hidden};
        QCOMPARE(StatusSummary(c), summary);
        QCOMPARE(HiddenLabel(c), hiddenLabel);
        QCOMPARE(TrayTipText(c), trayTip);
    }

    // With no finished timers the bracketed part is left off, but the space after ")" stays.
    void mainToTrayTip() {
        QCOMPARE(MainToTrayTip(QStringLiteral("Timer"), Counts{3, 1, 2, 0}),
                 QStringLiteral("Timer ( 3 timers ) [ 1 finished]"));
        QCOMPARE(MainToTrayTip(QStringLiteral("Timer"), Counts{0, 0, 0, 0}),
                 QStringLiteral("Timer ( 0 timers ) "));
    }

    // countDown is set on the state after creation to get a DOWN line. The lines come newest
    // first: Wake, created hidden, then Coffee. Each starts with the timer's time and a space,
    // which is eight characters plus one, so nine.
    void statusListLinesOfOpenTimers() {
        frmTimer *coffee = counter(QStringLiteral("Coffee"), QStringLiteral("00:10:00"));
        coffee->state().countDown = true;
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Alarm;
        a.caption = QStringLiteral("Wake");
        a.start = QStringLiteral("10:00:00");
        a.stop = QStringLiteral("18:00:00");
        a.hidden = true;
        CreateTimerWindow(a);
        const QStringList lines = StatusListLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith(QStringLiteral(" Wake [Alarm for 18:00:00] - UP [Hidden]")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral(" Coffee [Timer - Count for 00:10:00] - DOWN")),
                 qPrintable(lines[1]));
        QCOMPARE(lines[1].left(9), coffee->state().time + QLatin1Char(' '));
    }

    // Tea finishes after two seconds and is then hidden, giving 2 total, 1 finished and 1 hidden
    // in the report. The tray tooltip is rewritten only while the tray icon is shown.
    void fillStatusListShowsAndSetsTheTrayTip() {
        m_platform->tray.show(QIcon(), QStringLiteral("before"));
        counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        frmTimer *tea = counter(QStringLiteral("Tea"), QStringLiteral("00:00:02"));
        runSeconds(2);
        tea->hide();
        StatusReport shown;
        int shows = 0;
        SetCollectionHooks({{},
                            [&](const StatusReport &r) {
                                shown = r;
                                ++shows;
                            },
                            {}});
        FillStatusList();
        QCOMPARE(shows, 1);
        QCOMPARE(shown.lines.size(), 2);
        QCOMPARE(shown.summary, QStringLiteral("there are  2 timers in total.[ 1 finished]"));
        QCOMPARE(shown.hiddenLabel, QStringLiteral("( 1 hidden)"));
        QVERIFY(shown.listVisible);
        QCOMPARE(modTimer::TimerCount(), 2);
        QCOMPARE(m_platform->tray.toolTip(),
                 QStringLiteral("Kestrix Ririzidur Timer - 2 timers [ 1 finished]"));

        // Without the icon shown the tooltip is left alone.
        m_platform->tray.hide();
        m_platform->tray.setToolTip(QStringLiteral("kept"));
        // KillAllTimers leads to another status report, empty and hidden, which overwrites shown,
        // while the hidden tray keeps its tooltip.
        KillAllTimers();
        QCOMPARE(m_platform->tray.toolTip(), QStringLiteral("kept"));
        QCOMPARE(shown.summary, QStringLiteral("there are no timers running."));
        QVERIFY(!shown.listVisible);
        QCOMPARE(shown.hiddenLabel, QStringLiteral("     "));
    }

    // Entries come newest first with captions trimmed, so "  Tea  " is listed as Tea, and each
    // entry points at its window. A refresh also shows the status list once, and it leaves
    // AlarmsLoaded set while timers remain.
    void refreshTimerMenuEntries() {
        counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        counter(QStringLiteral("  Tea  "), QStringLiteral("00:00:02"));
        runSeconds(2);
        QList<TimerMenuEntry> entries;
        int statusShows = 0;
        SetCollectionHooks({[&](const QList<TimerMenuEntry> &e) { entries = e; },
                            [&](const StatusReport &) { ++statusShows; },
                            {}});
        SetAlarmsLoaded(true);
        RefreshTimerMenu();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].caption, QStringLiteral("Tea"));
        QCOMPARE(entries[1].caption, QStringLiteral("Coffee"));
        QCOMPARE(entries[0].window.data(), TimerWindows().first().data());
        QCOMPARE(statusShows, 1);
        QVERIFY(AlarmsLoaded());
    }

    // With no timer windows open, the notice empties the menu, clears AlarmsLoaded, brings the
    // count forced to 1 down to 0, and reports an empty, hidden status list.
    void timerWindowClosedWithNoTimerLeft() {
        QList<TimerMenuEntry> entries{{QStringLiteral("stale"), nullptr}};
        StatusReport shown;
        shown.listVisible = true;
        SetCollectionHooks({[&](const QList<TimerMenuEntry> &e) { entries = e; },
                            [&](const StatusReport &r) { shown = r; },
                            {}});
        SetAlarmsLoaded(true);
        modTimer::SetTimerCount(1);
        TimerWindowClosed();
        QVERIFY(entries.isEmpty());
        QVERIFY(!AlarmsLoaded());
        QCOMPARE(modTimer::TimerCount(), 0);
        QCOMPARE(shown.summary, QStringLiteral("there are no timers running."));
        QVERIFY(!shown.listVisible);
    }
};

QTEST_MAIN(TestCollection)
#include "tst_collection.moc"
