/*
 * Writes the program log one line at a time, each through a fresh cFileIO that opens the file for
 * appending and closes it again, and moves large logs aside at start. A counter raised for the
 * length of each write lets cFileIO tell that an open failure comes from the log itself, so it
 * does not log that failure. init must run before log writes anything, since an empty log path
 * makes log return at once. Whether a path's failure has already been reported is kept by
 * Log::failureReported and Log::noteOutcome.
 */
#include "support/clog.h"

#include "support/appinfo.h"
#include "support/cfileio.h"
#include "support/clock.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/sysnames.h"
#include "support/userdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A count rather than a flag, so a nested write still counts until the outermost one ends.
int g_writing = 0;

struct WritingScope {
    WritingScope() { ++g_writing; }
    ~WritingScope() { --g_writing; }
};
} // namespace

namespace Log {
void rotateIfLarge(const QString &path, qint64 limit) {
    const QFileInfo info(path);
    // Paths that are not files, and files at or under the limit, are left alone.
    if (!info.isFile() || info.size() <= limit)
        return;
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    // ".old" goes before the last extension: "app.log" becomes "app.old.log", and a name without
    // an extension gets ".old" at its end.
    const QString old = info.dir().filePath(base + QStringLiteral(".old") +
                                            (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    // An earlier .old file is removed first because QFile::rename does not replace an existing
    // file; neither result is checked.
    QFile::remove(old);
    QFile::rename(path, old);
}
} // namespace Log

bool cLog::writingLog() {
    return g_writing > 0;
}

void cLog::log(const QString &details, int LogLevel, bool, bool, bool) {
    if (LogLevel > Log::levelInForce() || m_logFile.isEmpty())
        return;
    const QDateTime now = Platform::clock().now();
    const QString line =
        Log::escaped(now.toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss")) + QStringLiteral(", ") +
                     m_computerName + QStringLiteral(", ") + m_userName + QStringLiteral(", ") + details);
    // The scope covers the whole write, its open included, so open failures met here are not
    // logged again.
    WritingScope scope;
    cFileIO file;
    file.init(m_logFile);
    const bool reported = Log::failureReported(m_logFile);
    bool ok = file.appendLine(line, true);
    // A log in a folder nothing can be written in is not a box of its own: the program says once
    // that nothing can be saved. Anything else is told, once.
    if (!ok && !reported && CanWriteInFolder(QFileInfo(m_logFile).absolutePath()))
        ok = file.appendLine(line, false);
    Log::noteOutcome(m_logFile, ok);
}

void cLog::logError(const QString &, const QString &, int, bool, bool, bool) {}

void cLog::init(QString &logFile, QString &errorFile, QString &TempFile, bool runSilent, int LogLevel) {
    if (logFile.isEmpty())
        logFile = AppInfo::inDataFolder(AppInfo::programName() + QStringLiteral(".log"));
    if (errorFile.isEmpty())
        errorFile = AppInfo::inDataFolder(QStringLiteral("error.log"));
    if (TempFile.isEmpty())
        TempFile = AppInfo::inDataFolder(QStringLiteral("temp.log"));
    m_logFile = logFile;
    m_errorFile = errorFile;
    m_tempFile = TempFile;
    m_runSilent = runSilent;
    m_logLevel = LogLevel;
    Log::setLevelInForce(LogLevel);
    m_userName = UserName();
    m_computerName = ComputerName();

    // WriteLog's file is the program's own log; in quillon it is not the shared timer.log.
    Log::rotateIfLarge(m_logFile);
    Log::rotateIfLarge(AppInfo::inDataFolder(AppInfo::programName() + QStringLiteral(".log")));
    Log::rotateIfLarge(AppInfo::inDataFolder(QStringLiteral("error.log")));

    if (!m_runSilent)
        log(QStringLiteral("Started Program"), 1);
    // This separator is written at level 0, so it appears even when runSilent skips the start
    // line.
    log(QString(54, QLatin1Char('-')), 0);
}

QString cLog::getAppVersionString() const {
    return AppInfo::versionText();
}

QString cLog::getAppVersionNum() const {
    return AppInfo::versionNumber();
}
