#pragma once

#include "timer/engine/timerlogic.h"

class frmTimer;

// Opens a new timer window from the values and returns it; it lives until it is closed. Nothing here
// runs the event loop. A save-as file is written over an existing one without a question: the
// caller asks MayWriteTimerFile first. `saved`, when given, tells whether the file was written.
frmTimer *CreateTimerWindow(const TimerLogic::CreateArgs &args, bool *saved = nullptr);
