#pragma once

#include "support/tray.h"

#include <QSystemTrayIcon>

// Tray on QSystemTrayIcon, which is made on the first show: a program that never goes to the tray
// never registers an icon with the desktop.
class QtTray : public Tray {
    Q_OBJECT
public:
    using Tray::Tray;

    bool isAvailable() const override;
    void show(const QIcon &icon, const QString &toolTip) override;
    void hide() override;
    bool isShown() const override;
    void setToolTip(const QString &toolTip) override;
    QString toolTip() const override { return m_toolTip; }

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon *m_icon = nullptr;
    QString m_toolTip;
};
