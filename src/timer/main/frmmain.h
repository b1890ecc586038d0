#pragma once

#include "timer/engine/timercollection.h"

#include <QMainWindow>

class QAction;
class NewTimerPanel;
class TrayMenu;
class WindowMenu;
class QLabel;
class QTimer;

// The main window: the status line across the top and, in later releases, the panel that starts
// new timers.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // " Current Time is <time>   0 Timers": the status line for `timeText` and the timer counts.
    static QString StatusLine(const QString &timeText, int timerCount, int runningCount);

    // File > Exit: saves what is saved at exit, asks when timers are running, ends the program.
    void EndProgram();

    // The Window menu's list of timers (the collection calls it through its hook).
    void showTimerList(const QList<TimerCollection::TimerMenuEntry> &entries);

    NewTimerPanel *panel() const { return m_panel; }

    // The menu entry of that objectName (tests and the parts that enable entries as they land).
    QAction *menuAction(const QString &objectName) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();
    void showAbout();
    void buildMenus();
    void chooseSound();
    void showWhatsNew();
    void minimiseToTray();

    NewTimerPanel *m_panel = nullptr;
    WindowMenu *m_windowMenu = nullptr;
    TrayMenu *m_trayMenu = nullptr;
    QLabel *m_lblCurrent;
    QTimer *m_timer1;
    QString m_timeFormat;
};
