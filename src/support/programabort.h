#pragma once

#include <QString>

#include <functional>

// Ending the program on the user's word from the middle of an operation (Abort on the read-error
// box). Such a box runs inside nested event loops, so the end cannot go back through them: what a
// session end saves is saved first, through the function the program registers at start-up, and
// then the process ends there and then.
namespace ProgramAbort {

// What a session end saves (timer: the running timers and the main window's settings). Programs
// that register nothing end without saving.
void setSaveBeforeEnd(std::function<void()> save);

// Logs `reason` at level 0, runs the registered save once and ends the process with exit code 1.
[[noreturn]] void end(const QString &reason);

} // namespace ProgramAbort
