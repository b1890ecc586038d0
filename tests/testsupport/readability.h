#pragma once
// Whether a window's words read on the backgrounds they are drawn on, under the desktop's palette.
#include <QPalette>
#include <QStringList>

class QWidget;

// A dark desktop palette: light words on dark grey, as qt6ct's "darker" gives.
QPalette DarkDesktopPalette();

// The visible controls of `window` (labels, check and radio boxes, text fields, push buttons) whose
// words read worse than 4.5:1 on their background, each as "name ratio"; `skip` names controls that
// show colours the user chose.
QStringList UnreadableControls(QWidget *window, const QStringList &skip = {});
