#pragma once

#include <QString>

// The program's event log: one shared instance per program (Log::shared()), opened once at start
// with init() and written with log(). Lines: "yyyy-mm-dd, hh:mm:ss, computer, user, message".
class cLog {
public:
    // Writes `details` when `LogLevel` is at most the level in force. The three flags are accepted
    // for the callers' sake and change nothing. A log that cannot be written shows one box, and
    // another only after a write has succeeded in between.
    void log(const QString &details, int LogLevel = 0, bool toListbox = false, bool toError = false,
             bool toTemp = false);

    // Accepts a message and an error and writes nothing.
    void logError(const QString &details, const QString &err, int LogLevel = 0, bool toListbox = false,
                  bool toError = false, bool toTemp = false);

    // Empty paths are replaced by their defaults (data folder + program name + ".log",
    // "error.log", "temp.log"), and the caller sees them. Sets the level in force. The logs this
    // program appends to (`logFile`, WriteLog's "<program>.log" and "error.log") are first moved aside
    // to "<name>.old.<ext>" when over 1 MiB.
    void init(QString &logFile, QString &errorFile, QString &TempFile, bool runSilent, int LogLevel);

    int LogLevel() const { return m_logLevel; }
    void setLogLevel(int level) { m_logLevel = level; }
    QString TempFile() const { return m_tempFile; }
    void setTempFile(const QString &path) { m_tempFile = path; }
    QString errorFile() const { return m_errorFile; }
    void setErrorFile(const QString &path) { m_errorFile = path; }
    QString logFile() const { return m_logFile; }
    void setLogFile(const QString &path) { m_logFile = path; }
    bool runSilent() const { return m_runSilent; }
    void setRunSilent(bool silent) { m_runSilent = silent; }

    // "v5.0   (build 1)" and "5.0.1".
    QString getAppVersionString() const;
    QString getAppVersionNum() const;

    // True while a log line is being appended (its failures must not be logged again).
    static bool writingLog();

private:
    QString m_logFile;
    QString m_errorFile;
    QString m_tempFile;
    bool m_runSilent = true;
    int m_logLevel = 1;
    QString m_userName;
    QString m_computerName;
};

namespace Log {
// Moves a log over `limit` bytes aside to "<name>.old.<ext>", replacing an older one.
void rotateIfLarge(const QString &path, qint64 limit = 1024 * 1024);
} // namespace Log
