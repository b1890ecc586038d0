#pragma once

#include "timer/engine/timerprogram.h"

#include <QString>

// The program-wide values read at start and when the main window loads (TimerProgram's).
ProgramValues &Program();

// The start routine's values: the CSV file and its dated second log, the category and favourites
// lists, the program to run and the alarm reload time. Every value is trimmed; an empty one takes
// its default.
void ReadStartValues();

// The switches the main window's load reads: the finish switches, ClearRunFileOnStart, the
// startup-list and previous-timer switches and files, and the midnight alarm reload.
void ReadMainWindowSwitches();
