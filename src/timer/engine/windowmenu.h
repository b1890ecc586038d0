#pragma once

#include "timer/engine/timercollection.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QMenu;

// The three ways of laying the timer windows out: the index of the Window menu's arrangement items.
enum class Arrangement { Cascade = 0, Vertical = 1, Horizontal = 2 };

// Where each window goes, in twips, for windows of `sizes` (twips, in walking order: newest first) on
// a screen of `screen` twips. Kept apart from the windows so the wrap-around can be checked exactly.
QList<QPoint> ArrangedPlaces(Arrangement how, const QList<QSize> &sizes, QSize screen);

// Lays the open timer windows out on the primary screen, newest first; each is put into the normal
// state and shown. The status window, the tray menu and the main window's "Show All" use Vertical.
void ArrangeTimers(Arrangement how);

// Shows every open timer window and reminder box whose title, without its clock part and trimmed,
// equals `key` (a timer item's caption, which is already without it), in the normal state, in front
// and with the focus. Reminder boxes carry their timer's title, so they come forward together with it.
void BringTimerToFront(const QString &key);

// The entries of the main window's Window menu, built into a menu the main window owns. The timer
// list at its end is rebuilt by ShowTimerList, which the main window installs as the collection's
// showTimerMenu hook, and each time the menu opens: a window that closed itself is listed by the
// rebuild made while it was closing.
class WindowMenu : public QObject {
    Q_OBJECT
public:
    explicit WindowMenu(QMenu *menu);

    // The timer list: "<no timers running>" alone when `entries` is empty, else one item per entry.
    void ShowTimerList(const QList<TimerCollection::TimerMenuEntry> &entries);

    // "<no timers running>" first, then the timer items.
    QList<QAction *> timerItems() const { return m_timerItems; }

    // "Refresh &List" runs RefreshTimerMenu, then this (the main window refills its launch list).
    std::function<void()> onRefreshList;

private:
    QMenu *m_menu;
    QList<QAction *> m_timerItems;
};
