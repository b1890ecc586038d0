/*
 * Chooses the Qt platform before the application starts, and answers whether windows can be
 * placed, with an override that tests can set.
 */
#include "support/widgets/displayplatform.h"

#include <QGuiApplication>

namespace {
std::optional<bool> &canPlaceOverride() {
    // Empty until a test sets it; function-local so it exists at first use.
    static std::optional<bool> can;
    return can;
}
} // namespace

namespace DisplayPlatform {

QByteArray Preferred(const QByteArray &qpaPlatform, const QByteArray &waylandDisplay,
                     const QByteArray &display) {
    // Any non-blank user choice wins; whitespace alone counts as no choice.
    if (!qpaPlatform.trimmed().isEmpty())
        return {};
    if (!waylandDisplay.isEmpty() && !display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void ChooseBeforeStart() {
    const QByteArray platform =
        Preferred(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

bool CanPlaceWindows() {
    if (canPlaceOverride())
        return *canPlaceOverride();
    // Any platform name starting with "wayland" (such as "wayland-egl") counts as Wayland.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SetCanPlaceWindowsForTest(std::optional<bool> can) {
    canPlaceOverride() = can;
}

QString CannotPlaceWindowsReason() {
    return QStringLiteral("Wayland does not let a program place its windows or keep them on top; run it "
                          "under X11 (QT_QPA_PLATFORM=xcb) for this");
}

} // namespace DisplayPlatform
