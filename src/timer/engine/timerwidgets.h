#pragma once

// Small helpers the timer window's files share: twips and pixels, colours, fonts.

#include "support/widgets/formposition.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cmath>

namespace TimerWidgets {

inline QColor colourOf(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline int toPixels(int twips) {
    return int(std::lround(twips / double(kTwipsPerPixel)));
}

inline QRect toPixels(const QRect &twips) {
    return QRect(toPixels(twips.left()), toPixels(twips.top()), toPixels(twips.width()),
                 toPixels(twips.height()));
}

inline QSize toPixels(QSize twips) {
    return QSize(toPixels(twips.width()), toPixels(twips.height()));
}

inline QSize toTwips(QSize pixels) {
    return pixels * kTwipsPerPixel;
}

// The fonts of the original platform are asked for first. Where they are missing, faces of about
// their width come next: the controls are sized for them, and the wider default face would cut
// "Record event to Diary" and "Category" short.
inline QFont namedFont(const QString &family, double points, bool bold = false) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace TimerWidgets
