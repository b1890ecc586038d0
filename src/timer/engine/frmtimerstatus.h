#pragma once

#include "timer/engine/timercollection.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The Timer Status window: one line per open timer, the counts above them, and buttons to show or
// hide every timer. At most one is open; it deletes itself when closed.
class frmTimerStatus : public QWidget {
    Q_OBJECT
public:
    // Opens the window (or brings the open one forward) without waiting for it; a new window is
    // centred on `owner` unless the settings hold a place for it.
    static frmTimerStatus *Open(QWidget *owner = nullptr);
    // The open window, or null.
    static frmTimerStatus *Current();
    // Shows `report` in the open window, if any: the collection's showStatusList hook.
    static void ShowReportIfOpen(const TimerCollection::StatusReport &report);
    // The main window's tick: rebuilds the open window's list while "Auto Refresh" is pressed.
    static void AutoRefresh();
    // Hides the open window, if any (the main window going to the tray with its timers).
    static void HideIfOpen();

    void ShowReport(const TimerCollection::StatusReport &report);
    // The window's own rebuild: works whether or not the collection's hooks are installed.
    void FillStatusList();

    // Shows the timer `window` in the normal state and in front.
    static void BringForward(frmTimer *window);

    ~frmTimerStatus() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmTimerStatus(QWidget *owner);
    void centreOn(QWidget *owner);
    void placeBelowSummary();

    QPushButton *m_cmdShowAll = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_chkRefresh = nullptr;
    QLabel *m_lblInfo = nullptr;
    QLabel *m_lblhidden = nullptr;
    QListWidget *m_lstTimers = nullptr;
    // The timer of each line: a line is never read back for its caption, which may hold " [".
    QList<QPointer<frmTimer>> m_listed;
};
