/*
 * Wraps a QSystemTrayIcon that is made on the first show and owned by this object. It turns the
 * icon's activation reasons into Tray's Activation values. The tooltip is kept even before the
 * icon exists, so toolTip returns it either way. hide and isShown are harmless before any show.
 */
#include "support/widgets/qttray.h"

bool QtTray::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::show(const QIcon &icon, const QString &toolTip) {
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, &QtTray::onActivated);
    }
    m_toolTip = toolTip;
    m_icon->setIcon(icon);
    m_icon->setToolTip(toolTip);
    m_icon->show();
}

void QtTray::hide() {
    if (m_icon)
        m_icon->hide();
}

bool QtTray::isShown() const {
    return m_icon && m_icon->isVisible();
}

void QtTray::setToolTip(const QString &toolTip) {
    m_toolTip = toolTip;
    if (m_icon)
        m_icon->setToolTip(toolTip);
}

void QtTray::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        Q_EMIT activated(Activation::Left);
        break;
    case QSystemTrayIcon::Context:
        Q_EMIT activated(Activation::Right);
        break;
    case QSystemTrayIcon::DoubleClick:
        Q_EMIT activated(Activation::Double);
        break;
    case QSystemTrayIcon::MiddleClick:
    // Middle clicks and unknown reasons emit nothing.
    case QSystemTrayIcon::Unknown:
        break;
    }
}
