#include "support/appinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &folderOverride() {
    static QString folder;
    return folder;
}
QString &nameOverride() {
    static QString name;
    return name;
}
} // namespace

namespace AppInfo {

QString programFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    folderOverride() = f;
}

QString programName() {
    if (!nameOverride().isEmpty())
        return nameOverride();
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("timer");
}

void setProgramName(const QString &name) {
    nameOverride() = name;
}

QString title() {
    return QStringLiteral("Kestrix Ririzidur Timer");
}

int versionMajor() {
    return TIMER_VERSION_MAJOR;
}
int versionMinor() {
    return TIMER_VERSION_MINOR;
}
int versionRevision() {
    return TIMER_VERSION_REVISION;
}

QString versionNumber() {
    return QStringLiteral("%1.%2.%3").arg(versionMajor()).arg(versionMinor()).arg(versionRevision());
}

QString versionText() {
    return QStringLiteral("v%1.%2   (build %3)")
        .arg(versionMajor())
        .arg(versionMinor())
        .arg(versionRevision());
}

QString inProgramFolder(const QString &name) {
    QString folder = programFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

} // namespace AppInfo
