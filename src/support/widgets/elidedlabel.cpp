#include "support/widgets/elidedlabel.h"

#include <QPainter>
#include <QStyle>

QRect ElidedLabel::textRect() const {
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // QLabel's own rule: a framed label without an indent of its own keeps half an "x" from the frame.
    int shift = indent();
    if (shift < 0 && frameWidth() > 0)
        shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (shift > 0) {
        if (alignment() & Qt::AlignRight)
            r.setRight(r.right() - shift);
        else if (!(alignment() & Qt::AlignHCenter))
            r.setLeft(r.left() + shift);
    }
    return r;
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, textRect().width()));
}

QSize ElidedLabel::sizeHint() const {
    return QSize(fontMetrics().averageCharWidth() * 8, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent *event) {
    // The frame and a style sheet's background, then the text in place of QLabel's.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
