/*
 * Lays the timer windows out, brings matching windows forward and builds the main window's Window
 * menu. ArrangedPlaces is plain arithmetic on twips; ArrangeTimers measures each window, gets
 * places for the primary screen and moves the live ones there. WindowMenu adds the fixed
 * arrangement and show/hide items, then keeps a list of timer items after a permanent "<no timers
 * running>" item. That list is rebuilt from the collection's entries each time the menu is about
 * to show.
 */
#include "timer/engine/windowmenu.h"

#include "support/widgets/displayplatform.h"
#include "support/widgets/formposition.h"
#include "support/widgets/menutext.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace {

// Cascade steps in twips: each window goes 400 lower and 300 further right than the one before.
constexpr int kCascadeDown = 400;
constexpr int kCascadeRight = 300;

void showNormalState(QWidget *w) {
    // Minimised, maximised and full screen are all cleared, while the other state bits are kept.
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QString titleKey(const QString &title) {
    return TimerCollection::StripClockPrefix(title).trimmed();
}

QAction *addItem(QMenu *menu, const QString &name, const QString &text, const QKeySequence &key,
                 const std::function<void()> &run) {
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    QObject::connect(a, &QAction::triggered, menu, run);
    return a;
}

} // namespace

// For Vertical, windows 2000 high and a screen 9000 high, y runs 0, 2000, 4000, 6000. Then y
// reaches 8000, which passes 9000 - (2000 + 1) = 6999, so y returns to 0 and x moves one window
// width, where the fifth window goes.
QList<QPoint> ArrangedPlaces(Arrangement how, const QList<QSize> &sizes, QSize screen) {
    QList<QPoint> places;
    int x = 0;
    int y = 0;
    for (const QSize &size : sizes) {
        places.append(QPoint(x, y));
        const int dy = how == Arrangement::Cascade    ? kCascadeDown
                       : how == Arrangement::Vertical ? size.height()
                                                      : 0;
        const int dx = how == Arrangement::Cascade      ? kCascadeRight
                       : how == Arrangement::Horizontal ? size.width()
                                                        : 0;
        y += dy;
        x += dx;
        // Horizontal wraps only once x passes the last twip of the width; Cascade wraps once
        // another full step of 300 would go past the right edge; Vertical, with no x step, wraps
        // only after a column move.
        const int d = how == Arrangement::Horizontal ? 1 : dx;
        if (x > screen.width() - d) {
            x = 0;
            y += size.height();
        }
        // Likewise, Vertical wraps once a further window would not fit below, and Cascade once
        // another 400 step would not fit.
        const int e = how == Arrangement::Vertical ? 1 : dy;
        if (y > screen.height() - (size.height() + e)) {
            y = 0;
            x += size.width();
        }
    }
    return places;
}

void ArrangeTimers(Arrangement how) {
    const QList<QPointer<frmTimer>> windows = TimerCollection::TimerWindows();
    QList<QSize> sizes;
    for (const QPointer<frmTimer> &w : windows)
        sizes.append(w ? PixelsToTwips(w->frameGeometry().size()) : QSize());
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, an area of 1024 by 768 at the origin is assumed.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QList<QPoint> places = ArrangedPlaces(how, sizes, PixelsToTwips(area.size()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // A window closed by an earlier step is skipped; the others keep the places computed for all.
        frmTimer *w = windows[i];
        if (!w || !TimerCollection::IsLiveTimer(w))
            continue;
        showNormalState(w);
        // Places are offsets from the screen's top-left corner, so a primary screen away from the
        // origin still holds the layout.
        w->move(area.topLeft() + TwipsToPixels(places[i]));
        w->show();
    }
}

void BringTimerToFront(const QString &key) {
    // The key is not stripped again: a caption with a ":" of its own would lose its beginning.
    QList<QPointer<QWidget>> windows;
    for (const QPointer<frmTimer> &t : TimerCollection::TimerWindows())
        windows.append(t.data());
    // Boxes last, so they end up above their timer.
    for (const QPointer<frmStickyNote> &box : TimerCollection::ReminderBoxes())
        windows.append(box.data());
    for (const QPointer<QWidget> &w : windows) {
        // Every match is shown, not only the first: a timer and its reminder boxes share the key,
        // and the boxes, listed last, end up on top.
        if (!w || titleKey(w->windowTitle()) != key.trimmed())
            continue;
        showNormalState(w);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

WindowMenu::WindowMenu(QMenu *menu) : QObject(menu), m_menu(menu) {
    const char *arrangeTexts[] = {"Arrange &Cascading", "Arrange &Vertical", "Arrange &Horizontal"};
    const Qt::Key arrangeKeys[] = {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    // Index i gives both the object name's number and the Arrangement value, matching the enum's
    // order: Cascade, Vertical, Horizontal.
    for (int i = 0; i < 3; ++i) {
        QAction *arrange =
            addItem(menu, QStringLiteral("mnuArrange(%1)").arg(i), QString::fromLatin1(arrangeTexts[i]),
                    QKeySequence(arrangeKeys[i]), [i] { ArrangeTimers(Arrangement(i)); });
        // Where the display cannot place windows, the items stay listed but disabled, and their
        // tooltip gives the reason.
        if (!DisplayPlatform::CanPlaceWindows()) {
            arrange->setEnabled(false);
            arrange->setToolTip(DisplayPlatform::CannotPlaceWindowsReason());
            menu->setToolTipsVisible(true);
        }
    }
    menu->addSeparator();
    addItem(menu, QStringLiteral("mnuHideAll"), QStringLiteral("&Hide all Timers"),
            QKeySequence(Qt::CTRL | Qt::Key_H), [] { TimerCollection::HideAllTimers(); });
    addItem(menu, QStringLiteral("mnuUnhideAll"), QStringLiteral("&Unhide all Timers"),
            QKeySequence(Qt::CTRL | Qt::Key_U), [] { TimerCollection::UnhideAllTimers(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("mnuRestoreAll"), QStringLiteral("&Restore all Timers"),
            QKeySequence(Qt::CTRL | Qt::Key_R), [] { TimerCollection::RestoreAllTimers(); });
    addItem(menu, QStringLiteral("mnuMinimiseAll"), QStringLiteral("&Minimize all Timers"),
            QKeySequence(Qt::CTRL | Qt::Key_M), [] { TimerCollection::MinimiseAllTimers(); });
    addItem(menu, QStringLiteral("mnuRefreshList"), QStringLiteral("Refresh &List"),
            QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
                TimerCollection::RefreshTimerMenu();
                if (onRefreshList)
                    onRefreshList();
            });
    menu->addSeparator();
    // The placeholder is item 0 of m_timerItems and is never removed; ShowTimerList shows it only
    // when there are no entries.
    QAction *none = menu->addAction(QStringLiteral("<no timers running>"));
    none->setObjectName(QStringLiteral("mnuTimerList(0)"));
    m_timerItems.append(none);
    // Rebuilding on aboutToShow lists the timers as they stand when the menu opens, whatever
    // changed since the last rebuild.
    connect(menu, &QMenu::aboutToShow, this, [this] { ShowTimerList(TimerCollection::TimerMenuEntries()); });
}

void WindowMenu::ShowTimerList(const QList<TimerCollection::TimerMenuEntry> &entries) {
    // The items go with deleteLater: this can run from an item's own triggered handler.
    for (qsizetype i = 1; i < m_timerItems.size(); ++i) {
        m_menu->removeAction(m_timerItems[i]);
        m_timerItems[i]->deleteLater();
    }
    // Only the placeholder is left; the removed items are freed later by deleteLater.
    m_timerItems.resize(1);
    for (const TimerCollection::TimerMenuEntry &entry : entries) {
        QAction *item = m_menu->addAction(QString());
        SetMenuCaption(item, entry.caption);
        // Numbering goes on from the list's size, so the first timer item is mnuTimerList(1),
        // after the placeholder's (0).
        item->setObjectName(QStringLiteral("mnuTimerList(%1)").arg(m_timerItems.size()));
        // The caption is copied into the handler, so a later click still carries its key after
        // `entries` is gone.
        const QString caption = entry.caption;
        connect(item, &QAction::triggered, this, [caption] { BringTimerToFront(caption); });
        m_timerItems.append(item);
    }
    m_timerItems.first()->setVisible(entries.isEmpty());
}
