/*
 * Picks a folder the program can write its files into: the preferred folder unless it lies under
 * /opt or /usr or refuses a test file, otherwise the per-user data folder, created on demand.
 * WarnWhenNothingCanBeSaved checks the data folder and queues one warning that names both folders.
 */
#include "support/userdata.h"

#include "support/appinfo.h"
#include "support/platform.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString PerUserDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/kestrix"));
}

bool CanWriteInFolder(const QString &folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Permission bits say nothing about read-only mounts or root, so try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kestrix-probe-XXXXXX")));
    // The probe is removed when it goes out of scope, so nothing is left behind in the folder.
    return probe.open();
}

bool IsInstalledProgramFolder(const QString &folder) {
    if (folder.isEmpty())
        return false;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path, so its cleaned absolute path is checked
    // instead: "/usr/../opt/x" still becomes "/opt/x".
    const QString path = canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
    // The root must match whole or be followed by "/", so "/usrlocal" or "/optx" is not counted.
    for (const QLatin1String root : {QLatin1String("/opt"), QLatin1String("/usr")})
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

QString WritableFolderFor(const QString &preferred) {
    if (!IsInstalledProgramFolder(preferred) && CanWriteInFolder(preferred))
        return preferred;
    const QString own = PerUserDataFolder();
    // A failed mkpath is not checked here; the write test below catches it.
    QDir().mkpath(own);
    if (CanWriteInFolder(own))
        return own;
    return QString();
}

bool WarnWhenNothingCanBeSaved() {
    if (CanWriteInFolder(AppInfo::dataFolder()))
        return true;
    Platform::prompter().enqueue(AppInfo::title(),
                                 QStringLiteral("Nothing can be saved: neither the program folder ") +
                                     AppInfo::programFolder() + QStringLiteral(" nor the folder ") +
                                     PerUserDataFolder() +
                                     QStringLiteral(" can be written.\n\nThe program goes on, but its "
                                                    "settings, logs, timer files and records are not kept."),
                                 Prompter::Buttons::Ok, Prompter::Icon::Warning);
    return false;
}
