#pragma once

#include <QString>

// The start of the timer file editor and the values it keeps for the whole run.
namespace modQuillon {

// The settings file shared with timer (data folder + "/timer.ini"); the editor's file chooser
// hands its answer over through it.
QString SettingsFile();

// Sets the settings file and opens timer's own program log (timer.log, timer_err.log, silent,
// level 1), so both programs write one log.
void PrepareQuillon();

// PrepareQuillon, then shows the main window and runs until the program ends. Needs a QApplication
// and the platform seams installed.
int Main();

} // namespace modQuillon
