#pragma once

#include <QIcon>
#include <QList>

// The programs' own icon, drawn from "timer.svg" into the programs when they are built. Every
// window of timer and quillon carries it, and it fills the tray slot, so a window sent to the tray
// can be found again.
namespace ProgramIcon {

// The sizes it comes in: a tray slot's, a title bar's and a task switcher's, each drawn for it.
QList<int> sides();

QIcon icon();

// Makes `icon()` the icon of every window of the running program.
void useForAllWindows();

} // namespace ProgramIcon
