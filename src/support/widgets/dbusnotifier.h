#pragma once

#include "support/notifier.h"

#include <QObject>

// org.freedesktop.Notifications on the session bus. The call is asynchronous: a slow or missing
// service never holds up the timers, and its answer (or error) only goes to the log.
class DBusNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DBusNotifier(QObject *parent = nullptr);

    // `icon`: an icon name of the desktop's theme, or a file, the service may show beside the text
    // (empty: none).
    void setIcon(const QString &icon);
    void setApplicationName(const QString &name);
    // The program's desktop entry (its id, "com.kestrix.Timer"): the service groups the program's
    // notifications under it and takes its name and icon from there.
    void setDesktopEntry(const QString &id);

    void notify(const QString &summary, const QString &body) override;

private:
    QString m_icon;
    QString m_appName;
    QString m_desktopEntry;
};
