#pragma once

#include "support/notifier.h"

#include <QObject>

// org.freedesktop.Notifications on the session bus. The call is asynchronous: a slow or missing
// service never holds up the timers, and its answer (or error) only goes to the log.
class DBusNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DBusNotifier(QObject *parent = nullptr);

    // `iconPath`: a file the service may show beside the text (empty: none).
    void setIcon(const QString &iconPath);
    void setApplicationName(const QString &name);

    void notify(const QString &summary, const QString &body) override;

private:
    QString m_icon;
    QString m_appName;
};
