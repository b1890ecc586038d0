// The timer window's pop-up menu, display sizes, and showing, hiding and closing.
#include "timer/engine/frmtimer.h"
#include "timer/engine/timerwidgets.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/sound.h"
#include "support/timetext.h"
#include "support/widgets/elidedlabel.h"
#include "support/widgets/formposition.h"
#include "support/widgets/frmtextview.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerlogic.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <cmath>

using namespace TimerWidgets;

// ---- the pop-up menu ---------------------------------------------------------------------------

void frmTimer::ShowPopupMenu(const QPoint &globalPos) {
    if (m_closing)
        return;
    m_mnuPSnooze->setVisible(false);
    m_mnuPD1->setVisible(false);
    switch (m_state.kind()) {
    case TimerKind::Alarm:
        for (QAction *a : {m_mnuPStop, m_mnuPStart, m_mnuPReset, m_mnuPrestart})
            a->setVisible(false);
        break;
    case TimerKind::Counter:
        for (QAction *a : {m_mnuPStop, m_mnuPStart, m_mnuPReset})
            a->setVisible(false);
        m_mnuPrestart->setVisible(true);
        break;
    case TimerKind::Stopwatch:
        for (QAction *a : {m_mnuPStop, m_mnuPStart, m_mnuPReset, m_mnuPD1})
            a->setVisible(true);
        m_mnuPrestart->setVisible(false);
        break;
    }
    refresh();
    m_menu->popup(globalPos);
}

bool frmTimer::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && watched == m_command1) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            showReminders();
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease || watched == m_command1)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);
    // A click is a left button released over the control it was pressed on.
    if (mouse->button() != Qt::LeftButton || !widget->rect().contains(mouse->position().toPoint()))
        return false;
    if (watched == m_lblRestart)
        swapFrames();
    else
        ShowPopupMenu(mouse->globalPosition().toPoint());
    return false;
}

void frmTimer::mousePressEvent(QMouseEvent *event) {
    // Presses on controls that ignore the mouse come up to the window too; only its own background
    // opens the menu.
    if (!childAt(event->position().toPoint())) {
        ShowPopupMenu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// ---- sizes -------------------------------------------------------------------------------------

QSize frmTimer::screenTwips() const {
    const QScreen *s = screen();
    return toTwips(s ? s->geometry().size() : QSize(1024, 768));
}

void frmTimer::DisplayFullScreen() {
    const QSize screenSize = screenTwips();
    TimerLayout::DisplayFullScreen(m_layout, screenSize);
    const QScreen *s = screen();
    move(s ? s->geometry().topLeft() : QPoint(0, 0));
    applyDisplaySize(screenSize);
}

void frmTimer::DisplayNormal() {
    applyDisplaySize(TimerLayout::DisplayNormal(m_layout));
}

void frmTimer::DisplaySmall() {
    applyDisplaySize(TimerLayout::DisplaySmall(m_layout));
}

void frmTimer::applyDisplaySize(QSize twips) {
    resize(toPixels(twips));
    // The rule runs now rather than from the resize event: an unchanged size sends none, and a
    // window not yet shown gets its event only when it appears.
    applyLayout();
}

void frmTimer::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The resize a window receives when it first appears, or when a size is set again, would only
    // repeat the last layout, and undo the frame the timer's kind chose.
    if (toTwips(size()) != m_laidOutFor)
        applyLayout();
}

void frmTimer::applyLayout() {
    const QSize inner = toTwips(size());
    m_laidOutFor = inner;
    TimerLayout::Apply(m_layout, inner.width(), inner.height(), screenTwips());

    m_frame1->setGeometry(toPixels(m_layout.frame1));
    m_lblType->setGeometry(toPixels(m_layout.lblType));
    m_lblTime->setGeometry(toPixels(m_layout.lblTime));
    if (m_lblTime->font().pointSizeF() != m_layout.timeFontSize)
        m_lblTime->setFont(namedFont(QStringLiteral("Arial"), m_layout.timeFontSize));
    m_framePushButtons->setGeometry(toPixels(m_layout.framePushButtons));
    m_frameReminders->setGeometry(toPixels(m_layout.frameReminders));
    m_cmdMenu->setGeometry(toPixels(m_layout.cmdMenu));
    m_chkLogDiary->setGeometry(toPixels(m_layout.chkLogDiary));
    m_label1[3]->setGeometry(toPixels(m_layout.captionLabel));
    m_richTextBox1->setGeometry(toPixels(m_layout.caption));
    m_label1[4]->setGeometry(toPixels(m_layout.categoryLabel));
    m_lblCat->setGeometry(toPixels(m_layout.category));

    m_state.pushButtonsVisible = m_layout.framesVisible;
    m_state.remindersVisible = m_layout.framesVisible;
    refresh();
}

// ---- showing, hiding, closing ------------------------------------------------------------------

void frmTimer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_state.hidden = false;
        m_shownHidden = false;
    }
}

void frmTimer::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && !m_closing) {
        m_state.hidden = true;
        m_shownHidden = true;
    }
}

void frmTimer::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // A minimised window keeps counting but paints nothing; it is drawn afresh as it comes back.
    if (event->type() == QEvent::WindowStateChange)
        setUpdatesEnabled(!isMinimized());
}

void frmTimer::closeEvent(QCloseEvent *event) {
    if (!m_closing && !runClosingRule()) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        // The clock stops first, so no tick reaches a window that is going.
        m_closing = true;
        m_state.running = false;
        m_menu->hide();
        m_state.tag = TimerState::closedTag();
        TimerCollection::FillStatusList();
        SaveFormPosition(this, SettingsFile());
        if (m_registered) {
            SharedTicker::instance().remove(this);
            m_registered = false;
        }
    }
    event->accept();
}
