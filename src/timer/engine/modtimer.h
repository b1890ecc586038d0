#pragma once

#include "timer/engine/timerprogram.h"
#include "timer/engine/timerstate.h"

#include <functional>

// The timer program's program-wide values that the engine reads and changes.
namespace modTimer {

// The number of open timer windows (recounted by the main window's tick).
int TimerCount();
void SetTimerCount(int count);

// A bulk close is in progress: closing windows do not hide themselves instead. A counter, so a
// window opened in the middle of a bulk close cannot clear it for the others.
bool KillingTimers();
class KillingScope {
public:
    KillingScope();
    ~KillingScope();
    KillingScope(const KillingScope &) = delete;
    KillingScope &operator=(const KillingScope &) = delete;
};

// The switches the finish actions follow (TimerProgram's options).
FinishOptions &Options();

// Shows the main window (creating it after a start from the command line). A finished timer calls
// it; the program installs it when it starts.
void ShowMainWindow();
void SetShowMainWindow(std::function<void()> show);

// The colours of a kind from section "colour" of the settings file; the designed colours when a
// key is empty or not a number.
struct KindColours {
    int fore;
    int back;
};
KindColours ColoursOf(TimerKind kind);

} // namespace modTimer
