#pragma once

#include "support/storedcolour.h"

#include <QColor>

// A stored 0xBBGGRR colour as a QColor and back.
inline QColor QColorFromBgr(quint32 bgr) {
    const StoredColour c = ColourFromBgr(bgr);
    return QColor(c.red, c.green, c.blue);
}

inline quint32 BgrFromQColor(const QColor &colour) {
    return BgrFromColour(StoredColour{colour.red(), colour.green(), colour.blue()});
}
