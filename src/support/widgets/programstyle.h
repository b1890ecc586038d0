#pragma once

#include <QPixmap>
#include <QProxyStyle>

class QMenuBar;

// The programs' style: the desktop's own, with two changes that are felt at every start.
// - A menu bar asks for its overflow arrow as it is made, and the desktop style looks that up in
//   the icon theme, which reads the theme's folders: a few milliseconds before the first window
//   shows, for an arrow the narrow windows here never show. The arrow is drawn by the style when it
//   is first painted.
// - On Fusion, the frame of a group box is a picture in Qt's resources, read as the first group box
//   paints; reading any picture first loads every image plugin (and the SVG and JPEG libraries
//   with them). The frame is drawn from a copy of that picture made at build time instead.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    // `key`: the style to build on, as QStyleFactory names it.
    explicit ProgramStyle(const QString &key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // Makes it the application's style and keeps menu bars in their windows (no desktop-wide menu
    // bar, which would also cost a round trip to the session bus at start). Call once the
    // application object exists, before the first window.
    static void install();

    // Lays out the titles of `bar` without the style's spacing between them, for windows too
    // narrow for all their menus otherwise. Under this style that is a mark on the bar; under any
    // other (tests, a style set later) the bar gets a style of its own, which costs a second layout
    // of the bar with the fonts loaded for it.
    static void tightenMenuBar(QMenuBar *bar);

private:
    void drawFusionGroupBoxFrame(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;

    bool m_fusion = false;
    mutable QPixmap m_groupBoxFrame; // made when first drawn
};
