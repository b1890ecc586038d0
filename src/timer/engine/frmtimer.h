#pragma once

#include "timer/engine/ticker.h"
#include "timer/engine/timerlayout.h"
#include "timer/engine/timerstate.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class ElidedLabel;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// A timer's small window: shows its TimerState and forwards the user's actions to TimerLogic.
class frmTimer : public QWidget, public TickClient {
    Q_OBJECT
public:
    // A window of `kind`: its kind word and its colours. CreateTimerWindow gives it its values.
    explicit frmTimer(TimerKind kind, QWidget *parent = nullptr);
    ~frmTimer() override;

    TimerState &state() { return m_state; }
    const TimerState &state() const { return m_state; }

    // Shows the state's current values in the controls (only what changed is touched).
    void refresh();

    // One clock update now (creation and the Restart button use it).
    void UpdateTimer(bool testFinish = true);

    // The zone or the wall clock has moved: the times of day shown are worked out again, also while
    // the timer is paused or finished.
    void followClock(const Moment &now);

    // What the finish does. The tick posts it, so it never runs inside a tick.
    void ActivateAlarms();

    // Closing because the timer finished keeps its reminder boxes.
    void closeFinished();

    // The finished look: "(FINISHED) ", the items a finished timer no longer offers, normal state.
    void showFinished();

    // The buttons and the menu items of the same names.
    void Start();
    void Stop();
    void RestartButton();
    void RestartThisCounter();
    void DisplayFullScreen();
    void DisplayNormal();
    void DisplaySmall();

    // Opens the pop-up menu at `globalPos` without waiting for it (popup(), never exec()).
    void ShowPopupMenu(const QPoint &globalPos);
    QMenu *popupMenu() const { return m_menu; }

    // How many times refresh() has changed what a control shows. A tick that changes nothing shown
    // must leave it as it was: every window ticks ten times a second.
    int controlWrites() const { return m_controlWrites; }

    // True from the moment the window starts to close: its clock and its handlers leave it alone.
    bool isClosing() const { return m_closing; }

    // TickClient
    bool clockEnabled() const override;
    int clockInterval() const override;
    void clockTick() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    QAction *addMenuItem(const char *name, const QString &text, void (frmTimer::*slot)());
    void setUp(TimerKind kind);

    void applyLayout();
    void applyDisplaySize(QSize twips);
    QSize screenTwips() const;

    void resetCounterAsking();
    void countUp();
    void countDown();
    void saveToFavourites();
    void toggleAlwaysOnTop();
    void showProperties();
    void killThisTimer();
    void minimiseTimer();
    void hideTimer();
    void swapFrames();
    void showReminders();
    void diaryClicked(bool checked);
    void captionEdited(const QString &text);

    TimerState m_state;
    TimerLayout::Layout m_layout;
    bool m_closing = false;
    bool m_keepReminders = false;
    // Whether the user was told that this timer's next timer is not started.
    bool m_chainRefusalTold = false;

    // The steps of closing before the window goes; false when it hides instead.
    bool runClosingRule();
    bool m_registered = false;
    // The clock as the ticker last heard of it: it sleeps while no clock is on and is woken when
    // this one comes on.
    bool m_clockOn = false;
    // Wayland alone: "Always on Top" stays grey.
    bool m_canPlaceWindows = true;
    // What the tooltip of "Stop at" (the stop with its date) was worked out for.
    struct StopTipFor {
        QString stop;
        bool running = false;
        qint64 originMs = 0;
        QDateTime armedAt;
        bool operator==(const StopTipFor &) const = default;
    };
    StopTipFor m_stopTipFor;
    void showStopDate();
    // The finish disables some menu items and the diary box for good: a counter reset after it
    // runs again, but these stay off.
    bool m_finishLocked = false;
    // Which of the two frames lies on top when a resize shows both: the one last shown alone.
    bool m_remindersOnTop = false;
    // The inner size, in twips, the controls were last laid out for.
    QSize m_laidOutFor;

    // The colours last painted (-1: none yet), so an unchanged colour is not painted again.
    int m_shownFore = -1;
    int m_shownBack = -1;
    int m_shownTypeFore = -1;
    int m_shownTypeBack = -1;
    int m_shownIndicatorFore[4] = {-1, -1, -1, -1};
    int m_shownIndicator[4] = {-1, -1, -1, -1};
    bool m_shownHidden = false;
    int m_controlWrites = 0;

    QGroupBox *m_frame1 = nullptr;
    QLabel *m_lblType = nullptr;
    ElidedLabel *m_lblTime = nullptr;
    QFrame *m_framePushButtons = nullptr;
    QPushButton *m_cmdReset = nullptr;
    QPushButton *m_cmdGo = nullptr;
    QPushButton *m_command1 = nullptr;
    QFrame *m_frameReminders = nullptr;
    QLabel *m_lblSound = nullptr;
    QLabel *m_lblPopup = nullptr;
    QLabel *m_lblRun = nullptr;
    QLabel *m_lblRestart = nullptr;
    QLabel *m_label1[5] = {};
    ElidedLabel *m_lblStart = nullptr;
    ElidedLabel *m_lblElapsed = nullptr;
    ElidedLabel *m_lblStop = nullptr;
    QLabel *m_lblCountExactly = nullptr;
    QPushButton *m_cmdMenu = nullptr;
    QCheckBox *m_chkLogDiary = nullptr;
    QLineEdit *m_richTextBox1 = nullptr;
    QLabel *m_lblCat = nullptr;
    QLabel *m_lblTimerType = nullptr;
    QLabel *m_lblrunTMR = nullptr;

    QMenu *m_menu = nullptr;
    QAction *m_mnuPCountUp = nullptr;
    QAction *m_mnuPCountDown = nullptr;
    QAction *m_mnuPSave = nullptr;
    QAction *m_mnuPAlwaysOnTop = nullptr;
    QAction *m_mnuPProperties = nullptr;
    QAction *m_mnuPStart = nullptr;
    QAction *m_mnuPStop = nullptr;
    QAction *m_mnuPReset = nullptr;
    QAction *m_mnuPSnooze = nullptr;
    QAction *m_mnuPD1 = nullptr;
    QAction *m_mnuPrestart = nullptr;
    QAction *m_mnuTimerKill = nullptr;
    QAction *m_mnuTimerMinimise = nullptr;
    QAction *m_mnuTimerHide = nullptr;
    QAction *m_mnuDisplayLarge = nullptr;
    QAction *m_mnuDisplayNormal = nullptr;
    QAction *m_mnuDisplaySmall = nullptr;
};
