#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Opens documents, folders and web pages with the desktop's handler and starts programs.
// Failures are reported as the failure codes of the original platform's shell (file not found 2,
// path not found 3, access denied 5, no association 31, any other value "Unknown error"), so the
// callers' failure texts stay one table. A document's failure may only be known later: it then
// arrives through failedLater().
class Launcher : public QObject {
    Q_OBJECT
public:
    enum Code {
        Ok = 0,
        FileNotFound = 2,
        PathNotFound = 3,
        AccessDenied = 5,
        OutOfMemory = 8,
        InvalidExe = 11,
        NoAssociation = 31,
        UnknownError = 1,
    };

    using QObject::QObject;
    ~Launcher() override = default;

    // Starts an executable directly (never through a shell), detached, with `arguments` as its
    // argument list and `workingFolder` as its working folder. Returns Ok or the failure code.
    virtual int startProgram(const QString &program, const QStringList &arguments,
                             const QString &workingFolder, bool minimised) = 0;

    // Opens a document, folder or web address with the desktop's handler. Returns Ok when the
    // handler was started (or the failure code when it could not be); a handler that fails a moment
    // later reports through failedLater().
    virtual int openDocument(const QString &target, const QString &workingFolder) = 0;

Q_SIGNALS:
    void failedLater(const QString &target, int code);
};
