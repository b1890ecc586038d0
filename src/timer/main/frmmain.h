#pragma once

#include "support/widgets/elidedlabel.h"
#include "timer/alarms/dailyalarms.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
#include "timer/settings/settingsfile.h"

#include <QMainWindow>

class QAction;
class NewTimerPanel;
class TrayMenu;
class WindowMenu;
class QMenu;

// The main window: the status line across the top and the panel that begins new timers.
class frmMain : public QMainWindow, private TickClient {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's size in twips: the width, the height the layout rule sets first, the height it
    // ends with when the inside is lower than kMinimumInnerHeight.
    static constexpr int kWidth = 4250;
    static constexpr int kShortHeight = 5355;
    static constexpr int kTallHeight = 5920;
    static constexpr int kMinimumInnerHeight = 6320;

    // The load: the diary, the window's place and size, the panel's values from the settings, the
    // window shown, the Favorites menu, daily alarms and the timers started at start-up, the
    // Window menu's list and the status line's colours.
    void Form_Load();

    // A ScreenVersion of the old 1.4 layout keeps the size the window had stored; any other is
    // replaced by this version and the window takes its designed size.
    static bool KeepsStoredSize(const QString &screenVersion);

    // " Current Time is <time>   0 Timers": the status line for `timeText` and the timer counts.
    static QString StatusLine(const QString &timeText, int timerCount, int runningCount);
    // What the status line says for a while when a sound cannot be heard.
    static QString NoSoundStatusLine();

    // File > Exit: asks when timers are running; when the program then ends, the open timers are
    // kept for the next start and the panel's boxes saved.
    void EndProgram();

    // The Window menu's list of timers (the collection calls it through its hook).
    void showTimerList(const QList<TimerCollection::TimerMenuEntry> &entries);

    NewTimerPanel *panel() const { return m_panel; }

    // The status line now, for the collection to call when the timers' counts change.
    void refreshStatusLine();

    // The menu entry of that objectName (tests and the parts that enable entries as they land).
    QAction *menuAction(const QString &objectName) const;

    // What Exit saves, without asking: the desktop session is ending or the program was told to
    // stop (SIGTERM). The program then ends.
    void EndSession();

    // The status line's background and text colours (the counter's, as the colour options keep
    // them).
    void setStatusColours(const StoredColour &back, const StoredColour &fore);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The status line's clock: once a second, in the first round of the clock the timer windows
    // share, so its second changes with theirs and, with no timer running, the program wakes once
    // a second.
    bool clockEnabled() const override { return true; }
    int clockInterval() const override { return 1000; }
    void clockTick() override { tick(); }
    void tick();
    void showStatusLine(const QDateTime &now, ElidedLabel::Paint paint = ElidedLabel::Paint::Later);
    void showAbout();
    void buildMenus();
    void chooseSound();
    // File > "Load Daily Alarms": the editor first when there is no list yet.
    void loadDailyAlarms();
    void showWhatsNew();
    void minimiseToTray();
    void applyScreenVersion();
    void saveAtExit();
    // The end of Exit once the running timers are saved: the panel's boxes, then the program ends.
    void endNow();

    static constexpr int kSoundNoteSeconds = 10;
    int m_soundNoteSeconds = 0;
    NewTimerPanel *m_panel = nullptr;
    WindowMenu *m_windowMenu = nullptr;
    TrayMenu *m_trayMenu = nullptr;
    QMenu *m_favourites = nullptr;
    ElidedLabel *m_lblCurrent;
    QString m_timeFormat;
    AlarmReloadSchedule m_alarmReload;
    // How the clock was set at the previous tick: the timers follow when the zone or the clock moves.
    ClockSetting m_clockSetting;
    // The reload time's text and what it reads as: read again only when the option changes.
    QString m_reloadText;
    QTime m_reloadTime{0, 0};
};
