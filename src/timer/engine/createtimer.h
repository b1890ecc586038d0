#pragma once

#include "timer/engine/timerlogic.h"

class frmTimer;

// Opens a new timer window from the values. Returns the window, which lives until it is closed, or null when
// it was closed before it was complete (killed while the question about overwriting its file was open).
// `saved`, when given, tells whether the save-as file was written (false also when the overwrite
// question was declined).
frmTimer *CreateTimerWindow(const TimerLogic::CreateArgs &args, bool *saved = nullptr);
