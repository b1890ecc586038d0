/*
 * Picks text colours that read on a given background by the relative-luminance contrast ratio.
 * luminance turns a colour into one brightness value, and ContrastRatio compares two of them.
 * TextColourOn chooses black or white from that ratio, and ReadableOn blends a wanted colour
 * toward that choice until it reaches 4.5:1. SetBackgroundWithText writes a background and its
 * text colour into a palette.
 */
#include "support/widgets/readablecolours.h"

#include <cmath>

namespace {

double channel(int value) {
    const double c = value / 255.0;
    // The sRGB curve: values at or below 0.03928 are divided by 12.92, the rest raised to the 2.4
    // power, so 0 gives 0 and 255 gives 1.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

QPalette::ColorRole textRoleOf(QPalette::ColorRole background) {
    switch (background) {
    case QPalette::Base:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 on both sides keeps the ratio finite at black; black against white gives (1 + 0.05)
    // / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor &background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

QColor ReadableOn(const QColor &wanted, const QColor &background) {
    if (ContrastRatio(wanted, background) >= 4.5)
        return wanted;
    const QColor toward = TextColourOn(background);
    const QColor from = wanted.toRgb();
    // Twenty 5% steps toward black or white, each channel truncated to int; the first mix reaching
    // 4.5 is returned, so the colour moves no further than one step past what it needs.
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed(int(from.red() + (toward.red() - from.red()) * t),
                           int(from.green() + (toward.green() - from.green()) * t),
                           int(from.blue() + (toward.blue() - from.blue()) * t));
        if (ContrastRatio(mixed, background) >= 4.5)
            return mixed;
    }
    return toward;
}

void SetBackgroundWithText(QPalette &palette, QPalette::ColorRole role, const QColor &background) {
    const QPalette::ColorRole text = textRoleOf(role);
    const QColor onIt = TextColourOn(background);
    // Disabled words halfway between the text and the background: dimmed, still there.
    const QColor dimmed((onIt.red() + background.red()) / 2, (onIt.green() + background.green()) / 2,
                        (onIt.blue() + background.blue()) / 2);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, role, background);
        palette.setColor(group, text, group == QPalette::Disabled ? dimmed : onIt);
    }
}
