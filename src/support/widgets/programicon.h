#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// The programs' own icon: "timer-16.png" to "timer-64.png" in the program folder, drawn from the
// shipped "timer.svg" when the programs are built. Every window of timer and quillon carries it,
// and it fills the tray slot, so a window sent to the tray can be found again.
namespace ProgramIcon {

// The sizes shipped: a tray slot's, a title bar's and a task switcher's.
QList<int> sides();

// The name of the picture of one size in the program folder.
QString fileName(int side);

// The shipped pictures. A missing or unreadable one is logged and left out; where none can be read,
// the style's computer icon stands in: a tray slot must never be blank.
QIcon icon();

// Makes `icon()` the icon of every window of the running program.
void useForAllWindows();

} // namespace ProgramIcon
