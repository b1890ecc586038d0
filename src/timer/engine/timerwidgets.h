#pragma once

// Small helpers the timer window's files share: twips and pixels, colours, fonts.

#include "support/twips.h"
#include "support/widgets/formposition.h"
#include "support/widgets/qcolourbgr.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

namespace TimerWidgets {

inline QColor colourOf(int c) {
    return QColorFromBgr(quint32(c));
}

inline int toPixels(int twips) {
    return TwipsToPixels(twips);
}

inline QRect toPixels(const QRect &twips) {
    return TwipsToPixels(twips);
}

inline QSize toPixels(QSize twips) {
    return TwipsToPixels(twips);
}

inline QSize toTwips(QSize pixels) {
    return PixelsToTwips(pixels);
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
