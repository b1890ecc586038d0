/*
 * Decides how far a timer file is trusted: whether it lies directly in MyTimers, which of its
 * settings act beyond showing a timer, how the question about them reads, and where a next-timer
 * chain may lead. Paths are compared through canonicalOrClean, so two spellings of one file give
 * the same key. StartTimerFile's reading path uses IsOwnTimerFile, ActionsOf and the question
 * texts, and the per-file window limit uses SameFileKey.
 */
#include "timer/engine/timerfiletrust.h"

#include "timer/engine/clstimer.h"
#include "timer/engine/timerfile.h"

#include <QDir>
#include <QFileInfo>

namespace TimerFileTrust {

namespace {

QString canonicalOrClean(const QString &path) {
    // canonicalFilePath is empty for a file that does not exist; the cleaned absolute path is used
    // then, so a missing file still gets a comparable key.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

const QString crlf = QStringLiteral("\r\n");

} // namespace

bool IsOwnTimerFile(const QString &path) {
    // An empty path never counts as a file in MyTimers.
    if (path.isEmpty())
        return false;
    const QFileInfo info(canonicalOrClean(path));
    // Only files directly in MyTimers count; one in a subfolder of it does not.
    return info.absolutePath() == canonicalOrClean(TimerFolder());
}

QString SameFileKey(const QString &path) {
    return canonicalOrClean(path);
}

Actions ActionsOf(const clsTimer &timer) {
    Actions actions;
    const QString program = timer.LaunchEXE.trimmed();
    // A blank program or "0", which TimerFileLines writes when running a program is off, counts as
    // no program.
    if (!program.isEmpty() && program != QLatin1String("0"))
        actions.program = timer.LaunchEXE;
    actions.nextTimer = timer.LaunchTMR;
    actions.hidden = timer.IsHidden;
    actions.restart = timer.IsRestart;
    return actions;
}

QString QuestionTitle() {
    return QStringLiteral("Timer File from Another Folder");
}

QString QuestionText(const QString &path, const Actions &actions) {
    QString text = QStringLiteral("The timer file") + crlf + QStringLiteral("    ") + path + crlf +
                   QStringLiteral("is not one of your timers in MyTimers. It asks to:") + crlf;
    if (!actions.program.isEmpty())
        text += QStringLiteral("  * run the program ") + actions.program +
                QStringLiteral(" when it finishes") + crlf;
    if (!actions.nextTimer.isEmpty()) {
        // A chain out of MyTimers is never followed, whatever the answer.
        QString why;
        // A chain that ChainTarget refuses is still listed, together with the reason it will not
        // be followed.
        const bool refused = ChainTarget(actions.nextTimer, &why).isEmpty();
        text += QStringLiteral("  * start the timer ") + actions.nextTimer +
                QStringLiteral(" when it finishes") +
                (refused ? QStringLiteral(" (never done: ") + why + QLatin1Char(')') : QString()) + crlf;
    }
    if (actions.hidden)
        text += QStringLiteral("  * run hidden, without a window") + crlf;
    if (actions.restart)
        text += QStringLiteral("  * start again each time it finishes") + crlf;
    text += crlf + QStringLiteral("Start it as it is, start it safely (shown, without its program and next "
                                  "timer), or do not start it?");
    return text;
}

QStringList QuestionButtons() {
    return {QStringLiteral("Start as it is"), QStringLiteral("Start safely"), QStringLiteral("Don't start")};
}

QString ChainTarget(const QString &runTMR, QString *why) {
    // "/" alone separates folders here: a "\" is part of a Linux file name.
    const QStringList parts = runTMR.split(QLatin1Char('/'));
    QString path;
    if (parts.contains(QStringLiteral(".."))) {
        if (why)
            *why = QStringLiteral("it leads out of MyTimers");
        return QString();
    }
    if (parts.size() == 1) {
        path = TimerFilePath(runTMR);
    } else if (QDir::cleanPath(runTMR.left(runTMR.lastIndexOf(QLatin1Char('/')))) ==
               QDir::cleanPath(TimerFolder())) {
        path = runTMR;
    } else {
        if (why)
            *why = QStringLiteral("it is not in MyTimers");
        return QString();
    }
    if (why)
        why->clear();
    return path;
}

} // namespace TimerFileTrust
