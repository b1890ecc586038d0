#include "timer/engine/timerstate.h"

#include "support/timerfileformat.h"

TimerKind TimerState::kind() const {
    // The window's set-up gives every timer one of the three words; the state of a window not yet
    // set up counts as a stopwatch, the kind a new window shows first.
    return TimerKindOfWord(timerType).value_or(TimerKind::Stopwatch);
}
