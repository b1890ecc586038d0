/*
 * Moves the main window between shown and the tray, and drives the tray icon's pop-up menu. A
 * file-wide flag records whether this code put the icon up, so RemoveTrayIcon only hides an icon
 * that MinimiseToTray showed. TrayMenu builds its actions once and listens to the platform tray's
 * activations. A left click's menu waits on a single-shot timer, so a double click can cancel it
 * and restore the window instead. Exit saves the timers before asking whether to quit.
 */
#include "timer/engine/traymenu.h"

#include "support/platform.h"
#include "support/prompter.h"
#include "support/widgets/programicon.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/windowmenu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

// True only between MinimiseToTray showing the icon and RemoveTrayIcon hiding it; where the tray
// is unavailable it stays false.
bool g_trayIconActive = false;
// The desktop's notification records hold 64 characters of tooltip.
constexpr int kTipLength = 64;

QIcon iconOf(QWidget *window) {
    const QIcon icon = window ? window->windowIcon() : QApplication::windowIcon();
    // A blank tray slot would leave the hidden window nowhere to be found.
    return icon.isNull() ? ProgramIcon::icon() : icon;
}

} // namespace

bool TrayIconActive() {
    return g_trayIconActive;
}

void MinimiseToTray(QWidget *mainWindow, const QString &tip) {
    if (!mainWindow)
        return;
    Tray &tray = Platform::tray();
    if (!tray.isAvailable()) {
        // A hidden window with no icon could never be brought back.
        mainWindow->showMinimized();
        return;
    }
    // The tooltip keeps only its first 64 characters, so a long title with its counts loses its
    // end.
    tray.show(iconOf(mainWindow), tip.left(kTipLength));
    g_trayIconActive = true;
    mainWindow->hide();
}

void RemoveTrayIcon() {
    if (!g_trayIconActive)
        return;
    Platform::tray().hide();
    g_trayIconActive = false;
}

void ShowOutOfTray(QWidget *mainWindow) {
    // The icon goes before the window shows, so the window is never visible and in the tray at
    // once.
    RemoveTrayIcon();
    if (mainWindow)
        mainWindow->show();
}

void RestoreFromTray(QWidget *mainWindow) {
    RemoveTrayIcon();
    if (!mainWindow)
        return;
    // Only the minimised bit is cleared: a window that was maximised before it went to the tray
    // comes back maximised.
    mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
    mainWindow->show();
    mainWindow->raise();
    mainWindow->activateWindow();
}

void HideMainToTray(QWidget *mainWindow) {
    if (!mainWindow)
        return;
    MinimiseToTray(mainWindow,
                   TimerCollection::MainToTrayTip(mainWindow->windowTitle(), TimerCollection::CountTimers()));
    // UpdateTrayTip runs last, once the icon is up, so the tooltip it sets is the one left
    // showing.
    frmTimerStatus::HideIfOpen();
    TimerCollection::UpdateTrayTip();
}

TrayMenu::TrayMenu(QWidget *mainWindow, Commands commands)
    : QObject(mainWindow), m_main(mainWindow), m_commands(std::move(commands)) {
    m_menu = new QMenu(mainWindow);
    m_menu->setObjectName(QStringLiteral("p"));
    // Each item gets an object name it can be found by, and a guarded call, so an empty
    // std::function does nothing instead of throwing bad_function_call.
    const auto add = [this](const char *name, const QString &text, std::function<void()> run) {
        QAction *a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run = std::move(run)] {
            if (run)
                run();
        });
    };
    add("mnuPRestoreMain", QStringLiteral("Restore the Main Timer Screen"),
        [this] { RestoreFromTray(m_main); });
    add("mnuPShowStatus", QStringLiteral("Show Timer Status"), [this] { frmTimerStatus::Open(m_main); });
    m_menu->addSeparator();
    add("mnuPBegin", QStringLiteral("Begin a new Timer (using main defaults)"), [this] {
        if (m_commands.begin)
            m_commands.begin();
    });
    add("mnuPBeginStopwatch", QStringLiteral("Begin a new Stopwatch"), [this] {
        if (m_commands.beginStopwatch)
            m_commands.beginStopwatch();
    });
    m_menu->addSeparator();
    add("mnuPHideAll", QStringLiteral("Hide All Timers"), [] { TimerCollection::HideAllTimers(); });
    add("mnuPUnhideAll", QStringLiteral("Unhide all Timers"), [] { TimerCollection::UnhideAllTimers(); });
    m_menu->addSeparator();
    add("mnuPRestoreAll", QStringLiteral("Restore all Timers"), [] {
        // Unhiding comes first so the hidden windows are restored and laid out too; Vertical then
        // places them all.
        TimerCollection::UnhideAllTimers();
        TimerCollection::RestoreAllTimers();
        ArrangeTimers(Arrangement::Vertical);
    });
    add("mnuPMinimiseAll", QStringLiteral("Minimise All Timers"),
        [] { TimerCollection::MinimiseAllTimers(); });
    m_menu->addSeparator();
    add("mnuPKillAll", QStringLiteral("Kill All Timers"), [] { TimerCollection::KillAllTimers(); });
    add("mnuPExit", QStringLiteral("Exit"), [this] { exitProgram(); });

    // Parented to this object, so it goes with the menu; a left click starts it and a double click
    // stops it.
    m_singleClick = new QTimer(this);
    m_singleClick->setObjectName(QStringLiteral("trayClickTimer"));
    m_singleClick->setSingleShot(true);
    connect(m_singleClick, &QTimer::timeout, this, &TrayMenu::popupMenu);

    connect(&Platform::tray(), &Tray::activated, this, &TrayMenu::Activate);
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::Activate(Tray::Activation how) {
    switch (how) {
    case Tray::Activation::Left:
        // The first press of a double click arrives as a single click. A menu opened at once would
        // take the second press, which then only closes it, and the double click never arrives.
        m_singleClick->start(QApplication::doubleClickInterval());
        break;
    case Tray::Activation::Right:
        popupMenu();
        break;
    case Tray::Activation::Double:
        // Stopping the pending single click keeps the menu from opening after the window has been
        // restored.
        m_singleClick->stop();
        RestoreFromTray(m_main);
        break;
    }
}

void TrayMenu::popupMenu() {
    // A visible main window is brought forward first; one hidden in the tray stays hidden while
    // the menu is open.
    if (m_main && m_main->isVisible()) {
        m_main->raise();
        m_main->activateWindow();
    }
    // popup(), never exec(): the timers keep ticking and closing while the menu is open.
    m_menu->popup(QCursor::pos());
}

void TrayMenu::exitProgram() {
    // Kept first: neither No nor a crash while the question is open loses the running timers.
    if (m_commands.saveTimers)
        m_commands.saveTimers();
    // With 3 open timers the question reads "You have 3 timer(s) running"; with none the program
    // ends without asking.
    const int count = modTimer::TimerCount();
    if (count > 0) {
        // ask() can run an event loop of its own, during which this object may be destroyed; the
        // guarded pointer tells whether it survived before any member is used.
        QPointer<TrayMenu> self(this);
        const Prompter::Answer a = Platform::prompter().ask(
            QStringLiteral("Quitting Program with Running Timers"),
            QStringLiteral("You have ") + QString::number(count) +
                QStringLiteral(" timer(s) running\r\nAre you sure you want to exit?"),
            Prompter::Buttons::YesNo);
        if (!self || a == Prompter::Answer::No)
            return;
    }
    // Without an endProgram command the event loop is ended with code 0.
    if (m_commands.endProgram)
        m_commands.endProgram();
    else
        QCoreApplication::exit(0);
}
