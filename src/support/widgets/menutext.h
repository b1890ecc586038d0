#pragma once

#include <QString>

class QAction;

// A caption the user typed, as the text of a menu item: an "&" is shown as itself rather than
// taken as the item's shortcut, and a caption longer than kMenuCaptionLength characters is cut in
// the middle, so one long caption cannot widen a menu across the screen.
inline constexpr int kMenuCaptionLength = 60;
QString MenuCaptionText(const QString &caption);

// Gives `action` the caption as its text, and the whole caption as its tooltip when the text had to
// be cut (its menu then shows tooltips).
void SetMenuCaption(QAction *action, const QString &caption);
