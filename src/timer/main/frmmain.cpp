#include "timer/main/frmmain.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/sound.h"
#include "support/timetext.h"
#include "support/widgets/elidedlabel.h"
#include "support/widgets/formposition.h"
#include "support/widgets/programstyle.h"
#include "timer/alarms/dailyalarms.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/traymenu.h"
#include "timer/engine/windowmenu.h"
#include "timer/main/favourites.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/programvalues.h"
#include "timer/main/startuplists.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent), m_lblCurrent(new ElidedLabel(this)), m_alarmReload(Platform::clock().now()),
      m_clockSetting(ClockSetting::of(Platform::clock().moment())) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppInfo::title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(TwipsToPixels(QSize(kWidth, kTallHeight)));

    // The window is narrow by design; with the style's spacing between the titles the last two
    // menus would hide behind an extension arrow. A style sheet would do it too, but the first one
    // of a program costs a tenth of its start.
    ProgramStyle::tightenMenuBar(menuBar());
    buildMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    m_lblCurrent->setFrameShape(QFrame::Panel);
    m_lblCurrent->setFrameShadow(QFrame::Sunken);
    // The panel's places are measured from the window's top, so the status line has a fixed height;
    // a line longer than the window is cut short with "..." rather than widening the window.
    m_lblCurrent->setFixedHeight(TwipsToPixels(NewTimerPanel::kStatusLineHeight));
    m_lblCurrent->setToolTip(QStringLiteral("Click here to see a window of all running timers"));
    m_lblCurrent->installEventFilter(this);
    QFont bold = m_lblCurrent->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_lblCurrent->setFont(bold);
    m_lblCurrent->setAutoFillBackground(true);
    layout->addWidget(m_lblCurrent);
    m_panel = new NewTimerPanel(central);
    layout->addWidget(m_panel, 1);
    setCentralWidget(central);
    setStatusColours(ColourFromBgr(DesignedColours::kCounter.back),
                     ColourFromBgr(DesignedColours::kCounter.fore));

    m_windowMenu->onRefreshList = [this] { m_panel->refillLaunchTimerList(); };
    connect(m_panel, &NewTimerPanel::arrangeVerticalRequested, this,
            [] { ArrangeTimers(Arrangement::Vertical); });
    if (QAction *begin = menuAction(QStringLiteral("mnuBegin"))) {
        begin->setEnabled(true);
        connect(begin, &QAction::triggered, m_panel, [this] { m_panel->Begin(); });
    }
    m_trayMenu = new TrayMenu(this, {[this] { m_panel->Begin(); },
                                     [this] {
                                         m_panel->selectKind(0);
                                         m_panel->Begin();
                                     },
                                     [] { SaveRunningTimers(); }, [this] { endNow(); }});

    m_timeFormat = LongTimeFormat();
    // A finish that cannot be heard is said once, here, for a few seconds.
    SetNoSoundOutputHandler([self = QPointer<frmMain>(this)] {
        if (!self)
            return;
        self->m_soundNoteSeconds = kSoundNoteSeconds;
        self->showStatusLine(SharedTicker::instance().roundNow());
    });
    SharedTicker::instance().add(this);
    tick();
}

frmMain::~frmMain() {
    SetNoSoundOutputHandler({});
    SharedTicker::instance().remove(this);
}

void frmMain::Form_Load() {
    // The tray menu and the panel's two quick menus are pop-ups of their own, never in the menu bar.
    InitDiary(SettingsFile());
    Program().startupListFile = AppInfo::inDataFolder(QStringLiteral("STARTUP.TXT"));
    LoadFormPosition(this, SettingsFile(), true);
    applyScreenVersion();
    LoadSecondCsvFile();
    m_panel->setPickerTenMinutesOn();
    m_panel->loadFromSettings();
    NextTimer().glbRunTMR = Settings::readText(SettingKey::NextTimerFile);
    m_panel->selectKind(1);
    // The old load let pending events run here and after the Favorites menu; nothing below waits
    // for them, and a nested event loop in the middle of the load is what this program avoids.
    show();
    LoadFavMenu(m_favourites);
    setWindowTitle(AppInfo::title());
    m_panel->showLaunchTimer(NextTimer().glbRunTMR);
    Program().loadAlarmsAtStartup = Settings::readBool(SettingKey::LoadAlarmsAtStartup);
    if (Program().loadAlarmsAtStartup)
        LoadAlarms();
    ReadMainWindowSwitches();
    if (Program().loadPrevious)
        LoadPreviousTimers();
    if (Program().launchStartupList)
        LoadTimersFromList(Program().startupListFile);
    TimerCollection::RefreshTimerMenu();
    setStatusColours(
        ColourFromSetting(Settings::read(SettingKey::CounterBackColour), DesignedColours::kCounter.back),
        ColourFromSetting(Settings::read(SettingKey::CounterForeColour), DesignedColours::kCounter.fore));
}

bool frmMain::KeepsStoredSize(const QString &screenVersion) {
    return screenVersion.startsWith(QLatin1String("1.4"));
}

void frmMain::applyScreenVersion() {
    const QString version = Settings::read(SettingKey::ScreenVersion);
    if (KeepsStoredSize(version))
        return;
    Settings::write(SettingKey::ScreenVersion, QStringLiteral("%1.%2.%3")
                                                   .arg(AppInfo::versionMajor())
                                                   .arg(AppInfo::versionMinor())
                                                   .arg(AppInfo::versionRevision()));
    resize(TwipsToPixels(QSize(kWidth, kShortHeight)));
    if (PixelsToTwips(height()) < kMinimumInnerHeight)
        resize(TwipsToPixels(QSize(kWidth, kTallHeight)));
}

void frmMain::setStatusColours(const StoredColour &back, const StoredColour &fore) {
    // A palette, not a style sheet: the line changes every second, and a style sheet would put each
    // change through a style pass.
    QPalette colours = m_lblCurrent->palette();
    colours.setColor(QPalette::Window, QColor(back.red, back.green, back.blue));
    colours.setColor(QPalette::WindowText, QColor(fore.red, fore.green, fore.blue));
    m_lblCurrent->setPalette(colours);
}

QString frmMain::NoSoundStatusLine() {
    return QStringLiteral("No sound can be heard: no audio output was found");
}

QString frmMain::StatusLine(const QString &timeText, int timerCount, int runningCount) {
    const QString word = timerCount == 1 ? QStringLiteral(" Timer") : QStringLiteral(" Timers");
    // The blank before the count is part of the number's text.
    const QString count = QLatin1Char(' ') + QString::number(timerCount);
    if (timerCount == runningCount)
        return QStringLiteral(" Current Time is ") + timeText + QStringLiteral("  ") + count + word;
    return QStringLiteral(" Time is ") + timeText + QLatin1Char(' ') + count + word + QStringLiteral(" [") +
           QString::number(runningCount) + QStringLiteral(" running]");
}

void frmMain::tick() {
    const Moment moment = SharedTicker::instance().roundMoment();
    const QDateTime &now = moment.local;
    // A change of zone or summer time, or a clock someone set: paused and finished timers show
    // their times of day as the clock now reads them (running ones do so on their own tick).
    if (m_clockSetting.movedAt(moment)) {
        m_clockSetting = ClockSetting::of(moment);
        TimerCollection::FollowClock(moment);
    }
    // Checked on every tick, so the schedule knows when the previous check was even while the
    // reload is switched off.
    if (Program().alarmReloadTime != m_reloadText) {
        m_reloadText = Program().alarmReloadTime;
        m_reloadTime = ReloadTimeOfDay(m_reloadText);
    }
    // The reload closes and opens windows and may ask: a tick only computes, so it comes after.
    if (m_alarmReload.check(now, m_reloadTime) && Program().reloadAlarmsMidnight)
        QTimer::singleShot(0, this, [] { ReloadDailyAlarms(); });
    // What changes while the window rests is this second: drawn in the tick, not in another turn of
    // the event loop. Other changes of the line (timers coming and going, maybe many in one turn)
    // reach the screen together.
    if (m_soundNoteSeconds > 0)
        --m_soundNoteSeconds;
    showStatusLine(now, ElidedLabel::Paint::Now);
    m_panel->showWhenAlarmIsDue(now);
    frmTimerStatus::AutoRefresh();
}

void frmMain::refreshStatusLine() {
    showStatusLine(SharedTicker::instance().roundNow());
}

void frmMain::showStatusLine(const QDateTime &now, ElidedLabel::Paint paint) {
    // Nobody sees a hidden or minimised window: it is not painted, and catches up as it shows.
    if (!isVisible() || isMinimized())
        return;
    if (m_soundNoteSeconds > 0) {
        m_lblCurrent->setText(NoSoundStatusLine(), paint);
        return;
    }
    const QString time = now.time().toString(m_timeFormat);
    const TimerCollection::Counts counts = TimerCollection::CountTimers();
    m_lblCurrent->setText(StatusLine(time, counts.total, counts.unfinished), paint);
}

void frmMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    showStatusLine(SharedTicker::instance().roundNow());
}

void frmMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        showStatusLine(SharedTicker::instance().roundNow());
}

void frmMain::showAbout() {
    Platform::prompter().ask(QStringLiteral("TIMER"),
                             QStringLiteral("TIMER\n\n") + AppInfo::title() + QStringLiteral("\n") +
                                 GetVersionText(),
                             Prompter::Buttons::Ok, Prompter::Icon::Information);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_lblCurrent && event->type() == QEvent::MouseButtonRelease)
        frmTimerStatus::Open(this);
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *event) {
    // The close box never ends the program: the window goes out of the way.
    event->ignore();
    minimiseToTray();
}
