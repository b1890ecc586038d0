/*
 * Tests the program's window handling: arranging timer windows, the Window menu's list of timers,
 * the Timer Status window's report and buttons, and the tray icon with its menu. Each test
 * function gets a new TimerPlatform in init. Its tray and prompter members stand in for the
 * desktop, so tests can click the icon, answer questions and read the tip. Timers are made through
 * the counter helper. Many tests call SetCollectionHooks so that changes in the collection reach
 * the menu or status window under test. Expected lists are mostly newest first.
 */
#include "layoutcheck.h"
#include "timerfixture.h"

#include "timer/engine/createtimer.h"
#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/traymenu.h"
#include "timer/engine/windowmenu.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace TimerCollection;

// Lets addColumn and QFETCH carry these enums as test data, and lets QCOMPARE compare them.
Q_DECLARE_METATYPE(Arrangement)
Q_DECLARE_METATYPE(Tray::Activation)

class TestStatusWindow : public QObject {
    Q_OBJECT

private:
    // Owned by the test object: made in init, deleted and cleared in cleanup, so no test sees
    // another's tray state or prompt answers.
    TimerPlatform *m_platform = nullptr;

    // Makes a counter timer window with the given caption, start 10:00:00 and duration 01:00:00.
    // Status lines later show it as "Count for 01:00:00". The window pointer comes straight from
    // CreateTimerWindow, so tests that outlive it hold it in a QPointer.
    frmTimer *counter(const QString &caption) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = caption;
        a.start = QStringLiteral("10:00:00");
        a.duration = QStringLiteral("01:00:00");
        return CreateTimerWindow(a);
    }
    // Keeps only visible actions, so items the menu keeps but hides are not counted; the shrinking
    // check in windowMenuEntries relies on this.
    static QStringList visibleTexts(const QList<QAction *> &actions) {
        QStringList texts;
        for (QAction *a : actions)
            if (a->isVisible())
                texts.append(a->text());
        return texts;
    }
    // Reads the rows top to bottom, in the same shape as StatusListLines, so the two can be
    // compared directly.
    static QStringList listLines(const QListWidget *list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines.append(list->item(i)->text());
        return lines;
    }

private Q_SLOTS:
    // Runs before every test function and every data row.
    void init() { m_platform = new TimerPlatform; }
    // The tray icon is removed and the current status window is deleted before the platform goes,
    // so the next test's Open makes a new status window.
    void cleanup() {
        RemoveTrayIcon();
        delete frmTimerStatus::Current();
        delete m_platform;
        m_platform = nullptr;
    }

    // Pure geometry for ArrangedPlaces: window sizes and expected top-left points, in units of 15
    // to a pixel (3435 / 15 is compared as a pixel size further down).
    void arrangement_data() {
        QTest::addColumn<Arrangement>("how");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<QPoint>>("places");

        // 1024 by 768 pixels, which is 15360 by 11520 units.
        const QSize screen(1024 * 15, 768 * 15);
        // Two windows stack at y 0 and 4080. A third at 8160 would end at 12240, past 11520, so it
        // starts a new column at x 2760, one window width over.
        QTest::newRow("vertical, third window starts a new column")
            << Arrangement::Vertical << QList<QSize>(3, QSize(2760, 4080)) << screen
            << QList<QPoint>{{0, 0}, {0, 4080}, {2760, 0}};
        // Each window is offset from the one before by the cascade step: (0,0), (300,400),
        // (600,800).
        QTest::newRow("cascade steps 300 right and 400 down")
            << Arrangement::Cascade << QList<QSize>(3, QSize(3000, 2000)) << screen
            << QList<QPoint>{{0, 0}, {300, 400}, {600, 800}};
        // After the eighth window y is 3200, above 11520 - (8000 + 400): back to the top, one
        // window width further right.
        QTest::newRow("cascade wraps at the bottom")
            << Arrangement::Cascade << QList<QSize>(9, QSize(3000, 8000)) << screen
            << QList<QPoint>{{0, 0},       {300, 400},   {600, 800},   {900, 1200}, {1200, 1600},
                             {1500, 2000}, {1800, 2400}, {2100, 2800}, {5400, 0}};
        // Three windows fill y 0 at x 0, 6000 and 12000. The fourth starts a new row at y 1000,
        // the window height.
        QTest::newRow("horizontal wraps to a new row")
            << Arrangement::Horizontal << QList<QSize>(4, QSize(6000, 1000)) << screen
            << QList<QPoint>{{0, 0}, {6000, 0}, {12000, 0}, {0, 1000}};
        // No sizes give no places, not an error.
        QTest::newRow("no windows") << Arrangement::Vertical << QList<QSize>() << screen << QList<QPoint>();
    }
    // Compares the whole list, so both order and count of places must match.
    void arrangement() {
        QFETCH(Arrangement, how);
        QFETCH(QList<QSize>, sizes);
        QFETCH(QSize, screen);
        QFETCH(QList<QPoint>, places);
        QCOMPARE(ArrangedPlaces(how, sizes, screen), places);
    }

    // Arranging places the most recently made timer first, at the first cascade slot, and the
    // older one at the second. A minimised window is also brought back to normal, visible state.
    void arrangeMovesTimerWindowsNewestFirst() {
        QPointer<frmTimer> older = counter(QStringLiteral("Old"));
        QPointer<frmTimer> newer = counter(QStringLiteral("New"));
        older->showMinimized();
        ArrangeTimers(Arrangement::Cascade);
        // The newest window takes (0,0) even though it was made second.
        QCOMPARE(newer->pos(), QPoint(0, 0));
        // 300 and 400 twips, rounded to whole pixels.
        QCOMPARE(older->pos(), QPoint(20, 27));
        // Arranging undid the showMinimized call made above.
        QVERIFY(!older->isMinimized());
        QVERIFY(older->isVisible());
    }

    // Captions are given in the order the timers are made; items are the expected visible menu
    // texts. With no timers, one placeholder item is shown.
    void windowMenuEntries_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("none") << QStringList() << QStringList{QStringLiteral("<no timers running>")};
        QTest::newRow("one") << QStringList{QStringLiteral("Coffee")}
                             << QStringList{QStringLiteral("Coffee")};
        QTest::newRow("three, newest first")
            << QStringList{QStringLiteral("Coffee"), QStringLiteral("Tea"), QStringLiteral("Soup")}
            << QStringList{QStringLiteral("Soup"), QStringLiteral("Tea"), QStringLiteral("Coffee")};
    }
    // Checks the timer items and the fixed part of the Window menu above them, including each
    // fixed entry's shortcut.
    void windowMenuEntries() {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, items);
        QMenu menu;
        auto *windowMenu = new WindowMenu(&menu);
        // Only the first hook is set, and it forwards every rebuilt entry list to this menu; the
        // other two hooks are left empty.
        SetCollectionHooks(
            {[windowMenu](const QList<TimerMenuEntry> &e) { windowMenu->ShowTimerList(e); }, {}, {}});
        // A list that had more items before must shrink to the current ones.
        for (int i = 0; i < 4; ++i)
            counter(QStringLiteral("Stale%1").arg(i));
        // Fills the menu with four items first. After KillAllTimers, the second refresh must leave
        // only the current timers visible.
        RefreshTimerMenu();
        KillAllTimers();
        for (const QString &c : captions)
            counter(c);
        RefreshTimerMenu();
        QCOMPARE(visibleTexts(windowMenu->timerItems()), items);

        // Walks the menu from the top until the first timer item, writing "-" for separators. The
        // shortcut column uses an empty string for entries without one.
        QStringList fixed;
        QStringList keys;
        for (QAction *a : menu.actions()) {
            if (windowMenu->timerItems().contains(a))
                break;
            fixed.append(a->isSeparator() ? QStringLiteral("-") : a->text());
            keys.append(a->shortcut().toString());
        }
        QCOMPARE(fixed, (QStringList{"Arrange &Cascading", "Arrange &Vertical", "Arrange &Horizontal", "-",
                                     "&Hide all Timers", "&Unhide all Timers", "-", "&Restore all Timers",
                                     "&Minimize all Timers", "Refresh &List", "-"}));
        QCOMPARE(keys, (QStringList{"F6", "F7", "F8", "", "Ctrl+H", "Ctrl+U", "", "Ctrl+R", "Ctrl+M",
                                    "Ctrl+L", ""}));
    }

    // The caption rows cover minimised and hidden timers, with and without an open reminder box,
    // and captions with a colon, a clock time, an ampersand or 105 characters.
    void windowMenuItemBringsTimerForward_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QString>("text"); // the item's; empty: the caption
        QTest::newRow("minimised") << "Tea" << false << false << "";
        QTest::newRow("hidden") << "Tea" << true << false << "";
        QTest::newRow("minimised, with its reminder box") << "Tea" << false << true << "";
        QTest::newRow("hidden, with its reminder box") << "Tea" << true << true << "";
        QTest::newRow("a colon in the caption") << "Tea: green" << true << false << "";
        QTest::newRow("a clock in the caption") << "Tea at 10:30" << false << true << "";
        // An "&" is shown, not taken as a shortcut; a long caption is cut in the middle.
        QTest::newRow("an ampersand") << "R&D sync" << false << false << "R&&D sync";
        // 50 + 6 + 49 = 105 characters. The item shows 29 'a's, an ellipsis and 30 'b's, 60
        // characters in all, with the full caption as its tooltip.
        QTest::newRow("a long caption")
            << QString(50, QLatin1Char('a')) + "MIDDLE" + QString(49, QLatin1Char('b')) << true << false
            << QString(29, QLatin1Char('a')) + QChar(0x2026) + QString(30, QLatin1Char('b'));
    }
    // Triggering a timer's item must show and restore that timer, and any reminder box popped for
    // it. The other timer must stay as it was.
    void windowMenuItemBringsTimerForward() {
        QFETCH(QString, caption);
        QFETCH(bool, hidden);
        QFETCH(bool, reminder);
        QFETCH(QString, text);
        QMenu menu;
        auto *windowMenu = new WindowMenu(&menu);
        QPointer<frmTimer> tea = counter(caption);
        QPointer<frmTimer> soup = counter(QStringLiteral("Soup"));
        // Fills the list directly rather than through a hook.
        windowMenu->ShowTimerList(TimerMenuEntries());
        // The box is made with Tea's window title. Triggering Tea's item is then expected to bring
        // the box back too.
        QPointer<frmStickyNote> box = reminder ? frmStickyNote::Pop(tea->windowTitle(), QString()) : nullptr;
        for (QWidget *w : {tea.data(), soup.data()}) {
            if (hidden)
                w->hide();
            else
                w->showMinimized();
        }
        // "Hide all" leaves reminder boxes alone; a hidden box is a closed one.
        if (box)
            box->showMinimized();
        // Three items for two timers. Index 0 does nothing when triggered, and with newest first,
        // Tea, made before Soup, sits at index 2.
        const QList<QAction *> items = windowMenu->timerItems();
        QCOMPARE(items.size(), 3);
        // The body picks the expected text from the caption itself, so these branches must stay in
        // step with the data rows above.
        if (caption == QLatin1String("R&D sync")) {
            QCOMPARE(items[2]->text(), QStringLiteral("R&&D sync"));
        } else if (caption.size() > 60) {
            QCOMPARE(items[2]->text(),
                     QString(29, QLatin1Char('a')) + QChar(0x2026) + QString(30, QLatin1Char('b')));
            QCOMPARE(items[2]->toolTip(), caption);
            // The menu must show tooltips, or the full caption of a cut item would never be seen.
            QVERIFY(menu.toolTipsVisible());
        } else {
            QCOMPARE(items[2]->text(), caption);
        }
        // processEvents lets the show, restore and activation requests take effect before the
        // checks.
        items[2]->trigger();
        QApplication::processEvents();
        QVERIFY(tea->isVisible());
        QVERIFY(!tea->isMinimized());
        if (box) {
            QVERIFY(box->isVisible());
            QVERIFY(!box->isMinimized());
        }
        // The box comes last, above its timer, and takes the focus.
        QCOMPARE(QApplication::activeWindow(), box ? static_cast<QWidget *>(box) : tea.data());
        // Soup keeps the state set in the loop above: minimised if it was minimised, hidden if it
        // was hidden.
        QCOMPARE(soup->isVisible(), !hidden);
        QCOMPARE(soup->isMinimized(), !hidden);
        // The first item does nothing.
        items[0]->trigger();
        QCOMPARE(soup->isVisible(), !hidden);
        QCOMPARE(soup->isMinimized(), !hidden);
    }

    // A timer closed while listed must not stay in the Window menu once the menu is opened again.
    void windowMenuForgetsAClosedTimerWhenItOpens() {
        QMenu menu;
        auto *windowMenu = new WindowMenu(&menu);
        SetCollectionHooks(
            {[windowMenu](const QList<TimerMenuEntry> &e) { windowMenu->ShowTimerList(e); }, {}, {}});
        QPointer<frmTimer> tea = counter(QStringLiteral("Tea"));
        counter(QStringLiteral("Soup"));
        RefreshTimerMenu();
        // Its own close rebuilds the list while it is still one of the timers.
        tea->close();
        // After settling, the QPointer is null, so the closed window has been deleted by the time
        // the menu opens.
        TimerPlatform::settle();
        QVERIFY(!tea);
        // Opening the menu is the point where the closed timer must have gone from the visible
        // items.
        menu.popup(QPoint(0, 0));
        QCOMPARE(visibleTexts(windowMenu->timerItems()), QStringList{QStringLiteral("Soup")});
        menu.close();
    }

    // The status window lists the timers with counts, marks hidden ones, and is refreshed through
    // the collection hook.
    void statusWindowShowsReport() {
        counter(QStringLiteral("Coffee"));
        frmTimer *hidden = counter(QStringLiteral("Tea"));
        hidden->hide();
        frmTimerStatus *status = frmTimerStatus::Open();
        QCOMPARE(status->windowTitle(), QStringLiteral("Timer Status"));
        auto *list = status->findChild<QListWidget *>(QStringLiteral("lstTimers"));
        auto *info = status->findChild<QLabel *>(QStringLiteral("lblInfo"));
        auto *hiddenLabel = status->findChild<QLabel *>(QStringLiteral("lblhidden"));
        QVERIFY(list && info && hiddenLabel);
        QCOMPARE(listLines(list), StatusListLines());
        QCOMPARE(list->count(), 2);
        // Row 0 is Tea, the newest timer and the hidden one.
        QVERIFY(list->item(0)->text().endsWith(QStringLiteral(" [Hidden]")));
        QVERIFY(list->isVisible());
        // The count is padded to two characters, which gives the double space before "2".
        QCOMPARE(info->text(), QStringLiteral("there are  2 timers in total."));
        QCOMPARE(hiddenLabel->text(), QStringLiteral("( 1 hidden)"));

        // The collection's hook reaches the open window.
        SetCollectionHooks({{}, &frmTimerStatus::ShowReportIfOpen, {}});
        // Killing the timers fires the hook, which empties and hides the list and blanks the
        // hidden label to five spaces.
        KillAllTimers();
        QCOMPARE(list->count(), 0);
        QVERIFY(!list->isVisible());
        QCOMPARE(info->text(), QStringLiteral("there are no timers running."));
        QCOMPARE(hiddenLabel->text(), QStringLiteral("     "));
    }

    // With the hook installed, making a timer by any route must update both the open status window
    // and the tray tooltip.
    void openingTimerRebuildsStatusListAndTrayTip() {
        SetCollectionHooks({{}, &frmTimerStatus::ShowReportIfOpen, {}});
        QWidget main;
        // The tray icon must be showing for its tooltip to carry the timer count.
        MinimiseToTray(&main, QStringLiteral("Kestrix Ririzidur Timer"));
        frmTimerStatus *status = frmTimerStatus::Open();
        auto *list = status->findChild<QListWidget *>(QStringLiteral("lstTimers"));
        auto *info = status->findChild<QLabel *>(QStringLiteral("lblInfo"));
        auto *hiddenLabel = status->findChild<QLabel *>(QStringLiteral("lblhidden"));
        QVERIFY(list && info && hiddenLabel);
        QCOMPARE(info->text(), QStringLiteral("there are no timers running."));

        counter(QStringLiteral("Coffee"));
        // Listed as it was made, not as a window that has only just been set up.
        QCOMPARE(listLines(list),
                 QStringList{QStringLiteral("00:00:00 Coffee [Timer - Count for 01:00:00] - UP")});
        QVERIFY(list->isVisible());
        QCOMPARE(info->text(), QStringLiteral("there are  1 timers in total."));
        QCOMPARE(hiddenLabel->text(), QStringLiteral("     "));
        // The tip is the title given to MinimiseToTray, then " - ", the count and " timers ", with
        // a trailing blank.
        QCOMPARE(m_platform->tray.toolTip(), QStringLiteral("Kestrix Ririzidur Timer - 1 timers "));

        // A window's own set-up counts it, however it is made.
        frmTimer bare(TimerKind::Counter);
        QCOMPARE(info->text(), QStringLiteral("there are  2 timers in total."));
        QCOMPARE(m_platform->tray.toolTip(), QStringLiteral("Kestrix Ririzidur Timer - 2 timers "));
    }

    // Twelve timers; the window must open at 3435 by 3210 units, which is 229 by 214 pixels. The
    // longest label texts must then fit without being cut or overlapping.
    void statusWindowShowsItAllAtItsDesignedSize() {
        for (int i = 0; i < 12; ++i)
            counter(QStringLiteral("T%1").arg(i));
        frmTimerStatus *status = frmTimerStatus::Open();
        QCOMPARE(status->size(), QSize(3435 / 15, 3210 / 15));
        // The longest texts the labels get: two-digit counts, some finished, all hidden.
        StatusReport report = BuildStatusReport();
        report.counts = Counts{12, 3, 9, 12};
        report.summary = StatusSummary(report.counts);
        report.hiddenLabel = HiddenLabel(report.counts);
        status->ShowReport(report);
        // Any names returned are joined into the failure message, so a failed run shows which
        // controls were cut.
        const QStringList cut = CutControls(status);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        const QRect info = status->findChild<QLabel *>(QStringLiteral("lblInfo"))->geometry();
        const QRect hidden = status->findChild<QLabel *>(QStringLiteral("lblhidden"))->geometry();
        const QRect list = status->findChild<QListWidget *>(QStringLiteral("lstTimers"))->geometry();
        // The info label, hidden label and list must not overlap, and the list keeps some height.
        QVERIFY(!info.intersects(hidden));
        QVERIFY(!hidden.intersects(list));
        QVERIFY(list.height() > 0);
    }

    // Command1 hides every timer and cmdShowAll shows them again. Showing also stacks them
    // vertically.
    void statusButtonsHideAndShowAll() {
        QPointer<frmTimer> a = counter(QStringLiteral("A"));
        QPointer<frmTimer> b = counter(QStringLiteral("B"));
        frmTimerStatus *status = frmTimerStatus::Open();
        auto *info = status->findChild<QLabel *>(QStringLiteral("lblhidden"));
        QTest::mouseClick(status->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!a->isVisible() && !b->isVisible());
        QCOMPARE(info->text(), QStringLiteral("( 2 hidden)"));
        QTest::mouseClick(status->findChild<QPushButton *>(QStringLiteral("cmdShowAll")), Qt::LeftButton);
        QVERIFY(a->isVisible() && b->isVisible());
        QCOMPARE(info->text(), QStringLiteral("     "));
        // Arranged vertically, newest on top.
        QCOMPARE(b->pos(), QPoint(0, 0));
        // The older timer sits one frame height below the newer one, so the arrangement uses frame
        // geometry, not client size.
        QCOMPARE(a->pos(), QPoint(0, b->frameGeometry().height()));
    }

    // The check button switches auto refresh. While it is on, the list is disabled and new timers
    // appear only when the static AutoRefresh runs. While it is off, AutoRefresh changes nothing.
    void autoRefresh() {
        counter(QStringLiteral("A"));
        frmTimerStatus *status = frmTimerStatus::Open();
        auto *list = status->findChild<QListWidget *>(QStringLiteral("lstTimers"));
        auto *refresh = status->findChild<QPushButton *>(QStringLiteral("chkRefresh"));
        QVERIFY(list && refresh);
        QCOMPARE(refresh->text(), QStringLiteral("Auto Refresh"));
        QVERIFY(list->isEnabled());

        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(refresh->isChecked());
        QVERIFY(!list->isEnabled());
        counter(QStringLiteral("B"));
        // The list still shows only A until AutoRefresh runs.
        QCOMPARE(list->count(), 1);
        frmTimerStatus::AutoRefresh();
        QCOMPARE(listLines(list), StatusListLines());
        QCOMPARE(list->count(), 2);

        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(!refresh->isChecked());
        QVERIFY(list->isEnabled());
        counter(QStringLiteral("C"));
        frmTimerStatus::AutoRefresh();
        // Auto refresh is off again, so C is not added and the list keeps two rows.
        QCOMPARE(list->count(), 2);
    }

    // A line brings back the timer it was made from, whatever its caption holds: brackets, blanks,
    // or the caption of another timer.
    void doubleClickShowsHiddenTimer_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << "Tea";
        QTest::newRow("a bracket") << "Call [urgent] client";
        QTest::newRow("blanks around") << "  Iced Tea  ";
        QTest::newRow("the same as the other") << "Soup";
    }
    // A single click selects the row and the double click on the same point acts on it.
    void doubleClickShowsHiddenTimer() {
        QFETCH(QString, caption);
        QPointer<frmTimer> tea = counter(caption);
        QPointer<frmTimer> soup = counter(QStringLiteral("Soup"));
        tea->hide();
        soup->hide();
        frmTimerStatus *status = frmTimerStatus::Open();
        auto *list = status->findChild<QListWidget *>(QStringLiteral("lstTimers"));
        QCOMPARE(list->count(), 2);
        // Row 1 is Tea because Soup was made later. In the last data row both captions are "Soup",
        // so the row must lead to its own window, not to the first timer with a matching caption.
        QListWidgetItem *teaLine = list->item(1); // newest first
        QVERIFY(teaLine->text().contains(caption + QStringLiteral(" [")));
        const QPoint at = list->visualItemRect(teaLine).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // Only the clicked row's timer is shown; the other stays hidden and the hidden count drops
        // to 1.
        QVERIFY(tea->isVisible());
        QVERIFY(!soup->isVisible());
        QCOMPARE(status->findChild<QLabel *>(QStringLiteral("lblhidden"))->text(),
                 QStringLiteral("( 1 hidden)"));
    }

    void minimiseToTray_data() {
        QTest::addColumn<bool>("available");
        QTest::newRow("tray") << true;
        QTest::newRow("no tray") << false;
    }
    // With a tray, the main window hides behind the icon. Without one, nothing changes and it
    // stays shown and normal. RestoreFromTray must bring it back in both cases.
    void minimiseToTray() {
        QFETCH(bool, available);
        m_platform->tray.available = available;
        QWidget main;
        main.show();
        MinimiseToTray(&main, QStringLiteral("Kestrix Ririzidur Timer"));
        QCOMPARE(m_platform->tray.isShown(), available);
        QCOMPARE(TrayIconActive(), available);
        QCOMPARE(main.isVisible(), !available);
        QCOMPARE(main.isMinimized(), !available);
        if (available) {
            QCOMPARE(m_platform->tray.toolTip(), QStringLiteral("Kestrix Ririzidur Timer"));
            // Even without the program's icon set up, the slot is never blank.
            QVERIFY(!m_platform->tray.icon.isNull());
        }

        // Restoring also takes the icon down, so TrayIconActive reads false either way.
        RestoreFromTray(&main);
        QVERIFY(main.isVisible());
        QVERIFY(!main.isMinimized());
        QVERIFY(!m_platform->tray.isShown());
        QVERIFY(!TrayIconActive());
    }

    // An 80-character title is cut to its first 64 characters for the tip.
    void trayTipIsCut() {
        QWidget main;
        MinimiseToTray(&main, QString(80, QLatin1Char('x')));
        QCOMPARE(m_platform->tray.toolTip(), QString(64, QLatin1Char('x')));
    }

    // Hiding the main window to the tray also hides the status window opened over it. The tip
    // carries the one timer made first.
    void hideMainToTray() {
        counter(QStringLiteral("A"));
        QWidget main;
        main.setWindowTitle(QStringLiteral("Main"));
        main.show();
        frmTimerStatus *status = frmTimerStatus::Open(&main);
        HideMainToTray(&main);
        QVERIFY(!main.isVisible());
        QVERIFY(!status->isVisible());
        QCOMPARE(m_platform->tray.toolTip(), QStringLiteral("Kestrix Ririzidur Timer - 1 timers "));
    }

    // Each row lists the activations sent to the icon, then whether the menu shows at once,
    // whether it shows once the double-click wait ends, and whether the main window comes back.
    void trayClicks_data() {
        QTest::addColumn<QList<Tray::Activation>>("clicks");
        QTest::addColumn<bool>("menuAtOnce");
        QTest::addColumn<bool>("menuAfterInterval");
        QTest::addColumn<bool>("restored");
        using A = Tray::Activation;
        QTest::newRow("left: the menu once no second click came")
            << QList<A>{A::Left} << false << true << false;
        QTest::newRow("right: the menu at once") << QList<A>{A::Right} << true << true << false;
        QTest::newRow("double") << QList<A>{A::Double} << false << false << true;
        // What the desktop reports for a double click: its first press, then the double click.
        QTest::newRow("double after its first press")
            << QList<A>{A::Left, A::Double} << false << false << true;
    }
    void trayClicks() {
        QFETCH(QList<Tray::Activation>, clicks);
        QFETCH(bool, menuAtOnce);
        QFETCH(bool, menuAfterInterval);
        QFETCH(bool, restored);
        // Made on the heap with the tray menu parented to it, and deleted at the end, which also
        // removes the tray menu.
        auto *main = new QWidget;
        auto *tray = new TrayMenu(main, {});
        main->show();
        MinimiseToTray(main, QStringLiteral("Kestrix Ririzidur Timer"));
        QVERIFY(!main->isVisible());
        for (Tray::Activation how : clicks)
            m_platform->tray.click(how);
        QCOMPARE(tray->menu()->isVisible(), menuAtOnce);
        // A left click starts this timer instead of opening the menu. A double click that arrives
        // before it runs out restores the window instead.
        QTimer *wait = tray->singleClickTimer();
        if (wait->isActive()) {
            // The wait lasts the platform's double-click interval.
            QCOMPARE(wait->interval(), QApplication::doubleClickInterval());
            // The interval runs out without the wall clock.
            QTimerEvent expiry(wait->timerId());
            QCoreApplication::sendEvent(wait, &expiry);
        }
        // After the wait, a single left click has opened the menu, while a double click has not.
        QCOMPARE(tray->menu()->isVisible(), menuAfterInterval);
        QCOMPARE(main->isVisible(), restored);
        QCOMPARE(m_platform->tray.isShown(), !restored);
        tray->menu()->close();
        delete main;
    }

    // Checks the fixed tray menu texts and separators in order.
    void trayMenuEntries() {
        QWidget main;
        TrayMenu tray(&main, {});
        QStringList texts;
        for (QAction *a : tray.menu()->actions())
            texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Restore the Main Timer Screen", "Show Timer Status", "-",
                                     "Begin a new Timer (using main defaults)", "Begin a new Stopwatch", "-",
                                     "Hide All Timers", "Unhide all Timers", "-", "Restore all Timers",
                                     "Minimise All Timers", "-", "Kill All Timers", "Exit"}));
    }

    void trayExit_data() {
        QTest::addColumn<int>("timers");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ended");
        QTest::newRow("no timers") << 0 << int(Prompter::Answer::No) << true;
        QTest::newRow("two timers, yes") << 2 << int(Prompter::Answer::Yes) << true;
        QTest::newRow("two timers, no") << 2 << int(Prompter::Answer::No) << false;
    }
    // Exit saves the timers first. If any timers are running, it then asks a yes/no question and
    // quits only on Yes. With none running, it quits without asking.
    void trayExit() {
        QFETCH(int, timers);
        QFETCH(int, answer);
        QFETCH(bool, ended);
        for (int i = 0; i < timers; ++i)
            counter(QStringLiteral("T%1").arg(i));
        CountTimers();
        // The prompter gives this answer to whatever question comes next.
        m_platform->prompter.answer(Prompter::Answer(answer));
        QWidget main;
        bool endedNow = false;
        bool saved = false;
        bool savedWhenAsked = false;
        // Records whether the save had already happened at the moment the question was shown.
        m_platform->prompter.onAsk = [&](const Prompter::Box &) { savedWhenAsked = saved; };
        // The third hook marks the save and the fourth marks the program's end; the first two are
        // left empty.
        TrayMenu tray(&main, {{}, {}, [&saved] { saved = true; }, [&endedNow] { endedNow = true; }});
        tray.menu()->findChild<QAction *>(QStringLiteral("mnuPExit"))->trigger();
        QCOMPARE(endedNow, ended);
        // The timers are kept before the question, whatever its answer.
        QVERIFY(saved);
        // With no timers, no question is shown, so this stays false even though the save happens.
        QCOMPARE(savedWhenAsked, timers > 0);
        if (timers == 0) {
            QVERIFY(m_platform->prompter.asked.isEmpty());
        } else {
            QCOMPARE(m_platform->prompter.asked.size(), 1);
            QCOMPARE(m_platform->prompter.asked[0].title,
                     QStringLiteral("Quitting Program with Running Timers"));
            QCOMPARE(m_platform->prompter.asked[0].text,
                     QStringLiteral("You have 2 timer(s) running\r\nAre you sure you want to exit?"));
            QCOMPARE(m_platform->prompter.asked[0].buttons, Prompter::Buttons::YesNo);
        }
    }
};

// Supplies main, which builds the application object that the widgets need and runs every test
// slot.
QTEST_MAIN(TestStatusWindow)
#include "tst_statuswindow.moc"
