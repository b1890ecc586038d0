#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Which display system the programs run on. They place, arrange and raise many windows, which
// Wayland does not let a program do: in a Wayland session that also offers X11 (XWayland) they run
// on X11, unless the user chose a platform with QT_QPA_PLATFORM. On Wayland alone they start, but
// keep no window places they cannot know and grey what they cannot do.
namespace DisplayPlatform {

// The platform to ask Qt for, given the environment's QT_QPA_PLATFORM, WAYLAND_DISPLAY and
// DISPLAY: "xcb" when both displays are there and the user chose none; empty for Qt's own choice.
QByteArray Preferred(const QByteArray &qpaPlatform, const QByteArray &waylandDisplay,
                     const QByteArray &display);

// Applies Preferred to this process's environment. Call before the application object exists.
void ChooseBeforeStart();

// Whether windows can be placed, moved and kept on top (not on Wayland).
bool CanPlaceWindows();
// For tests: the answer CanPlaceWindows gives (nullopt: the running platform's).
void SetCanPlaceWindowsForTest(std::optional<bool> can);

// The tooltip of what is greyed because windows cannot be placed.
QString CannotPlaceWindowsReason();

} // namespace DisplayPlatform
