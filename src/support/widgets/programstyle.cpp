#include "support/widgets/programstyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

#include "groupbox_pixels.inc"

// An arrow drawn by the application's style at the size asked for, when it is painted.
class ArrowIcon : public QIconEngine {
public:
    explicit ArrowIcon(QStyle::PrimitiveElement arrow) : m_arrow(arrow) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        QStyleOption option;
        option.rect = rect;
        option.palette = QApplication::palette();
        option.state = mode == QIcon::Disabled ? QStyle::State_None : QStyle::State_Enabled;
        QApplication::style()->drawPrimitive(m_arrow, &option, painter);
    }
    QIconEngine *clone() const override { return new ArrowIcon(m_arrow); }

private:
    QStyle::PrimitiveElement m_arrow;
};

constexpr char kTightMenuBar[] = "programStyleTightMenuBar";

class TightMenuBarStyle : public QProxyStyle {
public:
    explicit TightMenuBarStyle(QObject *owner) { setParent(owner); }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        if (metric == PM_MenuBarItemSpacing)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

ProgramStyle::ProgramStyle(const QString &key)
    : QProxyStyle(key),
      m_fusion(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return QIcon(new ArrowIcon(widget && widget->isRightToLeft() ? PE_IndicatorArrowLeft
                                                                     : PE_IndicatorArrowRight));
    if (icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new ArrowIcon(PE_IndicatorArrowDown));
    return QProxyStyle::standardIcon(icon, option, widget);
}

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    if (metric == PM_MenuBarItemSpacing && widget && widget->property(kTightMenuBar).toBool())
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const {
    if (element == PE_FrameGroupBox && m_fusion) {
        drawFusionGroupBoxFrame(option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Fusion's own way: the picture stretched around the frame's rectangle below the title line (or
// a little lower than the top when there is no title and no check box), 6 pixels of it kept at
// each edge.
void ProgramStyle::drawFusionGroupBoxFrame(const QStyleOption *option, QPainter *painter,
                                           const QWidget *widget) const {
    constexpr int kTopMargin = 3;
    if (m_groupBoxFrame.isNull()) {
        const QImage image(reinterpret_cast<const uchar *>(kGroupBoxFrame), kGroupBoxFrameWidth,
                           kGroupBoxFrameHeight, kGroupBoxFrameWidth * 4,
                           QImage::Format_ARGB32_Premultiplied);
        m_groupBoxFrame = QPixmap::fromImage(image);
    }
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    int top = kTopMargin;
    if (!box || box->isCheckable() || !box->title().isEmpty())
        top += qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), m_groupBoxFrame);
}

void ProgramStyle::tightenMenuBar(QMenuBar *bar) {
    if (qobject_cast<ProgramStyle *>(bar->style()))
        bar->setProperty(kTightMenuBar, true);
    else
        bar->setStyle(new TightMenuBarStyle(bar));
}

void ProgramStyle::install() {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Built on the style the user chose (-style, QT_STYLE_OVERRIDE) or the desktop's: a fresh one of
    // that kind, as setStyle deletes the one it replaces.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}
