#include "timer/engine/frmtimerstatus.h"

#include "support/widgets/formposition.h"
#include "timer/engine/windowmenu.h"
#include "timer/settings/settingsfile.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

QPointer<frmTimerStatus> g_open;

QRect twips(int left, int top, int width, int height) {
    return TwipsToPixels(QRect(left, top, width, height));
}

} // namespace

frmTimerStatus::frmTimerStatus(QWidget *owner) : QWidget(nullptr, Qt::Window) {
    // No parent: a child window would go when the main window hides itself in the tray, and this
    // window is independent of the tray.
    setObjectName(QStringLiteral("frmTimerStatus"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Timer Status"));
    resize(TwipsToPixels(QSize(3435, 3210)));

    m_cmdShowAll = new QPushButton(QStringLiteral("Show All"), this);
    m_cmdShowAll->setObjectName(QStringLiteral("cmdShowAll"));
    m_cmdShowAll->setGeometry(twips(0, 0, 1095, 375));
    m_command1 = new QPushButton(QStringLiteral("Hide All"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twips(1080, 0, 1095, 375));
    // A check box drawn as a push button: it stays pressed while checked.
    m_chkRefresh = new QPushButton(QStringLiteral("Auto Refresh"), this);
    m_chkRefresh->setObjectName(QStringLiteral("chkRefresh"));
    m_chkRefresh->setCheckable(true);
    m_chkRefresh->setGeometry(twips(2160, 0, 1335, 375));
    m_lblInfo = new QLabel(QStringLiteral("There are 0 timers running"), this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setAlignment(Qt::AlignCenter);
    // The summary with its finished part is longer than the designed window is wide: it wraps, and
    // the labels and the list below it move down (placeBelowSummary).
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setGeometry(twips(0, 360, 3495, 255));
    m_lblhidden = new QLabel(QStringLiteral("( 2 are hidden )"), this);
    m_lblhidden->setObjectName(QStringLiteral("lblhidden"));
    m_lblhidden->setAlignment(Qt::AlignCenter);
    m_lblhidden->setGeometry(twips(0, 630, 2055, 255));
    m_lstTimers = new QListWidget(this);
    m_lstTimers->setObjectName(QStringLiteral("lstTimers"));
    m_lstTimers->setGeometry(twips(0, 960, 3435, 1620));

    connect(m_cmdShowAll, &QPushButton::clicked, this, [this] {
        TimerCollection::UnhideAllTimers();
        FillStatusList();
        ArrangeTimers(Arrangement::Vertical);
    });
    connect(m_command1, &QPushButton::clicked, this, [this] {
        TimerCollection::HideAllTimers();
        FillStatusList();
    });
    // A list that rebuilds every second cannot be clicked reliably, so it is off meanwhile.
    connect(m_chkRefresh, &QPushButton::toggled, this,
            [this](bool checked) { m_lstTimers->setEnabled(!checked); });
    connect(m_lstTimers, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int row = m_lstTimers->row(item);
        if (row < 0 || row >= m_listed.size() || !m_listed[row])
            return;
        QPointer<frmTimerStatus> self(this);
        BringForward(m_listed[row]);
        if (self)
            FillStatusList();
    });

    m_lstTimers->setEnabled(true);
    FillStatusList();
    const StoredPlace stored = ReadStoredPlace(SettingsFile(), objectName());
    if (stored.left == 0 && stored.top == 0 && stored.width == 0 && stored.height == 0)
        centreOn(owner);
    else
        LoadFormPosition(this, SettingsFile(), false);
}

frmTimerStatus::~frmTimerStatus() = default;

void frmTimerStatus::centreOn(QWidget *owner) {
    QWidget *o = owner ? owner->window() : nullptr;
    QScreen *screen = o && o->isVisible() ? o->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect frame = frameGeometry();
    frame.moveCenter(o && o->isVisible() ? o->frameGeometry().center() : area.center());
    if (area.isValid()) {
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    move(frame.topLeft());
}

frmTimerStatus *frmTimerStatus::Open(QWidget *owner) {
    if (!g_open)
        g_open = new frmTimerStatus(owner);
    g_open->show();
    g_open->raise();
    g_open->activateWindow();
    return g_open;
}

frmTimerStatus *frmTimerStatus::Current() {
    return g_open;
}

void frmTimerStatus::ShowReportIfOpen(const TimerCollection::StatusReport &report) {
    if (g_open)
        g_open->ShowReport(report);
}

void frmTimerStatus::AutoRefresh() {
    if (g_open && g_open->m_chkRefresh->isChecked())
        g_open->FillStatusList();
}

void frmTimerStatus::HideIfOpen() {
    if (g_open)
        g_open->hide();
}

void frmTimerStatus::ShowReport(const TimerCollection::StatusReport &report) {
    // Rebuilt only when the lines change: Auto Refresh runs every second and a rebuilt list loses
    // its selection and scroll position.
    QStringList shown;
    for (int i = 0; i < m_lstTimers->count(); ++i)
        shown.append(m_lstTimers->item(i)->text());
    if (shown != report.lines) {
        m_lstTimers->clear();
        m_lstTimers->addItems(report.lines);
    }
    m_listed = report.windows;
    m_lstTimers->setVisible(report.listVisible);
    m_lblInfo->setText(report.summary);
    m_lblhidden->setText(report.hiddenLabel);
    placeBelowSummary();
}

void frmTimerStatus::FillStatusList() {
    ShowReport(TimerCollection::BuildStatusReport());
    TimerCollection::UpdateTrayTip();
}

void frmTimerStatus::BringForward(frmTimer *window) {
    if (!TimerCollection::IsLiveTimer(window))
        return;
    window->show();
    window->setWindowState(window->windowState() &
                           ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    window->raise();
    window->activateWindow();
}

void frmTimerStatus::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_chkRefresh->resize(qMax(0, width() - m_chkRefresh->x()), m_chkRefresh->height());
    placeBelowSummary();
}

void frmTimerStatus::placeBelowSummary() {
    // The designed places: the summary one line high, the hidden count right under it, the list a
    // little lower; a summary of two lines moves the other two down by its second line.
    constexpr int kSummaryHeight = TwipsToPixels(255);
    constexpr int kHiddenGap = TwipsToPixels(630 - 360 - 255);
    constexpr int kListGap = TwipsToPixels(960 - 630 - 255);
    const int inner = qMax(0, width() - m_lstTimers->x());
    m_lblInfo->resize(inner, qMax(kSummaryHeight, m_lblInfo->heightForWidth(inner)));
    m_lblhidden->setGeometry(m_lblhidden->x(), m_lblInfo->geometry().bottom() + 1 + kHiddenGap, inner,
                             m_lblhidden->height());
    const int listTop = m_lblhidden->geometry().bottom() + 1 + kListGap;
    m_lstTimers->setGeometry(m_lstTimers->x(), listTop, inner, qMax(0, height() - listTop));
}

void frmTimerStatus::closeEvent(QCloseEvent *event) {
    SaveFormPosition(this, SettingsFile());
    QWidget::closeEvent(event);
}
