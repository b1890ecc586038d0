#include "timer/main/frmmain.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timetext.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/traymenu.h"
#include "timer/engine/windowmenu.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTwipsPerPixel = 15;
} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent), m_lblCurrent(new QLabel(this)), m_timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppInfo::title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(4250 / kTwipsPerPixel, 5920 / kTwipsPerPixel);

    buildMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    m_lblCurrent->setFrameShape(QFrame::Panel);
    m_lblCurrent->setFrameShadow(QFrame::Sunken);
    m_lblCurrent->setMinimumHeight(24);
    m_lblCurrent->setToolTip(QStringLiteral("Click here to see a window of all running timers"));
    QFont bold = m_lblCurrent->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_lblCurrent->setFont(bold);
    const StoredColour back = ColourFromSetting(
        ReadINI(SettingsFile(), QStringLiteral("colour"), QStringLiteral("counter_BackColor")), 8421376);
    const StoredColour fore = ColourFromSetting(
        ReadINI(SettingsFile(), QStringLiteral("colour"), QStringLiteral("counter_ForeColor")), 16776960);
    m_lblCurrent->setAutoFillBackground(true);
    m_lblCurrent->setStyleSheet(
        QStringLiteral("QLabel#lblCurrent { background: rgb(%1,%2,%3); color: rgb(%4,%5,%6); }")
            .arg(back.red)
            .arg(back.green)
            .arg(back.blue)
            .arg(fore.red)
            .arg(fore.green)
            .arg(fore.blue));
    layout->addWidget(m_lblCurrent);
    m_panel = new NewTimerPanel(central);
    layout->addWidget(m_panel, 1);
    setCentralWidget(central);

    m_panel->loadFromSettings();
    NextTimer().glbRunEXE =
        ReadINI(SettingsFile(), QStringLiteral("run"), QStringLiteral("exefile")).trimmed();
    NextTimer().glbRunTMR =
        ReadINI(SettingsFile(), QStringLiteral("PRO"), QStringLiteral("glbRunTMR")).trimmed();
    NextTimer().clearRunFileOnStart =
        ReadINI(SettingsFile(), QStringLiteral("general"), QStringLiteral("ClearRunFileOnStart")).trimmed() ==
        QLatin1String("1");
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
                                     [] { QCoreApplication::exit(0); }});

    m_timeFormat = LongTimeFormat();
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &frmMain::tick);
    m_timer1->start();
    tick();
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
    const QString time = Platform::clock().now().time().toString(m_timeFormat);
    // setText with an unchanged text costs nothing, so the 100 ms tick stays cheap.
    const TimerCollection::Counts counts = TimerCollection::CountTimers();
    m_lblCurrent->setText(StatusLine(time, counts.total, counts.unfinished));
    frmTimerStatus::AutoRefresh();
}

void frmMain::showAbout() {
    Platform::prompter().ask(QStringLiteral("TIMER"),
                             QStringLiteral("TIMER\n\n") + AppInfo::title() + QStringLiteral("\n") +
                                 GetVersionText(),
                             Prompter::Buttons::Ok, Prompter::Icon::Information);
}

void frmMain::closeEvent(QCloseEvent *event) {
    // The close box never ends the program: the window goes out of the way.
    event->ignore();
    minimiseToTray();
}
