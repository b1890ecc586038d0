#pragma once

// The daily alarms of alarms.lis. Until the daily alarm list lands this does nothing; the main
// window's load already calls it when LoadAtStartup is on.
void LoadAlarms();
