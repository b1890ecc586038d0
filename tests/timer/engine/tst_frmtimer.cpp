/*
 * Drives timer windows of each kind through a fake platform, a fake clock and the shared ticker,
 * and checks what they show, how their menu and controls react, how they finish and close, and how
 * they lay out at each size. init gives each test a fresh fake platform and settings file. open
 * fills a window's state from create arguments at the clock's moment, before its first refresh and
 * show. tick moves time by advancing the clock and asking the ticker for one round at once.
 * Finishes are posted, so tests call processEvents to see them. cleanup deletes every window
 * opened, flushes deferred deletes and clears the settings path before the platform is released.
 */
#include "fakes.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/widgets/displayplatform.h"
#include "support/widgets/elidedlabel.h"
#include "support/widgets/enterkey.h"
#include "support/widgets/frmtextview.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timerlayout.h"
#include "timer/engine/timerlogic.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

// Registers the kind and the create arguments with the meta-type system, so they can be data
// columns read back with QFETCH.
Q_DECLARE_METATYPE(TimerKind)
Q_DECLARE_METATYPE(TimerLogic::CreateArgs)

namespace {

// The colours each kind is painted with in the test settings file: all different, so a window that
// took another kind's keys shows it.
const QByteArray kColourSection = "[colour]\r\n"
                                  "stopwatch_ForeColor=65535\r\n"
                                  "stopwatch_BackColor=8388608\r\n"
                                  "counter_ForeColor=16777215\r\n"
                                  "counter_BackColor=32768\r\n"
                                  "alarm_ForeColor=0\r\n"
                                  "alarm_BackColor=255\r\n";

// Stopwatch arguments: a caption and a start equal to the clock's time of day set in init, with no
// duration or stop.
TimerLogic::CreateArgs stopwatchArgs() {
    TimerLogic::CreateArgs a;
    a.caption = QStringLiteral("Tea");
    a.start = QStringLiteral("09:30:00");
    return a;
}

// Counter arguments: the default ten-minute duration gives the "Timer - 00:10:00" type caption,
// while finish tests pass "00:00:10" so ten seconds of ticks end it.
TimerLogic::CreateArgs counterArgs(const QString &duration = QStringLiteral("00:10:00")) {
    TimerLogic::CreateArgs a;
    a.caption = QStringLiteral("Tea");
    a.start = QStringLiteral("09:30:00");
    a.duration = duration;
    return a;
}

// Alarm arguments stop at 10:00:00, thirty minutes after the start, and count down, so a new alarm
// shows 00:30:00.
TimerLogic::CreateArgs alarmArgs() {
    TimerLogic::CreateArgs a;
    a.caption = QStringLiteral("Tea");
    a.start = QStringLiteral("09:30:00");
    a.stop = QStringLiteral("10:00:00");
    a.countDown = true;
    return a;
}

// Reads the Window role of a label's palette, the colour behind its text.
QColor background(const QWidget *label) {
    return label->palette().color(QPalette::Window);
}

// Reads the WindowText role of a label's palette, the colour of its text.
QColor foreground(const QWidget *label) {
    return label->palette().color(QPalette::WindowText);
}

// Every named menu item without the separators, each checked for visibility against the kind's
// hidden list.
const QStringList kMenuItems = {"mnuPCountUp",      "mnuPCountDown", "mnuPSave",        "mnuPAlwaysOnTop",
                                "mnuPProperties",   "mnuPStart",     "mnuPStop",        "mnuPReset",
                                "mnuPSnooze",       "mnuPD1",        "mnuPrestart",     "mnuTimerKill",
                                "mnuTimerMinimise", "mnuTimerHide",  "mnuDisplayLarge", "mnuDisplayNormal",
                                "mnuDisplaySmall"};

// Counts what costs the display work (painting, palette, font and title changes) for one window.
class DisplayWork : public QObject {
public:
    // Filters the whole application because child widgets receive their own events; the filter
    // then keeps only those for the watched window and its descendants.
    explicit DisplayWork(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    // Removes the filter so events after this object is gone are not routed to it.
    ~DisplayWork() override { qApp->removeEventFilter(this); }
    int total() const { return m_total; }
    int paintsOf(const QObject *o) const { return m_paints.value(o); }
    int count(QEvent::Type type) const { return m_types.value(int(type)); }
    // Object names of every widget painted since the last reset, sorted so tests can compare them
    // with a fixed list whatever the hash order.
    QStringList painted() const {
        QStringList names;
        for (auto it = m_paints.cbegin(); it != m_paints.cend(); ++it)
            names << it.key()->objectName();
        names.sort();
        return names;
    }
    // Starts a fresh count, used after work a test does not want to measure, such as a restore.
    void reset() {
        m_total = 0;
        m_paints.clear();
        m_types.clear();
    }

protected:
    // Counts each listed event type for the window or any widget inside it and tallies paints per
    // widget. It returns false, so every event still reaches its target.
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::WindowTitleChange:
        case QEvent::StyleChange:
        case QEvent::ToolTipChange:
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
        case QEvent::LayoutRequest: {
            auto *w = qobject_cast<QWidget *>(watched);
            // m_window is a QPointer, so once the window is destroyed it reads null and nothing
            // more is counted.
            if (w && m_window && (w == m_window || m_window->isAncestorOf(w))) {
                ++m_total;
                ++m_types[int(event->type())];
                if (event->type() == QEvent::Paint)
                    ++m_paints[watched];
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    // Sum of all counted events of the listed types.
    int m_total = 0;
    // Paint events per widget, keyed by the widget's address.
    QHash<const QObject *, int> m_paints;
    // Counted events per event type, keyed by the type's integer value.
    QHash<int, int> m_types;
};

} // namespace

class TestFrmTimer : public QObject {
    Q_OBJECT

private:
    // The current test's fake platform, with clock, sound, prompter and a folder for files. It is
    // made in init and released in cleanup after the windows.
    std::unique_ptr<FakePlatform> m_platform;
    // Every window opened through open. QPointer lets cleanup pass over windows a test already
    // deleted, since deleting a null pointer does nothing.
    QList<QPointer<frmTimer>> m_windows;

    FakeClock &clock() { return m_platform->clock; }

    // Creates a window of the kind and fills its state from the arguments at the fake clock's
    // moment. It then refreshes before show, so the first paint already holds the timer's values.
    // The window is recorded for cleanup.
    frmTimer *open(TimerKind kind, const TimerLogic::CreateArgs &args) {
        auto *w = new frmTimer(kind);
        m_windows.append(w);
        TimerLogic::ApplyCreate(w->state(), args, clock().moment(), QString());
        w->refresh();
        w->show();
        return w;
    }

    // Lets the ticker hand out one round, the clock `ms` later.
    void tick(qint64 ms) {
        // The clock moves first, so the round sees the new time. The round then runs at once
        // rather than waiting on a timer.
        clock().advance(ms);
        SharedTicker::instance().tickNow();
    }

    // Delivers pending deleteLater requests now, so closed windows are really destroyed and
    // QPointers to them go null.
    static void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Finds a named child or stops the whole run with qFatal, since every later check on that
    // control would be meaningless without it.
    template <typename T> static T *child(const QWidget *w, const char *name) {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // The same lookup for menu actions, found among the window's children by object name.
    static QAction *item(const frmTimer *w, const QString &name) {
        QAction *found = w->findChild<QAction *>(name);
        if (!found)
            qFatal("no menu item %s", qPrintable(name));
        return found;
    }

    // Finishes a counter through its clock and the posted finish.
    frmTimer *finishedCounter() {
        frmTimer *w = open(TimerKind::Counter, counterArgs(QStringLiteral("00:00:10")));
        tick(10'000);
        // The tick only posts the finish; processEvents delivers it, and only then is
        // state().finished set.
        QCoreApplication::processEvents();
        if (!w->state().finished)
            qFatal("the counter did not finish");
        return w;
    }

private Q_SLOTS:
    void init() {
        // A fresh fake platform for each test, so the sounds, prompts and files of one test never
        // show in the next.
        m_platform = std::make_unique<FakePlatform>();
        // Points the settings file into the platform's folder and fills it with the colour section
        // that every window reads when it opens.
        SetSettingsFile(m_platform->path(QStringLiteral("timer.ini")));
        writeAll(SettingsFile(), kColourSection);
        // Each test starts at 09:30:00, the start time the argument helpers use, so a timer opened
        // at once has run for no time.
        clock().setNow(QStringLiteral("2026-12-12T09:30:00"));
        // Resets the running-timer count, which restartButtonByKind and closedWhileAskingToRestart
        // compare against.
        modTimer::SetTimerCount(0);
    }

    void cleanup() {
        // Deletes each window still alive; windows already deleted read null through their
        // QPointer.
        for (const QPointer<frmTimer> &w : std::as_const(m_windows))
            delete w.data();
        m_windows.clear();
        // Flushes deferred deletes of windows closed during the test before the settings path and
        // platform go.
        deleteClosed();
        SetSettingsFile(QString());
        m_platform.reset();
    }

    // Where windows cannot be kept on top (Wayland alone), "Always on Top" is grey and says why.
    void alwaysOnTopGreyWhereWindowsCannotBePlaced() {
        // Forces the platform check to report that windows cannot be placed only while the first
        // window is built, then returns it to automatic detection. The first window keeps its grey
        // item after the override is cleared, and the second window shows the item enabled.
        DisplayPlatform::SetCanPlaceWindowsForTest(false);
        frmTimer *w = open(TimerKind::Counter, TimerLogic::CreateArgs());
        DisplayPlatform::SetCanPlaceWindowsForTest(std::nullopt);
        auto *onTop = w->findChild<QAction *>(QStringLiteral("mnuPAlwaysOnTop"));
        QVERIFY(onTop);
        QVERIFY(!onTop->isEnabled());
        QCOMPARE(onTop->toolTip(), DisplayPlatform::CannotPlaceWindowsReason());
        frmTimer *placed = open(TimerKind::Counter, TimerLogic::CreateArgs());
        QVERIFY(placed->findChild<QAction *>(QStringLiteral("mnuPAlwaysOnTop"))->isEnabled());
    }

    // Enter presses the focused button of a timer window, as in a dialog: a stopwatch's Start.
    void enterPressesTheFocusedButton() {
        // Turns on the Enter key handling before the window opens.
        EnterKey::pressFocusedButtons();
        TimerLogic::CreateArgs a;
        a.caption = QStringLiteral("Tea");
        frmTimer *w = open(TimerKind::Stopwatch, a);
        auto *start = w->findChild<QPushButton *>(QStringLiteral("cmdGo"));
        QVERIFY(start && start->isVisible());
        start->setFocus();
        QVERIFY(!w->state().running);
        // Return goes to the focused Start button; running turning true shows the key pressed it.
        QTest::keyClick(start, Qt::Key_Return);
        QVERIFY(w->state().running);
    }

    // ---- opening each kind ---------------------------------------------------------------------

    void opensEachKind_data() {
        // Columns: the type caption and time shown, which frame and whether the stop line show,
        // the stop caption, whether the direction items are enabled, the menu items hidden for the
        // kind, and the colours from the settings file.
        QTest::addColumn<TimerKind>("kind");
        QTest::addColumn<TimerLogic::CreateArgs>("args");
        QTest::addColumn<QString>("typeCaption");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("pushButtons");
        QTest::addColumn<bool>("stopLine");
        QTest::addColumn<QString>("stopCaption");
        QTest::addColumn<bool>("directionEnabled");
        QTest::addColumn<QStringList>("hiddenItems");
        QTest::addColumn<QColor>("fore");
        QTest::addColumn<QColor>("back");

        // The counter row counts down, so the direction checks below see Count Down checked.
        TimerLogic::CreateArgs counter = counterArgs();
        counter.countDown = true;
        // Stopwatch colours from the settings: 65535 reads as (255, 255, 0) and 8388608 as (0, 0,
        // 128), so red comes from the low byte of the stored integer.
        QTest::newRow("stopwatch") << TimerKind::Stopwatch << stopwatchArgs() << "Stopwatch"
                                   << "00:00:00" << true << false << "Will Stop at " << false
                                   << QStringList{"mnuPSnooze", "mnuPrestart"} << QColor(255, 255, 0)
                                   << QColor(0, 0, 128);
        // Counter: the type caption repeats the duration, and 16777215 and 32768 read as white and
        // (0, 128, 0).
        QTest::newRow("counter") << TimerKind::Counter << counter << "Timer - 00:10:00"
                                 << "00:10:00" << false << true << "Stop at " << true
                                 << QStringList{"mnuPStart", "mnuPStop", "mnuPReset", "mnuPSnooze", "mnuPD1"}
                                 << QColor(255, 255, 255) << QColor(0, 128, 0);
        // Alarm: the time is 10:00:00 less the 09:30:00 start, and 0 and 255 read as black and
        // (255, 0, 0). It hides Restart as well as the items the counter hides.
        QTest::newRow("alarm") << TimerKind::Alarm << alarmArgs() << "Alarm - 10:00:00"
                               << "00:30:00" << false << true << "Stop at " << true
                               << QStringList{"mnuPStart",  "mnuPStop", "mnuPReset",
                                              "mnuPSnooze", "mnuPD1",   "mnuPrestart"}
                               << QColor(0, 0, 0) << QColor(255, 0, 0);
    }

    void opensEachKind() {
        QFETCH(TimerKind, kind);
        QFETCH(TimerLogic::CreateArgs, args);
        QFETCH(QString, typeCaption);
        QFETCH(QString, time);
        QFETCH(bool, pushButtons);
        QFETCH(bool, stopLine);
        QFETCH(QString, stopCaption);
        QFETCH(bool, directionEnabled);
        QFETCH(QStringList, hiddenItems);
        QFETCH(QColor, fore);
        QFETCH(QColor, back);

        frmTimer *w = open(kind, args);
        QCOMPARE(w->objectName(), QStringLiteral("frmTimer"));
        QCOMPARE(child<QLabel>(w, "lblType")->text(), typeCaption);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->text(), time);
        QCOMPARE(child<QLineEdit>(w, "RichTextBox1")->text(), QStringLiteral("Tea"));
        // Exactly one of the button frame and the indicator frame shows, and of the three kinds
        // only the stopwatch shows its buttons.
        QCOMPARE(child<QFrame>(w, "framePushButtons")->isVisible(), pushButtons);
        QCOMPARE(child<QFrame>(w, "frameReminders")->isVisible(), !pushButtons);
        QCOMPARE(child<ElidedLabel>(w, "lblStop")->isVisible(), stopLine);
        QCOMPARE(child<QLabel>(w, "Label1(2)")->isVisible(), stopLine);
        QCOMPARE(child<QLabel>(w, "Label1(2)")->text(), stopCaption);
        // The diary, category and other extra lines stay hidden because no row asks for the diary.
        QVERIFY(!child<QLabel>(w, "lblCountExactly")->isVisible());
        QVERIFY(!child<QLabel>(w, "lblTimerType")->isVisible());
        QVERIFY(!child<QLabel>(w, "lblCat")->isVisible());
        QVERIFY(!child<QLabel>(w, "Label1(4)")->isVisible());

        // The kind's colours from section "colour", on both big labels.
        for (const char *name : {"lblTime", "lblType"}) {
            QCOMPARE(foreground(child<QWidget>(w, name)), fore);
            QCOMPARE(background(child<QWidget>(w, name)), back);
        }
        // When the window opens, the colours read from settings are both the saved and the
        // displayed ones.
        QCOMPARE(w->state().savedFore, w->state().displayFore);
        QCOMPARE(w->state().savedBack, w->state().displayBack);

        // The menu: every item in order, then what this kind shows of it.
        QStringList order;
        // Separators have no object name and are listed as "-", so the comparison checks both the
        // items and where the groups split.
        for (const QAction *a : w->popupMenu()->actions())
            order << (a->objectName().isEmpty() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(order, (QStringList{"mnuPCountUp",
                                     "mnuPCountDown",
                                     "-",
                                     "mnuPSave",
                                     "mnuPAlwaysOnTop",
                                     "mnuPProperties",
                                     "-",
                                     "mnuPStart",
                                     "mnuPStop",
                                     "mnuPReset",
                                     "mnuPSnooze",
                                     "mnuPD1",
                                     "mnuPrestart",
                                     "mnuTimerKill",
                                     "-",
                                     "mnuTimerMinimise",
                                     "mnuTimerHide",
                                     "-",
                                     "mnuDisplayLarge",
                                     "mnuDisplayNormal",
                                     "mnuDisplaySmall"}));
        // The menu is shown as a user would open it, and only then are the kind's hidden items
        // checked; clicksOpenTheMenu relies on the same rule running on opening.
        w->ShowPopupMenu(w->mapToGlobal(QPoint(10, 10)));
        QVERIFY(w->popupMenu()->isVisible());
        for (const QString &name : kMenuItems)
            QVERIFY2(item(w, name)->isVisible() == !hiddenItems.contains(name), qPrintable(name));
        // The direction items are enabled for the counter and alarm rows and disabled for the
        // stopwatch.
        QCOMPARE(item(w, "mnuPCountUp")->isEnabled(), directionEnabled);
        QCOMPARE(item(w, "mnuPCountDown")->isEnabled(), directionEnabled);
        // Exactly one of the two is checked, following the arguments' countDown.
        QCOMPARE(item(w, "mnuPCountDown")->isChecked(), args.countDown);
        QCOMPARE(item(w, "mnuPCountUp")->isChecked(), !args.countDown);
        // Hiding the menu keeps an open popup from lasting past this test.
        w->popupMenu()->hide();
    }

    void controlsAtTheirPlaces_data() {
        // Columns give each control's name, its text and its rectangle in twips relative to its
        // parent widget.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        // After the normal display: the window is 2760 x 4080 twips and the resize rule has run.
        QTest::newRow("Frame1") << "Frame1"
                                << "" << QRect(90, 0, 2520, 1335);
        QTest::newRow("lblType") << "lblType"
                                 << "Stopwatch" << QRect(120, 120, 2270, 255);
        QTest::newRow("lblTime") << "lblTime"
                                 << "00:00:00" << QRect(120, 360, 2270, 615);
        QTest::newRow("framePushButtons") << "framePushButtons"
                                          << "" << QRect(180, 1000, 2205, 285);
        // The three buttons sit inside framePushButtons, so their left and top are measured from
        // that frame.
        QTest::newRow("cmdReset") << "cmdReset"
                                  << "Restart" << QRect(30, 0, 825, 255);
        QTest::newRow("cmdGo") << "cmdGo"
                               << "Start" << QRect(840, 0, 675, 255);
        QTest::newRow("Command1") << "Command1"
                                  << "Stop" << QRect(1500, 0, 705, 255);
        // The four indicators sit inside frameReminders, which layoutRule places at the same point
        // as the button frame.
        QTest::newRow("lblSound") << "lblSound"
                                  << "Sound" << QRect(0, 0, 555, 285);
        QTest::newRow("lblPopup") << "lblPopup"
                                  << "Popup" << QRect(540, 0, 555, 285);
        QTest::newRow("lblRun") << "lblRun"
                                << "Run" << QRect(1080, 0, 405, 285);
        QTest::newRow("lblRestart") << "lblRestart"
                                    << "Restart" << QRect(1500, 0, 615, 285);
        QTest::newRow("Label1(0)") << "Label1(0)"
                                   << "Started at " << QRect(0, 1440, 1365, 255);
        QTest::newRow("lblStart") << "lblStart"
                                  << "09:30:00" << QRect(1440, 1440, 1215, 255);
        QTest::newRow("Label1(1)") << "Label1(1)"
                                   << "Time Now " << QRect(0, 1710, 1365, 255);
        QTest::newRow("cmdMenu") << "cmdMenu"
                                 << "menu" << QRect(0, 2280, 615, 255);
        QTest::newRow("chkLogDiary") << "chkLogDiary"
                                     << "Record event to Diary" << QRect(720, 2280, 1995, 195);
        QTest::newRow("Label1(3)") << "Label1(3)"
                                   << "Caption" << QRect(0, 2580, 675, 300);
        QTest::newRow("RichTextBox1") << "RichTextBox1"
                                      << "Tea" << QRect(720, 2580, 1890, 300);
        // Label1(4) starts left of the window's edge: -120 twips becomes -8 pixels.
        QTest::newRow("Label1(4)") << "Label1(4)"
                                   << "Category" << QRect(-120, 3000, 795, 255);
        QTest::newRow("lblCat") << "lblCat"
                                << "" << QRect(720, 3000, 1890, 255);
    }

    void controlsAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        // 2760 x 4080 twips at 15 twips a pixel is 184 x 272 pixels.
        QCOMPARE(w->size(), QSize(184, 272));
        auto *control = w->findChild<QWidget *>(name);
        QVERIFY(control);
        // Pixels are twips / 15, rounded.
        const auto px = [](int t) { return qRound(t / 15.0); };
        // Example: Frame1's 2520 x 1335 twips becomes 168 x 89 pixels, since 2520 / 15 = 168 and
        // 1335 / 15 = 89.
        QCOMPARE(control->geometry(),
                 QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height())));
        // Text is checked by control type; the frame rows match none of these types, so only their
        // geometry is compared.
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), text);
        else if (auto *line = qobject_cast<ElidedLabel *>(control))
            QCOMPARE(line->text(), text);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), text);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            QCOMPARE(edit->text(), text);
    }

    // The settings file written by init only colours the two big labels of each kind, so these
    // fonts and colours are the window's own.
    void fontsAndFixedColours() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        const QFont type = child<QLabel>(w, "lblType")->font();
        QVERIFY(type.bold());
        QCOMPARE(type.pointSizeF(), 8.25);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->font().pointSizeF(), 22.0);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->font().family(), QStringLiteral("Arial"));
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->toolTip(),
                 QStringLiteral("Click here for Display Options"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(child<QLineEdit>(w, "RichTextBox1")->palette().color(QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(w->popupMenu()->title(), QStringLiteral("m"));
    }

    // Each row turns on at most one finish action; the "restart off" row turns on none, so every
    // indicator should read off.
    void indicatorsShowTheFinishActions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("on");
        QTest::newRow("sound on") << "lblSound" << true;
        QTest::newRow("popup on") << "lblPopup" << true;
        QTest::newRow("run on") << "lblRun" << true;
        QTest::newRow("restart on") << "lblRestart" << true;
        QTest::newRow("restart off") << "lblRestart" << false;
    }

    void indicatorsShowTheFinishActions() {
        QFETCH(QString, name);
        QFETCH(bool, on);
        TimerLogic::CreateArgs args = counterArgs();
        args.sound = on && name == QLatin1String("lblSound");
        args.popup = on && name == QLatin1String("lblPopup");
        args.restart = on && name == QLatin1String("lblRestart");
        // The Run indicator follows the program path; /bin/true is only a path to show, and it is
        // never run here.
        args.program = on && name == QLatin1String("lblRun") ? QStringLiteral("/bin/true") : QString();
        frmTimer *w = open(TimerKind::Counter, args);
        // Each indicator reads green (192, 255, 192) when on and red (255, 192, 192) when off,
        // whichever one the row sets.
        for (const char *other : {"lblSound", "lblPopup", "lblRun", "lblRestart"}) {
            const bool shownOn = on && name == QLatin1String(other);
            QCOMPARE(background(child<QLabel>(w, other)),
                     shownOn ? QColor(192, 255, 192) : QColor(255, 192, 192));
        }
        // The program path becomes the Run indicator's tooltip and is also kept in its "tag"
        // property.
        if (on && name == QLatin1String("lblRun")) {
            QCOMPARE(child<QLabel>(w, "lblRun")->toolTip(), QStringLiteral("/bin/true"));
            QCOMPARE(child<QLabel>(w, "lblRun")->property("tag").toString(), QStringLiteral("/bin/true"));
        }
    }

    // ---- the clock -----------------------------------------------------------------------------

    void tickShowsTheNewTimeAndTitle() {
        // A counter counts up unless told otherwise, so 65 seconds read 00:01:05, while lblElapsed
        // shows the clock, 09:30:00 plus 65 seconds.
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // A counter's clock is on as soon as it opens, unlike a stopwatch, which waits for Start.
        QVERIFY(w->clockEnabled());
        tick(65'000);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->text(), QStringLiteral("00:01:05"));
        QCOMPARE(child<ElidedLabel>(w, "lblElapsed")->text(), QStringLiteral("09:31:05"));
        // After this second tick the title holds "0:01", built from the 00:01:05 that was shown
        // before the update.
        tick(1'000);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->text(), QStringLiteral("00:01:06"));
        // The title is built from the display as it stood before the update.
        QCOMPARE(w->windowTitle(), QStringLiteral("0:01 Tea"));
    }

    // What a running timer shows changes only as a second begins: the program sleeps until then,
    // and the new second shows in the round that follows.
    void runningTimerSleepsUntilTheNextSecond() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // After 403 ms the ticker reports 600 ms to its next round. Ticking exactly that long
        // reaches a round where the shown time differs, and the wait after it is a full 1000 ms.
        tick(403);
        // A running window asks for one round each second.
        QCOMPARE(w->clockInterval(), 1000);
        QCOMPARE(SharedTicker::instance().msUntilNextRound(), 600);
        const QString shown = child<ElidedLabel>(w, "lblTime")->text();
        tick(600);
        QVERIFY(child<ElidedLabel>(w, "lblTime")->text() != shown);
        QCOMPARE(SharedTicker::instance().msUntilNextRound(), 1000);
    }

    void countDirectionFromTheMenu() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // Switching the counter to count down: a minute later it shows 00:09:00, ten minutes less
        // one.
        item(w, "mnuPCountDown")->trigger();
        QVERIFY(item(w, "mnuPCountDown")->isChecked());
        QVERIFY(!item(w, "mnuPCountUp")->isChecked());
        tick(60'000);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->text(), QStringLiteral("00:09:00"));
        // Choosing the checked item again keeps it checked.
        item(w, "mnuPCountDown")->trigger();
        QVERIFY(item(w, "mnuPCountDown")->isChecked());
        // Back to counting up: 61 seconds have run in all, so it shows 00:01:01. The direction
        // changes what is shown, not the time counted.
        item(w, "mnuPCountUp")->trigger();
        tick(1'000);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->text(), QStringLiteral("00:01:01"));
        QVERIFY(!item(w, "mnuPCountDown")->isChecked());
    }

    void stopwatchButtons() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        auto *label1 = child<QLabel>(w, "Label1(1)");
        auto *time = child<ElidedLabel>(w, "lblTime");
        // The number of sounds the fake platform has played so far.
        const auto plays = [this] { return m_platform->sound.plays.size(); };
        // Start and Stop each play soft.wav from the platform folder once, not repeated.
        const QString soft = QDir(m_platform->folder()).filePath(QStringLiteral("soft.wav"));

        // A stopwatch does not run before Start, so three seconds leave it at 00:00:00.
        tick(3'000);
        QCOMPARE(time->text(), QStringLiteral("00:00:00")); // not started yet

        // Start turns the clock on. The five seconds that follow read 00:00:05, so the three
        // before Start count for nothing.
        QTest::mouseClick(child<QPushButton>(w, "cmdGo"), Qt::LeftButton);
        QVERIFY(w->clockEnabled());
        QCOMPARE(label1->text(), QStringLiteral("ReStarted :"));
        QCOMPARE(plays(), 1);
        QCOMPARE(m_platform->sound.plays.last().file, soft);
        QVERIFY(!m_platform->sound.plays.last().repeated);
        QCOMPARE(background(time), QColor(0, 0, 128)); // the stopwatch colours of the settings

        tick(5'000);
        QCOMPARE(time->text(), QStringLiteral("00:00:05"));

        // Stop pauses: the time and type labels turn red on (0x80, 0x40, 0x40), and thirty seconds
        // later the time has not moved.
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        QVERIFY(!w->clockEnabled());
        QCOMPARE(label1->text(), QStringLiteral("Last Paused at "));
        QCOMPARE(plays(), 2);
        QCOMPARE(m_platform->sound.plays.last().file, soft);
        QCOMPARE(foreground(time), QColor(255, 0, 0));
        QCOMPARE(background(time), QColor(0x80, 0x40, 0x40));
        QCOMPARE(background(child<QLabel>(w, "lblType")), QColor(0x80, 0x40, 0x40));

        tick(30'000);
        QCOMPARE(time->text(), QStringLiteral("00:00:05"));

        // Start again resumes from the paused five seconds, so two more read 00:00:07.
        QTest::mouseClick(child<QPushButton>(w, "cmdGo"), Qt::LeftButton);
        tick(2'000);
        QCOMPARE(time->text(), QStringLiteral("00:00:07"));

        // Restart zeroes the time, restores the "Time Now " caption and keeps running: three
        // seconds later it reads 00:00:03.
        QTest::mouseClick(child<QPushButton>(w, "cmdReset"), Qt::LeftButton);
        QCOMPARE(time->text(), QStringLiteral("00:00:00"));
        QCOMPARE(label1->text(), QStringLiteral("Time Now "));
        QCOMPARE(plays(), 3); // Restart plays nothing
        tick(3'000);
        QCOMPARE(time->text(), QStringLiteral("00:00:03"));
    }

    // With no clock on, the shared ticker sleeps; a timer that starts must not wait for it.
    void startingTheClockWakesTheTicker() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        SharedTicker &ticker = SharedTicker::instance();
        // Automatic mode is saved and restored, so the other tests keep driving the ticker by hand
        // through tick.
        const bool wasAutomatic = ticker.automatic();
        ticker.setAutomatic(true);
        QCOMPARE(ticker.scheduledWait(), -1); // nothing runs
        QTest::mouseClick(child<QPushButton>(w, "cmdGo"), Qt::LeftButton);
        const int wait = ticker.scheduledWait(); // the next tenth of a second
        ticker.setAutomatic(wasAutomatic);
        // The wait must fall within a tenth of a second; if the ticker stayed asleep, it would
        // still read -1.
        QVERIFY2(wait >= 0 && wait <= 100, qPrintable(QString::number(wait)));
    }

    void quietTickTouchesNothing() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // The window must be exposed so that painting happens at all, or a count of zero would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        tick(100); // the first update settles the title
        QCoreApplication::processEvents();

        // Counting starts only after the title has settled, so the quiet tick is measured alone.
        DisplayWork work(w);
        // controlWrites is compared before and after: the quiet tick must not raise it, and the
        // next second must.
        const int writes = w->controlWrites();
        tick(100); // the same second: nothing shown changes
        QCoreApplication::processEvents();
        QCOMPARE(w->controlWrites(), writes);
        QCOMPARE(work.total(), 0);

        // A tick that changes the display is seen by both: the two changing lines are painted in
        // the same pass, and nothing else is painted, restyled or laid out again.
        tick(1'000);
        // The changed second has to be delivered and painted before the counts are read.
        QCoreApplication::processEvents();
        QVERIFY(w->controlWrites() > writes);
        QCOMPARE(work.painted(), (QStringList{"lblElapsed", "lblTime"}));
        // The title shows minutes: it may change with the second, everything else may not.
        QCOMPARE(work.total() - work.count(QEvent::WindowTitleChange),
                 work.paintsOf(child<ElidedLabel>(w, "lblTime")) +
                     work.paintsOf(child<ElidedLabel>(w, "lblElapsed")));
    }

    void minimisedWindowPaintsNothingAndCatchesUp() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The first update is done before minimising, as in quietTickTouchesNothing.
        tick(100);
        QCoreApplication::processEvents();
        w->showMinimized();
        QCoreApplication::processEvents();

        DisplayWork work(w);
        // Five seconds pass while minimised; no widget paints, yet the label text keeps up with
        // the clock.
        tick(5'000);
        QCoreApplication::processEvents();
        QCOMPARE(work.painted(), QStringList());
        // The clock ran on meanwhile.
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->text(), QStringLiteral("00:00:05"));

        // Restoring repaints the time label, which already holds the current value.
        w->showNormal();
        QCoreApplication::processEvents();
        QVERIFY(work.paintsOf(child<ElidedLabel>(w, "lblTime")) > 0);
        // One tick after the restore, then a reset, so the check below sees only an ordinary
        // second's work: the same two lines as a window that was never minimised.
        tick(1'000);
        work.reset();
        tick(1'000);
        QCoreApplication::processEvents();
        QCOMPARE(work.painted(), (QStringList{"lblElapsed", "lblTime"}));
    }

    // ---- the finish ----------------------------------------------------------------------------

    void finishIsPostedFromTheTick() {
        frmTimer *w = open(TimerKind::Counter, counterArgs(QStringLiteral("00:00:10")));
        // Nine seconds in, the ten-second counter still runs.
        tick(9'000);
        QVERIFY(w->clockEnabled());
        tick(1'000);
        // The tick stopped the clock but left the finish to the event loop.
        QVERIFY(!w->clockEnabled());
        QVERIFY(!w->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
        // Start is still enabled here, because the finish that greys it has not been handled yet.
        QVERIFY(item(w, "mnuPStart")->isEnabled());

        // Delivering the posted finish marks the title, sets finished, and greys the diary box and
        // most menu items.
        QCoreApplication::processEvents();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
        QVERIFY(w->state().finished);
        QVERIFY(!child<QCheckBox>(w, "chkLogDiary")->isEnabled());
        for (const char *name : {"mnuPStart", "mnuPStop", "mnuPCountUp", "mnuPCountDown", "mnuPProperties",
                                 "mnuTimerHide", "mnuTimerMinimise", "mnuPAlwaysOnTop", "mnuDisplayLarge",
                                 "mnuDisplayNormal", "mnuDisplaySmall"})
            QVERIFY2(!item(w, name)->isEnabled(), name);
        // Reset, restart and kill remain the ways out of a finished timer.
        for (const char *name : {"mnuPReset", "mnuPrestart", "mnuTimerKill", "mnuPSave"})
            QVERIFY2(item(w, name)->isEnabled(), name);

        // A caption typed after the finish keeps the mark.
        child<QLineEdit>(w, "RichTextBox1")->setText(QStringLiteral("Soup"));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("Soup")));
    }

    void finishPostedToAWindowThatIsGone() {
        frmTimer *gone = open(TimerKind::Counter, counterArgs(QStringLiteral("00:00:10")));
        frmTimer *other = open(TimerKind::Counter, counterArgs(QStringLiteral("00:00:10")));
        // Both counters reach ten seconds in the same round, so both post a finish.
        tick(10'000);
        // One window is deleted while its finish is still queued.
        delete gone;
        // The finish posted for the deleted window is dropped with it; the other one's still runs.
        QCoreApplication::processEvents();
        QVERIFY(other->state().finished);
        QVERIFY(other->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
    }

    void restartButtonByKind_data() {
        QTest::addColumn<TimerKind>("kind");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<bool>("reset");
        // Answers travel through the table as ints and are cast back to Prompter::Answer in the
        // test.
        const int yes = int(Prompter::Answer::Yes);
        const int no = int(Prompter::Answer::No);
        // A running counter resets at once, with no box.
        QTest::newRow("running counter resets without asking") << TimerKind::Counter << false << yes << ""
                                                               << "" << true;
        // A finished counter asks with Yes and No, and only Yes resets it.
        QTest::newRow("finished counter, Yes") << TimerKind::Counter << true << yes << "Timer has finished"
                                               << "Restarting this finished counter?" << true;
        QTest::newRow("finished counter, No") << TimerKind::Counter << true << no << "Timer has finished"
                                              << "Restarting this finished counter?" << false;
        // An alarm cannot be reset: it shows an OK box under the application title and keeps its
        // state.
        QTest::newRow("alarm") << TimerKind::Alarm << false << yes << AppInfo::title()
                               << "Cannot reset an alarm" << false;
    }

    void restartButtonByKind() {
        QFETCH(TimerKind, kind);
        QFETCH(bool, finish);
        QFETCH(int, answer);
        QFETCH(QString, boxTitle);
        QFETCH(QString, boxText);
        QFETCH(bool, reset);

        frmTimer *w = kind == TimerKind::Alarm ? open(kind, alarmArgs()) : open(kind, counterArgs());
        // ActivateAlarms runs the finish directly, so no ticks are needed to get a finished timer.
        if (finish)
            w->ActivateAlarms();
        // Two minutes pass without a round, so a reset takes 09:32:00 as its new start and adds
        // the ten-minute duration for 09:42:00.
        clock().advance(120'000);
        // A copy of the state, compared afterwards in the cases that must leave the timer
        // untouched.
        const TimerState before = w->state();
        m_platform->prompter.answer(Prompter::Answer(answer));
        // Opening the window counted it already.
        const int countBefore = modTimer::TimerCount();

        item(w, "mnuPReset")->trigger();

        if (boxText.isEmpty()) {
            QVERIFY(m_platform->prompter.asked.isEmpty());
        } else {
            QCOMPARE(m_platform->prompter.asked.size(), 1);
            QCOMPARE(m_platform->prompter.asked[0].title, boxTitle);
            QCOMPARE(m_platform->prompter.asked[0].text, boxText);
            // Only the finished counter's box offers Yes and No; the alarm's box offers OK.
            QCOMPARE(m_platform->prompter.asked[0].buttons,
                     finish ? Prompter::Buttons::YesNo : Prompter::Buttons::Ok);
        }
        if (reset) {
            QCOMPARE(w->state().start, QStringLiteral("09:32:00"));
            QCOMPARE(w->state().stop, QStringLiteral("09:42:00"));
            QVERIFY(w->clockEnabled());
            QVERIFY(!w->windowTitle().startsWith(QStringLiteral("(FINISHED) ")));
            // A reset counts as one more timer started.
            QCOMPARE(modTimer::TimerCount(), countBefore + 1);
            // After a reset the time label turns (0x00, 0x80, 0x80), a colour the settings file
            // gives to no kind.
            QCOMPARE(background(child<ElidedLabel>(w, "lblTime")), QColor(0x00, 0x80, 0x80));
        } else {
            QCOMPARE(w->state().start, before.start);
            QCOMPARE(w->state().stop, before.stop);
            QCOMPARE(w->state().finished, before.finished);
            QCOMPARE(w->windowTitle(), before.title);
        }
    }

    void closedWhileAskingToRestart_data() {
        QTest::addColumn<bool>("deleteAtOnce");
        QTest::newRow("closed") << false;
        QTest::newRow("closed and deleted") << true;
    }

    void closedWhileAskingToRestart() {
        QFETCH(bool, deleteAtOnce);
        // The counter has already finished, so Restart asks before doing anything.
        frmTimer *w = finishedCounter();
        QPointer<frmTimer> window(w);
        const QString stopBefore = w->state().stop;
        m_platform->prompter.answer(Prompter::Answer::Yes);
        // The fake prompter calls this while the box is up, like a user who closes the window
        // before answering; the Yes then arrives for a closed window.
        m_platform->prompter.onAsk = [&](const Prompter::Box &) {
            window->close();
            if (deleteAtOnce)
                deleteClosed();
            // The clock goes on while the box is open; a closed window takes no tick.
            tick(1'000);
        };

        item(w, "mnuPrestart")->trigger();

        QCOMPARE(m_platform->prompter.asked.size(), 1);
        // The count stays at the value init set, so the Yes did not restart the timer.
        QCOMPARE(modTimer::TimerCount(), 0);
        // Without the delete the window still exists: it is closing, its clock is off, and its
        // stop time and finished state are untouched by both the Yes and the tick inside the box.
        if (!deleteAtOnce) {
            QVERIFY(window);
            QVERIFY(window->isClosing());
            QVERIFY(!window->clockEnabled());
            QCOMPARE(window->state().stop, stopBefore);
            QVERIFY(window->state().finished);
            deleteClosed();
        }
        // In both rows the window is gone once the deferred deletes have run.
        QVERIFY(!window);
    }

    void menuOpenWhileFinishingAndClosing() {
        frmTimer *w = open(TimerKind::Counter, counterArgs(QStringLiteral("00:00:10")));
        // A QPointer on the menu shows that it is destroyed together with the window.
        QPointer<QMenu> menu(w->popupMenu());
        QPointer<frmTimer> window(w);
        w->ShowPopupMenu(w->mapToGlobal(QPoint(10, 10)));
        QVERIFY(menu->isVisible());

        // The menu does not hold the event loop: the finish arrives while it is open.
        tick(10'000);
        QCoreApplication::processEvents();
        QVERIFY(w->state().finished);
        QVERIFY(menu->isVisible());
        // The finish greys menu items even while the menu is open.
        QVERIFY(!item(w, "mnuDisplaySmall")->isEnabled());

        // Closing the window hides its open menu at once.
        w->close();
        QVERIFY(!menu->isVisible());
        deleteClosed();
        QVERIFY(!window);
        QVERIFY(!menu);
    }

    // ---- events of the controls ----------------------------------------------------------------

    void clicksOpenTheMenu_data() {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"Frame1", "lblTime", "lblType", "Label1(0)", "Label1(1)", "Label1(3)", "Label1(4)", "cmdMenu"})
            QTest::newRow(name) << name;
        // An empty name stands for the bare window background, where the test presses a corner
        // instead of clicking a control.
        QTest::newRow("background") << "";
    }

    void clicksOpenTheMenu() {
        QFETCH(QString, name);
        TimerLogic::CreateArgs args = stopwatchArgs();
        args.diary = true; // shows the category line
        frmTimer *w = open(TimerKind::Stopwatch, args);
        QVERIFY(!w->popupMenu()->isVisible());
        if (name.isEmpty()) {
            // Two pixels in from the bottom-right corner; childAt returning null proves the press
            // lands on the window itself.
            const QPoint corner(w->width() - 2, w->height() - 2);
            QVERIFY(!w->childAt(corner));
            // The background takes a right press, while the named controls take a left click.
            QTest::mousePress(w, Qt::RightButton, {}, corner);
        } else {
            auto *control = w->findChild<QWidget *>(name);
            QVERIFY(control && control->isVisible());
            QTest::mouseClick(control, Qt::LeftButton);
        }
        QVERIFY(w->popupMenu()->isVisible());
        QVERIFY(item(w, "mnuPStart")->isVisible()); // the rule of the kind ran
        w->popupMenu()->hide();
    }

    void pressOnAValueOpensNoMenu() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        // lblStart shows a value and cmdGo is a button; neither a left click on the first nor a
        // right click on the second opens the menu.
        QTest::mouseClick(child<ElidedLabel>(w, "lblStart"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "cmdGo"), Qt::RightButton);
        QVERIFY(!w->popupMenu()->isVisible());
    }

    void framesSwap() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        // The stopwatch opens with its buttons showing and its indicators hidden.
        auto *buttons = child<QFrame>(w, "framePushButtons");
        auto *reminders = child<QFrame>(w, "frameReminders");
        QVERIFY(buttons->isVisible() && !reminders->isVisible());

        // A right press on Stop shows the indicators instead.
        QTest::mousePress(child<QPushButton>(w, "Command1"), Qt::RightButton);
        QTest::mouseRelease(child<QPushButton>(w, "Command1"), Qt::RightButton);
        QVERIFY(!buttons->isVisible() && reminders->isVisible());
        QVERIFY(w->clockEnabled() == false); // and presses nothing

        // A click on the restart indicator swaps back.
        QTest::mouseClick(child<QLabel>(w, "lblRestart"), Qt::LeftButton);
        QVERIFY(buttons->isVisible() && !reminders->isVisible());
    }

    void diaryBoxShowsTheCategoryLine() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        auto *box = child<QCheckBox>(w, "chkLogDiary");
        // Clicks five pixels in from the left, at mid-height, to toggle the box; the category line
        // follows the box both ways.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(w->state().logDiary);
        QVERIFY(child<QLabel>(w, "lblCat")->isVisible());
        QVERIFY(child<QLabel>(w, "Label1(4)")->isVisible());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(!w->state().logDiary);
        QVERIFY(!child<QLabel>(w, "lblCat")->isVisible());
        QVERIFY(!child<QLabel>(w, "Label1(4)")->isVisible());
    }

    void typedCaptionMakesTheTitle() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // Two ticks, so the title has been built once with the minutes, as in
        // tickShowsTheNewTimeAndTitle.
        tick(65'000);
        tick(1'000);
        auto *box = child<QLineEdit>(w, "RichTextBox1");
        // Selecting all first makes the typing replace "Tea" instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Soup"));
        QCOMPARE(w->state().caption, QStringLiteral("Soup"));
        // The title is rebuilt from the typed caption at once: "0:01" followed directly by the
        // caption, with no space in this case.
        QCOMPARE(w->windowTitle(), QStringLiteral("0:01Soup"));
    }

    void alwaysOnTopToggles() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        item(w, "mnuPAlwaysOnTop")->trigger();
        QVERIFY(item(w, "mnuPAlwaysOnTop")->isChecked());
        // Changing window flags hides a Qt widget, so the test also checks that the window is
        // shown again.
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w->isVisible());
        item(w, "mnuPAlwaysOnTop")->trigger();
        QVERIFY(!item(w, "mnuPAlwaysOnTop")->isChecked());
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void propertiesShowTheTimer() {
        TimerLogic::CreateArgs args = counterArgs();
        // Popup is turned on so the properties text lists the popup finish action.
        args.popup = true;
        frmTimer *w = open(TimerKind::Counter, args);
        item(w, "mnuPProperties")->trigger();
        // The properties view is a child of the timer window and is found by its type.
        auto *view = w->findChild<frmTextView *>();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(view->windowTitle().startsWith(QStringLiteral("Properties for Timer : Tea [ at ")));
        QVERIFY(view->text().contains(QStringLiteral("Name    : Tea")));
        QVERIFY(view->text().contains(QStringLiteral("  * Popup a Window ")));
        QVERIFY(view->findChild<QPlainTextEdit *>()->isReadOnly());
    }

    void minimiseAndHide() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        item(w, "mnuTimerMinimise")->trigger();
        QVERIFY(w->windowState().testFlag(Qt::WindowMinimized));
        w->showNormal();
        item(w, "mnuTimerHide")->trigger();
        // Hide both hides the window and records it in the state; showing the window again clears
        // the flag.
        QVERIFY(!w->isVisible());
        QVERIFY(w->state().hidden);
        w->show();
        QVERIFY(!w->state().hidden);
    }

    void saveToFavourites() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // Save asks for one input and writes Tea.tmr, matching the caption, into MyTimers under
        // the platform folder.
        item(w, "mnuPSave")->trigger();
        QCOMPARE(m_platform->prompter.inputPrompts.size(), 1);
        const QStringList saved = QDir(m_platform->path(QStringLiteral("MyTimers")))
                                      .entryList({QStringLiteral("Tea.tmr")}, QDir::Files);
        QCOMPARE(saved.size(), 1);
    }

    // ---- closing -------------------------------------------------------------------------------

    void closingStopsStoresAndGoes() {
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        // The window is moved so the stored Left can be compared with x() * 15.
        w->move(30, 45);
        QPointer<frmTimer> window(w);
        // close succeeds but only schedules deletion, so the window stays alive until deferred
        // deletes run.
        QVERIFY(w->close());
        QVERIFY(window);
        // On close the tag becomes "FINISHED TIMER", and both the clock and the running flag go
        // off.
        QCOMPARE(w->state().tag, QStringLiteral("FINISHED TIMER"));
        QVERIFY(!w->clockEnabled());
        QVERIFY(!w->state().running);
        // Size and place go to the shared frmTimer section in twips; 2760 x 4080 is the normal
        // display's 184 x 272 pixels.
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("frmTimer"), QStringLiteral("Width")),
                 QStringLiteral("2760"));
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("frmTimer"), QStringLiteral("Height")),
                 QStringLiteral("4080"));
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("frmTimer"), QStringLiteral("Left")),
                 QString::number(w->x() * 15));
        const QString shown = w->state().time;
        tick(5'000); // no longer on the ticker
        QCOMPARE(w->state().time, shown);
        deleteClosed();
        QVERIFY(!window);
        // A round after the delete runs with the window gone from the ticker.
        tick(5'000);
    }

    void killClosesTheWindow() {
        frmTimer *w = open(TimerKind::Alarm, alarmArgs());
        QPointer<frmTimer> window(w);
        // Kill closes the window, and the killing flag is off again once the trigger returns.
        item(w, "mnuTimerKill")->trigger();
        QVERIFY(window && window->isClosing());
        QVERIFY(!modTimer::KillingTimers());
        deleteClosed();
        QVERIFY(!window);
    }

    void placeRestoredFromTheSharedSection() {
        // A stored Left of 1500 and Top of 3000 twips put the window at (100, 200) pixels; the
        // stored 9000 x 9000 size is not used.
        writeAll(SettingsFile(), kColourSection + "[frmTimer]\r\nLeft=1500\r\nTop=3000\r\nWidth=9000\r\n"
                                                  "Height=9000\r\n");
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        QCOMPARE(w->pos(), QPoint(100, 200));
        QCOMPARE(w->size(), QSize(184, 272)); // the normal display's size wins
    }

    // ---- sizes ---------------------------------------------------------------------------------

    void layoutRule_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("font");
        QTest::addColumn<QRect>("time");
        QTest::addColumn<QRect>("frame1");
        QTest::addColumn<QPoint>("frames");
        QTest::addColumn<bool>("framesVisible");
        QTest::addColumn<QRect>("caption");
        QTest::addColumn<QPoint>("diary");
        // Screen 1024 x 768 pixels: a third is 5120 twips, two thirds 10240.
        QTest::newRow("normal") << 2760 << 4080 << 22.0 << QRect(120, 360, 2270, 615)
                                << QRect(90, 0, 2520, 1335) << QPoint(180, 1000) << true
                                << QRect(720, 2580, 1890, 300) << QPoint(720, 2280);
        // Small: the time line is the width less 490, so 2410 - 490 = 1920; Frame1 is the width
        // less 240 and the caption the width less 870.
        QTest::newRow("small") << 2410 << 1250 << 14.0 << QRect(120, 300, 1920, 385)
                               << QRect(90, 0, 2170, 1335) << QPoint(180, 600) << false
                               << QRect(720, 2580, 1540, 300) << QPoint(720, 2280);
        QTest::newRow("just below 2450")
            << 2449 << 4080 << 14.0 << QRect(120, 300, 1959, 385) << QRect(90, 0, 2209, 1335)
            << QPoint(180, 600) << false << QRect(720, 2580, 1579, 300) << QPoint(720, 2280);
        QTest::newRow("2450: normal font, frames still hidden")
            << 2450 << 4080 << 22.0 << QRect(120, 360, 1960, 615) << QRect(90, 0, 2210, 1335)
            << QPoint(180, 1000) << false << QRect(720, 2580, 1580, 300) << QPoint(720, 2280);
        QTest::newRow("just below 2550")
            << 2549 << 4080 << 22.0 << QRect(120, 360, 2059, 615) << QRect(90, 0, 2309, 1335)
            << QPoint(180, 1000) << false << QRect(720, 2580, 1679, 300) << QPoint(720, 2280);
        QTest::newRow("2550: frames shown")
            << 2550 << 4080 << 22.0 << QRect(120, 360, 2060, 615) << QRect(90, 0, 2310, 1335)
            << QPoint(180, 1000) << true << QRect(720, 2580, 1680, 300) << QPoint(720, 2280);
        QTest::newRow("just below a third")
            << 5119 << 4080 << 22.0 << QRect(120, 360, 4629, 615) << QRect(90, 0, 4879, 1335)
            << QPoint(180, 1000) << true << QRect(720, 2580, 4249, 300) << QPoint(720, 2280);
        // From a third of the screen the time line grows to 2880 twips high and Frame1 to 3230,
        // with the frames moved up to 900.
        QTest::newRow("a third") << 5120 << 4080 << 44.0 << QRect(120, 360, 4630, 2880)
                                 << QRect(90, 0, 4880, 3230) << QPoint(180, 900) << true
                                 << QRect(720, 2580, 4250, 300) << QPoint(720, 2280);
        // Height 6000: the frames and diary line sit at height - 1200 = 4800 and the caption at
        // height - 810 = 5190. The frames move right to 720 and the diary box to 2920.
        QTest::newRow("tall, just below two thirds")
            << 10239 << 6000 << 44.0 << QRect(120, 360, 9749, 4800) << QRect(90, 0, 9999, 5150)
            << QPoint(720, 4800) << true << QRect(720, 5190, 9369, 300) << QPoint(2920, 4800);
        // At two thirds and beyond, the time line and Frame1 are 11320 twips high whatever the
        // window height.
        QTest::newRow("tall, two thirds")
            << 10240 << 6000 << 99.0 << QRect(120, 360, 9750, 11320) << QRect(90, 0, 10000, 11320)
            << QPoint(720, 4800) << true << QRect(720, 5190, 9370, 300) << QPoint(2920, 4800);
        QTest::newRow("full screen") << 15360 << 11520 << 99.0 << QRect(120, 360, 14870, 11320)
                                     << QRect(90, 0, 15120, 11320) << QPoint(720, 10320) << true
                                     << QRect(720, 10710, 14490, 300) << QPoint(2920, 10320);
        // Heights up to 4280 keep the designed lines; one twip more moves them, giving 4281 - 1200
        // = 3081 and 4281 - 810 = 3471.
        QTest::newRow("height 4280 keeps the lines")
            << 2760 << 4280 << 22.0 << QRect(120, 360, 2270, 615) << QRect(90, 0, 2520, 1335)
            << QPoint(180, 1000) << true << QRect(720, 2580, 1890, 300) << QPoint(720, 2280);
        QTest::newRow("height 4281 moves them down")
            << 2760 << 4281 << 22.0 << QRect(120, 360, 2270, 615) << QRect(90, 0, 2520, 1335)
            << QPoint(720, 3081) << true << QRect(720, 3471, 1890, 300) << QPoint(2920, 3081);
    }

    void layoutRule() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, font);
        QFETCH(QRect, time);
        QFETCH(QRect, frame1);
        QFETCH(QPoint, frames);
        QFETCH(bool, framesVisible);
        QFETCH(QRect, caption);
        QFETCH(QPoint, diary);

        // A window as the normal display leaves it, just before its resize.
        TimerLayout::Layout l = TimerLayout::Designed();
        // DisplayNormal sets the designed layout to the normal display's 2760 x 4080 twips before
        // the rule runs.
        QCOMPARE(TimerLayout::DisplayNormal(l), QSize(2760, 4080));
        // The screen passed in is fixed at 1024 x 768 pixels in twips, so the thirds do not depend
        // on the test machine.
        TimerLayout::Apply(l, width, height, QSize(15360, 11520));

        QCOMPARE(l.timeFontSize, font);
        QCOMPARE(l.lblTime, time);
        // In every row the type line matches the time line's width.
        QCOMPARE(l.lblType.width(), time.width());
        QCOMPARE(l.frame1, frame1);
        QCOMPARE(l.framePushButtons.topLeft(), frames);
        QCOMPARE(l.frameReminders.topLeft(), frames);
        QCOMPARE(l.framesVisible, framesVisible);
        QCOMPARE(l.caption, caption);
        QCOMPARE(l.captionLabel.top(), caption.top());
        // The category line sits 420 twips below the caption and has the same width.
        QCOMPARE(l.category.top(), caption.top() + 420);
        QCOMPARE(l.category.width(), caption.width());
        QCOMPARE(l.chkLogDiary.topLeft(), diary);
        QCOMPARE(l.cmdMenu.top(), diary.y());
    }

    void displaySizes_data() {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<double>("font");
        QTest::addColumn<bool>("framesShown");
        QTest::newRow("small") << "mnuDisplaySmall" << 14.0 << false;
        QTest::newRow("normal") << "mnuDisplayNormal" << 22.0 << true;
        QTest::newRow("full screen") << "mnuDisplayLarge" << 99.0 << true;
    }

    void displaySizes() {
        QFETCH(QString, menuItem);
        QFETCH(double, font);
        QFETCH(bool, framesShown);
        frmTimer *w = open(TimerKind::Counter, counterArgs());
        item(w, "mnuDisplaySmall")->trigger(); // from another size, so every item changes something
        item(w, menuItem)->trigger();

        const QRect screen = w->screen()->geometry();
        // 161 x 83 pixels is the small display's 2410 x 1250 twips divided by 15 and rounded.
        QSize expected(161, 83);
        if (menuItem == QLatin1String("mnuDisplayNormal"))
            expected = QSize(184, 272);
        else if (menuItem == QLatin1String("mnuDisplayLarge"))
            expected = screen.size();
        QCOMPARE(w->size(), expected);
        // The large display fills the screen from its top-left corner.
        if (menuItem == QLatin1String("mnuDisplayLarge"))
            QCOMPARE(w->pos(), screen.topLeft());
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->font().pointSizeF(), font);
        QCOMPARE(child<QLabel>(w, "lblType")->width(), child<ElidedLabel>(w, "lblTime")->width());

        // When the frames come back together, the counter's own indicators lie on top.
        QCOMPARE(w->state().remindersVisible, framesShown);
        QCOMPARE(w->state().pushButtonsVisible, framesShown);
        QCOMPARE(child<QFrame>(w, "frameReminders")->isVisible(), framesShown);
        // The counter's push-button frame stays hidden even when its visible flag is set.
        QVERIFY(!child<QFrame>(w, "framePushButtons")->isVisible());
    }

    void userResizeFollowsTheRule() {
        frmTimer *w = open(TimerKind::Stopwatch, stopwatchArgs());
        w->resize(400, 300); // 6000 x 4500 twips on an 800-pixel screen: the middle third
        QCoreApplication::processEvents();
        // A third of the screen's width in twips; this check keeps the 44-point expectation from
        // depending on a screen where 6000 twips would fall outside the middle third.
        const double third = w->screen()->geometry().width() * 15 / 3.0;
        QVERIFY(6000 >= third && 6000 < 2 * third);
        QCOMPARE(child<ElidedLabel>(w, "lblTime")->font().pointSizeF(), 44.0);
        // The caption line sits at height - 810 twips, so (4500 - 810) / 15 = 246 pixels.
        QCOMPARE(child<QLineEdit>(w, "RichTextBox1")->geometry().top(), (4500 - 810) / 15);
        // Both frames come back; the stopwatch's buttons, last shown alone, lie on top.
        QVERIFY(w->state().pushButtonsVisible && w->state().remindersVisible);
        QVERIFY(child<QFrame>(w, "framePushButtons")->isVisible());
        QVERIFY(!child<QFrame>(w, "frameReminders")->isVisible());
    }
};

// Builds a main that creates the application object and runs each private slot as a test, with
// init before and cleanup after each one.
QTEST_MAIN(TestFrmTimer)
#include "tst_frmtimer.moc"
