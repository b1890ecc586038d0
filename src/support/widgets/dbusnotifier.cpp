#include "support/widgets/dbusnotifier.h"

#include "support/modlog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const char *const kService = "org.freedesktop.Notifications";
const char *const kPath = "/org/freedesktop/Notifications";
const char *const kInterface = "org.freedesktop.Notifications";
// The service's own default display time.
constexpr int kDefaultExpiry = -1;
} // namespace

DBusNotifier::DBusNotifier(QObject *parent) : QObject(parent) {}

void DBusNotifier::setIcon(const QString &icon) {
    m_icon = icon;
}

void DBusNotifier::setDesktopEntry(const QString &id) {
    m_desktopEntry = id;
}

void DBusNotifier::setApplicationName(const QString &name) {
    m_appName = name;
}

void DBusNotifier::notify(const QString &summary, const QString &body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus (a console login, a service account): nothing to show it
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    if (!m_desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    call << m_appName << uint(0) << m_icon << summary << body << QStringList() << hints
         << int(kDefaultExpiry);
    // Asynchronous even when the bus has to start the service first (some desktops start theirs
    // on the first notification); the answer arrives in the event loop or not at all.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError() && reply.error().type() != QDBusError::ServiceUnknown)
            WriteLog(QStringLiteral("Desktop notification failed: ") + reply.error().message(), 3);
        w->deleteLater();
    });
}
