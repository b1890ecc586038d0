#include "support/processlauncher.h"

#include "support/launch.h"
#include "support/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A path as the user meant it: relative paths are taken from the working folder when one is given.
QString absoluteIn(const QString &path, const QString &workingFolder) {
    // Cleaned, so "folder/" names the folder itself and not a nameless entry inside it.
    if (QFileInfo(path).isAbsolute() || workingFolder.isEmpty())
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return QDir::cleanPath(QFileInfo(QDir(workingFolder), path).absoluteFilePath());
}

// FileNotFound when the file is missing from an existing folder, PathNotFound when its folder is
// missing too, Ok when it exists.
int existence(const QString &absolutePath) {
    const QFileInfo info(absolutePath);
    if (info.exists())
        return Launcher::Ok;
    return info.dir().exists() ? Launcher::FileNotFound : Launcher::PathNotFound;
}

// The kernel runs ELF files and "#!" scripts (anything else only through binfmt_misc, which is why
// this is asked only after a start has failed).
bool looksExecutable(const QString &path) {
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return true;
    const QByteArray head = f.read(4);
    return head.startsWith("\x7f"
                           "ELF") ||
           head.startsWith("#!");
}

int codeOfExit(int exitCode) {
    switch (exitCode) {
    case 2:
        return Launcher::FileNotFound;
    case 3:
        return Launcher::NoAssociation;
    default:
        return Launcher::UnknownError;
    }
}

} // namespace

ProcessLauncher::~ProcessLauncher() {
    // A QProcess destroyed while running kills its child: the ones still running are let go instead,
    // so a viewer opened from the program stays open after it ends.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->disconnect(this);
        process->setParent(nullptr);
    }
}

int ProcessLauncher::startProgram(const QString &program, const QStringList &arguments,
                                  const QString &workingFolder, bool /*minimised*/) {
    if (program.isEmpty())
        return FileNotFound;
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        return PathNotFound;

    QString path;
    if (program.contains(QLatin1Char('/'))) {
        path = absoluteIn(program, workingFolder);
        if (const int missing = existence(path))
            return missing;
    } else {
        // A bare name: the working folder first, then the search path.
        const QString local = workingFolder.isEmpty() ? QString() : QDir(workingFolder).filePath(program);
        if (!local.isEmpty() && QFileInfo(local).isFile())
            path = local;
        else
            path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return FileNotFound;
    }
    const QFileInfo info(path);
    if (info.isDir() || !info.isExecutable())
        return AccessDenied;

    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    if (process.startDetached())
        return Ok;
    if (const int missing = existence(path))
        return missing;
    return looksExecutable(path) ? int(UnknownError) : int(InvalidExe);
}

int ProcessLauncher::openDocument(const QString &target, const QString &workingFolder) {
    if (target.isEmpty())
        return FileNotFound;
    QString argument = target;
    if (!IsWebAddress(target)) {
        argument = absoluteIn(target, workingFolder);
        if (const int missing = existence(argument))
            return missing;
    }

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return NoAssociation;

    auto *process = new QProcess(this);
    process->setProgram(opener);
    process->setArguments({argument});
    if (!workingFolder.isEmpty() && QFileInfo(workingFolder).isDir())
        process->setWorkingDirectory(workingFolder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    // After the watch an exit says nothing about the opening any more (the viewer was closed).
    auto *watch = new QTimer(process);
    watch->setSingleShot(true);
    connect(process, &QProcess::finished, this,
            [this, watch, target](int exitCode, QProcess::ExitStatus status) {
                if (!watch->isActive())
                    return;
                if (status != QProcess::NormalExit)
                    Q_EMIT failedLater(target, UnknownError);
                else if (exitCode != 0)
                    Q_EMIT failedLater(target, codeOfExit(exitCode));
            });
    // Once let go by the destructor, a process still cleans up after itself.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);

    process->start();
    // Only the exec is waited for (the child reports it at once), never the program's end.
    if (!process->waitForStarted()) {
        process->disconnect(this);
        delete process;
        return NoAssociation;
    }
    watch->start(kWatchMs);
    return Ok;
}
