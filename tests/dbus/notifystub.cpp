// A stand-in notification service for the tests: owns org.freedesktop.Notifications on the session
// bus and appends "summary|body|app icon|desktop-entry hint" of every Notify call as a line to the file named
// on its command line. Prints "ready" once the name is its own.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QVariantMap>
#include <cstdio>

// Exported with ExportAllSlots under the standard notifications interface name, so each public
// slot becomes a method a client can call over the bus.
class NotificationStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationStub(const QString &record) : m_record(record) {}

public Q_SLOTS:
    // Writes summary, body, icon and the desktop-entry hint joined by pipes. A pipe inside a field
    // is not escaped, which is why the tests compare whole lines.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints,
                int expireTimeout) {
        Q_UNUSED(appName);
        Q_UNUSED(replacesId);
        Q_UNUSED(actions);
        Q_UNUSED(expireTimeout);
        QFile file(m_record);
        // Empty text when the caller sent no desktop-entry hint.
        const QString entry = hints.value(QStringLiteral("desktop-entry")).toString();
        // The file is opened in append mode on each call, so every call's line is kept and a test
        // can delete the file between cases.
        if (file.open(QIODevice::Append))
            file.write((summary + QLatin1Char('|') + body + QLatin1Char('|') + appIcon + QLatin1Char('|') +
                        entry + QLatin1Char('\n'))
                           .toUtf8());
        // Ids count up from 1 for each run of the process; replacesId is ignored, so every call
        // gets a new id.
        return ++m_lastId;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    // The return value is the server name. Under QtDBus the three non-const reference parameters
    // become the reply's output arguments.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion) {
        vendor = QStringLiteral("kestrix tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notifystub");
    }

private:
    QString m_record;
    uint m_lastId = 0;
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Exit codes 2, 3 and 4 separate a missing record path, a failed object export and a failed
    // claim on the bus name.
    if (argc < 2)
        return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationStub stub(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &stub,
                            QDBusConnection::ExportAllSlots))
        return 3;
    if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 4;
    // Flushed at once, so a parent waiting on the pipe sees "ready" only after the name is owned.
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "notifystub.moc"
