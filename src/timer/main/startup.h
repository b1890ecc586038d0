#pragma once

#include <QStringList>

// The start routine of timer: settings file, program log, default settings, then the main window.
// `arguments` are the command line without the program name. Returns the process's exit code.
int RunTimerProgram(const QStringList &arguments);

// Steps that come before any window: the settings file path, the program log, the default
// settings file.
void PrepareTimerSettings();
