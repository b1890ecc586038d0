/*
 * Answers where the program lives, what it is called and what version it is. Test overrides are
 * held in function-local statics and win over what QCoreApplication reports. dataFolder works out
 * the data folder once and keeps it in a static record together with the program and per-user
 * folders it came from. A later call whose program or per-user folder differs from that record
 * works it out again. inProgramFolder and inDataFolder join a name onto those folders through
 * joined, which adds a separator only when one is missing.
 */
#include "support/appinfo.h"

#include "support/userdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// An empty text means no override, so setProgramFolder("") or setProgramName("") returns to the
// values QCoreApplication gives.
QString &folderOverride() {
    static QString folder;
    return folder;
}
QString &nameOverride() {
    static QString name;
    return name;
}

// The probe writes a file, so the answer is kept; it is asked again only when either folder
// changes (tests move the program folder, XDG_DATA_HOME may differ between runs).
struct DataFolderChoice {
    QString programFolder;
    QString userFolder;
    QString dataFolder;
};
DataFolderChoice &dataFolderChoice() {
    static DataFolderChoice choice;
    return choice;
}

// The folder is taken by value so a separator can be added to the copy: "/" joined with "a" gives
// "/a", and "/tmp/t" joined with "a" gives "/tmp/t/a".
QString joined(QString folder, const QString &name) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}
} // namespace

namespace AppInfo {

QString programFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Without a QCoreApplication object, the working folder is the answer.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &folder) {
    QString f = folder;
    // Trailing separators are stripped, but a lone "/" is kept: "/tmp/t//" becomes "/tmp/t", and
    // "/" stays "/".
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
    return joined(programFolder(), name);
}

QString dataFolder() {
    const QString program = programFolder();
    const QString user = PerUserDataFolder();
    DataFolderChoice &choice = dataFolderChoice();
    // An empty stored choice means nothing has been decided yet, so the first call always works
    // the folder out.
    if (choice.dataFolder.isEmpty() || choice.programFolder != program || choice.userFolder != user) {
        const QString writable = WritableFolderFor(program);
        // Where nothing can be written, the files are looked for where they would be.
        const QString unwritten = IsInstalledProgramFolder(program) ? user : program;
        // The per-user folder is the fallback only for an installed program folder; any other
        // program folder is kept even when it cannot be written.
        choice = {program, user, writable.isEmpty() ? unwritten : writable};
    }
    return choice.dataFolder;
}

QString inDataFolder(const QString &name) {
    return joined(dataFolder(), name);
}

bool usesPerUserFolder() {
    // True whenever the chosen folder differs as text from the program folder.
    return dataFolder() != programFolder();
}

} // namespace AppInfo
