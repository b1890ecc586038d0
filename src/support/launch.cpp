#include "support/launch.h"

#include "support/launcher.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Which timer opened a document whose handler may still fail, by the document's path. Kept small:
// only the timers' latest few matter, and a failure after that still names the document.
QHash<QString, QString> &timerOfTarget() {
    static QHash<QString, QString> timers;
    return timers;
}
constexpr qsizetype kRememberedTargets = 64;

void reportFailure(const QString &command, int code, const QString &timer) {
    WriteLog(QStringLiteral("Failed to ShellExecute '") + command + QLatin1Char('\'') +
                 (timer.isEmpty() ? QString() : QStringLiteral(" for timer '") + timer + QLatin1Char('\'')),
             0);
    // Launches happen inside finish actions too: the box waits its turn in the queue, where the same
    // failure repeated by a restarting timer joins the box already waiting.
    Platform::prompter().enqueue(QString(), LaunchFailureBoxText(code, command, timer), Prompter::Buttons::Ok,
                                 Prompter::Icon::Critical);
}

// Failures the desktop's handler reports a moment after it was started.
void listenForLateFailures(Launcher &launcher) {
    static QPointer<Launcher> connected;
    if (connected == &launcher)
        return;
    connected = &launcher;
    QObject::connect(&launcher, &Launcher::failedLater, &launcher, [](const QString &target, int code) {
        reportFailure(target, code, timerOfTarget().take(target));
    });
}

bool isProgram(const QFileInfo &info) {
    return info.isFile() &&
           (info.isExecutable() || info.suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0);
}

// The one path `command` stands for, taken from `workingFolder` as the started program will see
// it: a bare name is looked for there, then on the search path; a relative path is taken from
// there. A name found nowhere stays in the working folder, so its failure names that place.
QString resolveCommand(const QString &command, const QString &workingFolder) {
    const QDir work(workingFolder);
    if (QFileInfo(command).isAbsolute())
        return QDir::cleanPath(command);
    const QString local = QDir::cleanPath(work.absoluteFilePath(command));
    if (command.contains(QLatin1Char('/')) || QFileInfo::exists(local))
        return local;
    const QString onPath = QStandardPaths::findExecutable(command);
    return onPath.isEmpty() ? local : onPath;
}

} // namespace

bool IsWebAddress(const QString &text) {
    // Two letters at least, so a drive letter ("C:") never counts as a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

QString LaunchFailureText(int code, const QString &command) {
    switch (code) {
    case 2:
        return QStringLiteral("File not found\r\n") + command;
    case 3:
        return QStringLiteral("Path not found");
    case 5:
        return QStringLiteral("Access denied");
    case 8:
        return QStringLiteral("Out of memory");
    case 11:
        return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26:
        return QStringLiteral("A sharing violation occurred");
    case 27:
        return QStringLiteral("Incomplete or invalid file association");
    case 28:
        return QStringLiteral("DDE Time out");
    case 29:
        return QStringLiteral("DDE transaction failed");
    case 30:
        return QStringLiteral("DDE busy");
    case 31:
        return QStringLiteral("No association for file extension");
    case 32:
        return QStringLiteral("DLL not found");
    default:
        return QStringLiteral("Unknown error");
    }
}

QString LaunchFailureBoxText(int code, const QString &command, const QString &timer) {
    QString text = LaunchFailureText(code, command);
    if (!text.contains(command))
        text += QStringLiteral("\r\n") + command;
    if (!timer.isEmpty())
        text += QStringLiteral("\r\n\r\nTimer: ") + timer;
    return text;
}

void LaunchFile(const QString &command, bool minimised, const QString &parameters,
                const LaunchOrigin &origin) {
    if (command.isEmpty())
        return;
    Launcher &launcher = Platform::launcher();
    listenForLateFailures(launcher);
    const QString home = QDir::homePath();
    const QString path = resolveCommand(command, home);
    const QFileInfo info(path);
    int code = Launcher::Ok;
    QString document; // what the desktop's handler was given
    if (IsWebAddress(command) && !info.exists()) {
        document = command;
    } else if (isProgram(info)) {
        const QStringList arguments = parameters.isEmpty() ? QStringList() : QStringList(parameters);
        if (info.isExecutable()) {
            code = launcher.startProgram(path, arguments, home, minimised);
        } else if (!origin.shellForScripts) {
            WriteLog(QStringLiteral("Not running '") + command +
                         QStringLiteral("' through the shell: it is not executable and came from elsewhere"),
                     0);
            code = Launcher::AccessDenied;
        } else {
            // A script without its execute bit still runs; its parameters stay one argument.
            code = launcher.startProgram(QStringLiteral("/bin/sh"), QStringList(path) + arguments, home,
                                         minimised);
        }
    } else {
        document = path;
    }
    if (!document.isEmpty()) {
        code = launcher.openDocument(document, home);
        if (code == Launcher::Ok && !origin.timer.isEmpty()) {
            if (timerOfTarget().size() >= kRememberedTargets)
                timerOfTarget().clear();
            timerOfTarget().insert(document, origin.timer);
        }
    }
    if (code == Launcher::Ok)
        WriteLog(QStringLiteral("Successfully ShellExecute '") + command + QLatin1Char('\''), 3);
    else
        reportFailure(command, code, origin.timer);
}
