#include "support/widgets/programstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>

namespace {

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

ProgramStyle::ProgramStyle(const QString &key) : QProxyStyle(key) {}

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
