#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <climits>

// Window places and sizes are stored, and some layouts are drawn, in twips: 15 to a logical pixel.
// Twips become the nearest whole pixel (7 twips past a pixel round down, 8 round up; there is no
// half way), the same on both sides of zero, so a place stored and read back stays where it was.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(qint64 twips) {
    constexpr qint64 half = kTwipsPerPixel / 2;
    return int(twips >= 0 ? (twips + half) / kTwipsPerPixel : -((half - twips) / kTwipsPerPixel));
}

// Pixels to twips is exact; a number of pixels too large for the result gives the nearest int.
constexpr int PixelsToTwips(int pixels) {
    const qint64 twips = qint64(pixels) * kTwipsPerPixel;
    return twips > INT_MAX ? INT_MAX : twips < INT_MIN ? INT_MIN : int(twips);
}

constexpr QSize TwipsToPixels(QSize twips) {
    return QSize(TwipsToPixels(twips.width()), TwipsToPixels(twips.height()));
}

constexpr QPoint TwipsToPixels(QPoint twips) {
    return QPoint(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()));
}

// Left, top, width and height each rounded on its own, as the stored numbers are.
constexpr QRect TwipsToPixels(const QRect &twips) {
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
                 TwipsToPixels(twips.height()));
}

constexpr QSize PixelsToTwips(QSize pixels) {
    return QSize(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

constexpr QRect PixelsToTwips(const QRect &pixels) {
    return QRect(PixelsToTwips(pixels.left()), PixelsToTwips(pixels.top()), PixelsToTwips(pixels.width()),
                 PixelsToTwips(pixels.height()));
}
