#include "timer/main/frmmain.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timetext.h"
#include "timer/main/frmproducts.h"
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

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // Ends at once: the timer windows do not run their closing steps.
    connect(exit, &QAction::triggered, qApp, [] { QCoreApplication::exit(0); });
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction *products = help->addAction(QStringLiteral("Other Products from Kestrix Software..."));
    products->setObjectName(QStringLiteral("mnuOtherProducts"));
    connect(products, &QAction::triggered, this, [this] { frmProducts::showProducts(this); });
    QAction *about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    about->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(about, &QAction::triggered, this, &frmMain::showAbout);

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
    layout->addStretch(1);
    auto *lblProduct = new QLabel(AppInfo::title() + QStringLiteral("\n") + GetVersionText(), central);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblProduct->setAlignment(Qt::AlignCenter);
    lblProduct->setEnabled(false);
    layout->addWidget(lblProduct);
    layout->addStretch(1);
    setCentralWidget(central);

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
    m_lblCurrent->setText(StatusLine(time, 0, 0));
}

void frmMain::showAbout() {
    Platform::prompter().ask(QStringLiteral("TIMER"),
                             QStringLiteral("TIMER\n\n") + AppInfo::title() + QStringLiteral("\n") +
                                 GetVersionText(),
                             Prompter::Buttons::Ok, Prompter::Icon::Information);
}

void frmMain::closeEvent(QCloseEvent *event) {
    // Until the tray icon arrives, the close box ends the program.
    event->accept();
    QCoreApplication::exit(0);
}
