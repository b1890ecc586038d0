/*
 * Tracks the TimerProgram in force through one static pointer, first aimed at a kept default; each
 * Owner swaps it in and restores the previous on destruction.
 */
#include "timer/engine/timerprogram.h"

namespace {
TimerProgram *&inForce() {
    static TimerProgram kept;
    static TimerProgram *current = &kept;
    return current;
}
} // namespace

TimerProgram &TimerProgram::Current() {
    return *inForce();
}

void TimerProgram::Reset() {
    *inForce() = TimerProgram();
}

TimerProgram::Owner::Owner(TimerProgram &owned) : m_previous(inForce()) {
    inForce() = &owned;
}

TimerProgram::Owner::~Owner() {
    inForce() = m_previous;
}
