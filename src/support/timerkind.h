#pragma once

// The three kinds of timer: one counting up from its start, one counting a length ("count for
// exactly"), one going off at a time of day ("count until").
enum class TimerKind { Stopwatch = 0, Counter = 1, Alarm = 2 };
