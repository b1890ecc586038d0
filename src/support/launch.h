#pragma once

#include <QString>

// Opens `command` (a program, a document, a folder or a web address) as the desktop would.
// Executables are started directly, never through a shell, with `parameters` as their one argument
// (none when empty) and the home folder as working folder; anything else goes to the desktop's
// handler without ever blocking the window. Failures are logged and shown in a box with the text
// of LaunchFailureText(), also when the handler fails a moment later. `minimised` is accepted for
// the callers' sake; programs always open in a normal window.
void LaunchFile(const QString &command, bool minimised = false, const QString &parameters = QString());

// The box text for a launcher failure code ("File not found", a line end and the command, ...).
QString LaunchFailureText(int code, const QString &command);
