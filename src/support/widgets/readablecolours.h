#pragma once

#include <QColor>
#include <QPalette>

// Text that stays readable where a window paints a background of its own: the desktop's palette may
// be dark, with light text that would vanish on the programs' silver, white and yellow.

// The contrast of two colours as the Web Content Accessibility Guidelines measure it, from 1 (the
// same) to 21 (black on white). Text needs 4.5.
double ContrastRatio(const QColor &a, const QColor &b);

// Black or white, whichever reads better on `background`.
QColor TextColourOn(const QColor &background);

// `wanted` as text on `background`, made lighter or darker, as little as it takes, where it would
// read worse than 4.5:1 (the blue of a note on a dark desktop palette).
QColor ReadableOn(const QColor &wanted, const QColor &background);

// Sets `background` for `role` (Window, Base or Button) in every colour group of `palette`, and the
// text role drawn on it (WindowText, Text, ButtonText) to the colour that reads on it. Disabled
// text keeps a grey that still shows on it.
void SetBackgroundWithText(QPalette &palette, QPalette::ColorRole role, const QColor &background);
