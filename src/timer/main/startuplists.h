#pragma once

#include <QString>

// Timers started by themselves at start-up and kept over an exit. These come with the startup
// lists; until then they do nothing, and the main window's load and exit already call them in
// their places.
void LoadPreviousTimers();
void LoadTimersFromList(const QString &listFile);
void SaveRunningTimers();
