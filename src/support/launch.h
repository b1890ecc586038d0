#pragma once

#include <QString>

// Opens `command` (a program, a document, a folder or a web address) as the desktop would.
// The command is resolved once, in the home folder, which is also the working folder it is started
// in: a bare name ("gedit") in the home folder, then on the search path; a relative path in the home
// folder. Executables are then started directly, never through a shell, with `parameters` as their
// one argument (none when empty); anything else, web and mail addresses included, goes to the
// desktop's handler without ever blocking the window. Failures are logged and shown in a box with the text
// of LaunchFailureText(), also when the handler fails a moment later. `minimised` is accepted for
// the callers' sake; programs always open in a normal window.
//
// `timer` names the timer that runs the command, for its failure box. A script without its execute
// bit runs through /bin/sh only when `shellForScripts` is set: for the user's own timers, never for a
// command that came in a file from elsewhere.
struct LaunchOrigin {
    QString timer;
    bool shellForScripts = true;
};
void LaunchFile(const QString &command, bool minimised = false, const QString &parameters = QString(),
                const LaunchOrigin &origin = LaunchOrigin());

// Whether `text` begins with an address scheme ("https:", "mailto:"); a drive letter is none.
bool IsWebAddress(const QString &text);

// The box text for a launcher failure code ("File not found", a line end and the command, ...).
QString LaunchFailureText(int code, const QString &command);

// What the failure box shows: the failure's text, the command when that text does not name it, and
// the timer that ran it.
QString LaunchFailureBoxText(int code, const QString &command, const QString &timer);
