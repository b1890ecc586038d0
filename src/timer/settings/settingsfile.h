#pragma once

#include "support/storedcolour.h"

#include <QString>

// The settings file timer works with: the data folder + "/timer.ini", fixed at start.
QString SettingsFile();
void SetSettingsFile(const QString &path);

// A colour stored as a decimal 0xBBGGRR number; `fallback` when the text is empty or not a number.
StoredColour ColourFromSetting(const QString &text, unsigned fallback);
