#pragma once

#include "support/launcher.h"

class QProcess;

// Launcher on QProcess: programs are started detached; documents, folders and web addresses are
// handed to xdg-open, whose exit status, when it comes within a few seconds, is reported through
// failedLater(). xdg-open may run until the viewer it started is closed, so it is never waited for
// and never killed.
class ProcessLauncher : public Launcher {
    Q_OBJECT
public:
    using Launcher::Launcher;
    ~ProcessLauncher() override;

    int startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                     bool minimised) override;
    int openDocument(const QString &target, const QString &workingFolder) override;

    // How long after its start an exit of xdg-open is still reported.
    static constexpr int kWatchMs = 5000;
};
