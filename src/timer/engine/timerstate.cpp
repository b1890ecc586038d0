#include "timer/engine/timerstate.h"

TimerKind TimerState::kind() const {
    if (timerType == QLatin1String("Counter"))
        return TimerKind::Counter;
    if (timerType == QLatin1String("Alarm"))
        return TimerKind::Alarm;
    return TimerKind::Stopwatch;
}
