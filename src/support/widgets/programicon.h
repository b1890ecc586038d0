#pragma once

#include <QIcon>
#include <QString>

// The programs' own icon, drawn in the shipped "timer.svg" in the program folder. Every window of
// timer and quillon carries it, and it fills the tray slot, so a window sent to the tray can be
// found again.
namespace ProgramIcon {

// The name of the shipped drawing in the program folder.
QString fileName();

// The drawing rendered at the sizes desktops ask for. Where the file is missing or unreadable
// (logged), the style's computer icon stands in: a tray slot must never be blank.
QIcon icon();

// Makes `icon()` the icon of every window of the running program.
void useForAllWindows();

} // namespace ProgramIcon
