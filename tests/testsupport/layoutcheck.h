#pragma once

#include <QStringList>

class QWidget;

// What a user would see cut off in `window` at its present size: the objectName (or class name) of
// every visible label, button, check box and option button whose text does not fit it, and of every
// visible control that sticks out of the widget it sits in.
QStringList CutControls(const QWidget *window);
