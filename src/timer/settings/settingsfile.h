#pragma once

#include <QString>

// The settings file timer works with: the data folder + "/timer.ini", fixed at start.
QString SettingsFile();
void SetSettingsFile(const QString &path);

// A colour stored as a decimal 0xBBGGRR number; `fallback` when the text is empty or not a number.
struct StoredColour {
    int red;
    int green;
    int blue;
};
StoredColour ColourFromSetting(const QString &text, unsigned fallback);
