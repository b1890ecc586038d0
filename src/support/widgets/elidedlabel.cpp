#include "support/widgets/elidedlabel.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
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
    const QRect changed = isVisible() ? changedPart(m_text, text) : QRect();
    m_text = text;
    // Only the text changes, inside the frame: the frame itself need not be drawn again.
    update(changed.isEmpty() ? contentsRect() : changed);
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

struct ElidedLabel::Glyph {
    QStaticText text;
    qreal advance = 0;
};

struct ElidedLabel::GlyphSet {
    QFont font;
    qreal height = 0;
    QHash<QChar, Glyph> glyphs;
};

void ElidedLabel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_glyphSet = nullptr;
}

ElidedLabel::GlyphSet &ElidedLabel::glyphSet() const {
    if (!m_glyphSet) {
        // Clocks show a dozen different characters in a few fonts: each is laid out once per font
        // for every label of the program (all of them live on the GUI thread). The sets stay where
        // they are as others are added, so labels can keep pointing at theirs.
        static std::map<QString, GlyphSet> sets;
        const QFont f = font();
        GlyphSet &set = sets[f.key()];
        if (set.glyphs.isEmpty()) {
            set.font = f;
            set.height = QFontMetricsF(f).height();
        }
        m_glyphSet = &set;
    }
    return *m_glyphSet;
}

const ElidedLabel::Glyph &ElidedLabel::glyph(QChar c) const {
    GlyphSet &set = glyphSet();
    auto it = set.glyphs.find(c);
    if (it == set.glyphs.end()) {
        Glyph g;
        g.text = QStaticText(QString(c));
        g.text.setTextFormat(Qt::PlainText);
        g.text.prepare(QTransform(), set.font);
        g.advance = QFontMetricsF(set.font).horizontalAdvance(c);
        it = set.glyphs.insert(c, g);
    }
    return *it;
}

qreal ElidedLabel::glyphWidth(const QString &text) const {
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), isClockCharacter))
        return -1;
    qreal width = 0;
    for (QChar c : text)
        width += glyph(c).advance;
    return width <= textRect().width() ? width : -1;
}

QPointF ElidedLabel::glyphOrigin(qreal width) const {
    const qreal height = glyphSet().height;
    const QRectF r = textRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), m_alignment);
    qreal x = r.left();
    if (align & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    else if (align & Qt::AlignRight)
        x += r.width() - width;
    qreal y = r.top();
    if (align & Qt::AlignVCenter)
        y += (r.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        y += r.height() - height;
    return {x, y};
}

QRect ElidedLabel::changedPart(const QString &from, const QString &to) const {
    const qreal fromWidth = glyphWidth(from);
    const qreal toWidth = glyphWidth(to);
    if (fromWidth < 0 || toWidth < 0)
        return {};
    qreal x1 = glyphOrigin(fromWidth).x();
    qreal x2 = glyphOrigin(toWidth).x();
    qreal left = 0;
    qreal right = -1;
    const auto take = [&](qreal a, qreal b) {
        left = right < left ? a : qMin(left, a);
        right = qMax(right, b);
    };
    for (qsizetype i = 0; i < qMax(from.size(), to.size()); ++i) {
        const bool inFrom = i < from.size();
        const bool inTo = i < to.size();
        const qreal a1 = inFrom ? glyph(from[i]).advance : 0;
        const qreal a2 = inTo ? glyph(to[i]).advance : 0;
        if (!inFrom || !inTo || from[i] != to[i] || !qFuzzyCompare(1 + x1, 1 + x2)) {
            if (inFrom)
                take(x1, x1 + a1);
            if (inTo)
                take(x2, x2 + a2);
        }
        x1 += a1;
        x2 += a2;
    }
    if (right < left)
        return {};
    // Antialiased edges and glyphs that reach past their advance: a few pixels more either side.
    const int margin = 2 + glyphSet().height / 8;
    const QRect r = contentsRect();
    return QRect(QPoint(int(std::floor(left)) - margin, r.top()),
                 QPoint(int(std::ceil(right)) + margin, r.bottom()))
        .intersected(r);
}

bool ElidedLabel::drawsFromGlyphCache() const {
    return glyphWidth(m_text) >= 0;
}

bool ElidedLabel::paintFromGlyphCache(QPainter &painter, const QRect &area) {
    const qreal width = glyphWidth(m_text);
    if (width < 0)
        return false;
    QPointF at = glyphOrigin(width);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int margin = 2 + glyphSet().height / 8;
    for (QChar c : m_text) {
        const Glyph &g = glyph(c);
        // Glyphs the repaint does not reach are left alone.
        if (at.x() + g.advance + margin >= area.left() && at.x() - margin <= area.right())
            painter.drawStaticText(at, g.text);
        at.rx() += g.advance;
    }
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (paintFromGlyphCache(painter, event->rect()))
        return;
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), m_alignment),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
