#pragma once

#include <QtGlobal>

// Colours as the settings and timer files store them: one decimal number 0xBBGGRR, red in the low
// byte. Bits above the 24 colour bits are ignored.
struct StoredColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend constexpr bool operator==(const StoredColour &, const StoredColour &) = default;
};

constexpr StoredColour ColourFromBgr(quint32 bgr) {
    return StoredColour{int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)};
}

// Each channel is taken modulo 256, as QColor's channels never exceed 255.
constexpr quint32 BgrFromColour(const StoredColour &c) {
    return quint32(c.red & 0xFF) | quint32(c.green & 0xFF) << 8 | quint32(c.blue & 0xFF) << 16;
}

// The designed text and background colours of the three timer kinds, in the order of TimerKind
// (stopwatch, counter, alarm): what a new settings file holds and what a missing or broken colour
// setting falls back to.
struct DesignedColourPair {
    quint32 fore;
    quint32 back;
};

namespace DesignedColours {
inline constexpr DesignedColourPair kStopwatch = {8454016, 32768};  // light green on dark green
inline constexpr DesignedColourPair kCounter = {16776960, 8421376}; // cyan on teal
inline constexpr DesignedColourPair kAlarm = {16761024, 16744576};  // pale blue on blue
inline constexpr DesignedColourPair kByKind[3] = {kStopwatch, kCounter, kAlarm};
} // namespace DesignedColours
