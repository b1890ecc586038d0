#pragma once

#include "support/tray.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QTimer;
class QWidget;

// The main window is either shown or in the tray (hidden, icon shown). Where the desktop has no
// tray the window is minimised instead, so it can always be brought back; the icon is then not shown.
bool TrayIconActive();
void MinimiseToTray(QWidget *mainWindow, const QString &tip);
void RestoreFromTray(QWidget *mainWindow);
// Shows the main window for a timer that finished, without taking the focus: the tray icon goes,
// as the window is no longer in the tray.
void ShowOutOfTray(QWidget *mainWindow);
void RemoveTrayIcon();
// The main window's "Hide All": the main window to the tray with the counts in its tooltip, the
// status window hidden, then the tooltip of the counts alone.
void HideMainToTray(QWidget *mainWindow);

// The tray icon's pop-up menu and its mouse actions: a right click opens the menu at the cursor, a
// left click opens it once the double-click interval has passed without a second click, a double
// click restores the main window.
class TrayMenu : public QObject {
    Q_OBJECT
public:
    // What only the main window can do.
    struct Commands {
        std::function<void()> begin;          // "Begin a new Timer (using main defaults)"
        std::function<void()> beginStopwatch; // "Begin a new Stopwatch"
        std::function<void()> saveTimers;     // "Exit": what is kept before the question
        std::function<void()> endProgram;     // "Exit", once confirmed
    };

    TrayMenu(QWidget *mainWindow, Commands commands);
    ~TrayMenu() override;

    QMenu *menu() const { return m_menu; }
    void Activate(Tray::Activation how);

    // Runs from a left click for the double-click interval; the menu opens when it runs out.
    QTimer *singleClickTimer() const { return m_singleClick; }

private:
    void exitProgram();
    void popupMenu();

    QPointer<QWidget> m_main;
    Commands m_commands;
    QMenu *m_menu = nullptr;
    QTimer *m_singleClick = nullptr;
};
