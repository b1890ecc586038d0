#include "support/widgets/elidedlabel.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyle>

namespace {

// Characters that no font kerns against each other in practice: drawn one by one, they land where
// a shaped run would put them.
bool isClockCharacter(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':') ||
           c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(' ');
}

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QFrame(parent) {}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QFrame(parent), m_text(text) {}

void ElidedLabel::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    // Only the text changes, inside the frame: the frame itself need not be drawn again.
    update(contentsRect());
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

QRect ElidedLabel::textRect() const {
    QRect r = contentsRect();
    // As a framed QLabel: left- or right-aligned text keeps half an "x" from the frame.
    if (frameWidth() > 0) {
        const int shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (m_alignment & Qt::AlignRight)
            r.setRight(r.right() - shift);
        else if (!(m_alignment & Qt::AlignHCenter))
            r.setLeft(r.left() + shift);
    }
    return r;
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(m_text, Qt::ElideRight, qMax(0, textRect().width()));
}

QSize ElidedLabel::sizeHint() const {
    const int frame = 2 * frameWidth();
    return QSize(fontMetrics().averageCharWidth() * 8 + frame, fontMetrics().height() + frame);
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

const QStaticText &ElidedLabel::glyph(QChar c) const {
    // Clocks show a dozen different characters in a few fonts: each is laid out once per font for
    // every label of the program (all of them live on the GUI thread).
    static QHash<QString, QHash<QChar, QStaticText>> glyphsByFont;
    const QFont f = font();
    QHash<QChar, QStaticText> &glyphs = glyphsByFont[f.key()];
    auto it = glyphs.find(c);
    if (it == glyphs.end()) {
        QStaticText text{QString(c)};
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), f);
        it = glyphs.insert(c, text);
    }
    return *it;
}

bool ElidedLabel::drawsFromGlyphCache() const {
    if (m_text.isEmpty() || !std::all_of(m_text.cbegin(), m_text.cend(), isClockCharacter))
        return false;
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (QChar c : m_text)
        width += metrics.horizontalAdvance(c);
    return width <= textRect().width();
}

bool ElidedLabel::paintFromGlyphCache(QPainter &painter) {
    if (!drawsFromGlyphCache())
        return false;
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (QChar c : m_text)
        width += metrics.horizontalAdvance(c);
    const QRectF r = textRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), m_alignment);
    qreal x = r.left();
    if (align & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    else if (align & Qt::AlignRight)
        x += r.width() - width;
    qreal y = r.top();
    if (align & Qt::AlignVCenter)
        y += (r.height() - metrics.height()) / 2;
    else if (align & Qt::AlignBottom)
        y += r.height() - metrics.height();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (QChar c : m_text) {
        painter.drawStaticText(QPointF(x, y), glyph(c));
        x += metrics.horizontalAdvance(c);
    }
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (paintFromGlyphCache(painter))
        return;
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), m_alignment),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
