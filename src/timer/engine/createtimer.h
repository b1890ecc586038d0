#pragma once

#include "timer/engine/timerlogic.h"

class frmTimer;

// Opens a new timer window from the sixteen values (the kind is taken from modTimer::CurrentKind,
// which the caller sets first). Returns the window, which lives until it is closed, or null when it
// was closed before it was complete (killed while the question about overwriting its file was open).
frmTimer *CreateTimerWindow(const TimerLogic::CreateArgs &args);
