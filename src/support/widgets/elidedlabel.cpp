#include "support/widgets/elidedlabel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <QEvent>
#include <QFontMetricsF>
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

// Printable ASCII: a word of these is laid out left to right on its own, as in a longer run.
bool isSimpleCharacter(QChar c) {
    return c.unicode() > 0x20 && c.unicode() < 0x7f;
}

// Words per font kept laid out: the status lines' dozen words, and room for texts that change.
constexpr size_t kMaxGlyphsPerFont = 256;
// Pieces of one text drawn from the set; a longer text is shaped as a whole.
constexpr size_t kMaxPieces = 80;

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QFrame(parent) {}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QFrame(parent), m_text(text) {}

void ElidedLabel::setText(const QString &text, Paint paint) {
    if (text == m_text)
        return;
    QRect changed;
    Layout next;
    if (isVisible()) {
        // The present text's layout is known from its own paint; only the new text is laid out.
        const Layout &now = currentLayout();
        next = layOut(text);
        if (isCurrent(now) && isCurrent(next) && fits(now) && fits(next))
            changed = changedPart(now, next);
    }
    m_text = text;
    m_layout = std::move(next);
    m_layoutKnown = m_layout.set != nullptr;
    // Only the text changes, inside the frame: the frame itself need not be drawn again.
    const QRect area = changed.isEmpty() ? contentsRect() : changed;
    if (paint == Paint::Now)
        repaint(area);
    else
        update(area);
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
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
    // Counts the times the set was emptied: layouts of an earlier generation point at glyphs gone.
    quint64 generation = 0;
    qreal height = 0;
    // Half an "x": a framed label's text keeps that far from the frame.
    int frameGap = 0;
    // Keyed by the piece's text: single characters, and words as they come.
    std::map<QString, Glyph, std::less<>> glyphs;
    // Single printable ASCII characters found before, the clock's digits among them.
    std::array<const Glyph *, 128> characters{};
};

void ElidedLabel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_glyphSet = nullptr;
        m_layoutKnown = false;
    }
}

ElidedLabel::GlyphSet &ElidedLabel::glyphSet() const {
    if (!m_glyphSet) {
        // Clocks show a dozen different characters in a few fonts, status lines a few words: each
        // is laid out once per font for every label of the program (all of them live on the GUI
        // thread). The sets stay where they are as others are added, so labels can keep pointing
        // at theirs.
        static std::map<QString, GlyphSet> sets;
        const QFont f = font();
        GlyphSet &set = sets[f.key()];
        if (set.glyphs.empty()) {
            set.font = f;
            set.height = QFontMetricsF(f).height();
            set.frameGap = QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2;
        }
        m_glyphSet = &set;
    }
    return *m_glyphSet;
}

QRect ElidedLabel::textRect() const {
    QRect r = contentsRect();
    // As a framed QLabel: left- or right-aligned text keeps half an "x" from the frame.
    if (frameWidth() > 0) {
        const int shift = glyphSet().frameGap;
        if (m_alignment & Qt::AlignRight)
            r.setRight(r.right() - shift);
        else if (!(m_alignment & Qt::AlignHCenter))
            r.setLeft(r.left() + shift);
    }
    return r;
}

const ElidedLabel::Glyph &ElidedLabel::glyph(QStringView text) const {
    GlyphSet &set = glyphSet();
    const bool character = text.size() == 1 && text[0].unicode() < set.characters.size();
    if (character && set.characters[text[0].unicode()])
        return *set.characters[text[0].unicode()];
    auto it = set.glyphs.find(text);
    if (it == set.glyphs.end()) {
        // Words of texts that keep changing (a name typed in, a count in a word) would pile up.
        // A kept layout notes the set's generation and is laid out again once the set has been
        // emptied; a layout asks for few enough glyphs that the set is emptied at most once in it.
        if (set.glyphs.size() >= kMaxGlyphsPerFont) {
            set.glyphs.clear();
            set.characters.fill(nullptr);
            ++set.generation;
        }
        const QString key = text.toString();
        Glyph g;
        g.text = QStaticText(key);
        g.text.setTextFormat(Qt::PlainText);
        g.text.prepare(QTransform(), set.font);
        g.advance = QFontMetricsF(set.font).horizontalAdvance(key);
        it = set.glyphs.emplace(key, std::move(g)).first;
    }
    if (character)
        set.characters[text[0].unicode()] = &it->second;
    return it->second;
}

ElidedLabel::Layout ElidedLabel::layOut(const QString &text) const {
    const GlyphSet &set = glyphSet();
    Layout layout;
    layout.set = &set;
    // Glyphs found before the set is emptied on the way are gone: the layout is then out of date at
    // once (see currentLayout).
    layout.generation = set.generation;
    // Clock characters one by one; any other run of non-blanks as one word, shaped once. No font
    // kerns a blank against a letter or digits against each other in practice, so the pieces land
    // where one shaped run would put them.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        if (text[i] != QLatin1Char(' ')) {
            while (end < text.size() && text[end] != QLatin1Char(' '))
                ++end;
            const QStringView run = QStringView(text).mid(i, end - i);
            if (std::all_of(run.cbegin(), run.cend(), isClockCharacter))
                end = i + 1;
        }
        const QStringView piece = QStringView(text).mid(i, end - i);
        // A word that is not plain left-to-right text is shaped as a whole with the rest, and so is
        // a long text, which would crowd the words of others out of the set.
        if (layout.pieces.size() == kMaxPieces ||
            (piece[0] != QLatin1Char(' ') && !std::all_of(piece.cbegin(), piece.cend(), isSimpleCharacter))) {
            layout.pieces.clear();
            return layout;
        }
        const Glyph &g = glyph(piece);
        layout.pieces.push_back({&g, layout.width});
        layout.width += g.advance;
        i = end;
    }
    layout.fromGlyphs = !text.isEmpty();
    return layout;
}

bool ElidedLabel::isCurrent(const Layout &layout) const {
    return layout.set == &glyphSet() && layout.generation == m_glyphSet->generation;
}

const ElidedLabel::Layout &ElidedLabel::currentLayout() const {
    if (!m_layoutKnown || !isCurrent(m_layout)) {
        // When the set is emptied on the way, once more: the text's pieces are fewer than the set
        // holds, so the second time finds them all without emptying it.
        do
            m_layout = layOut(m_text);
        while (!isCurrent(m_layout));
        m_layoutKnown = true;
    }
    return m_layout;
}

bool ElidedLabel::fits(const Layout &layout) const {
    return layout.fromGlyphs && layout.width <= textRect().width();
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

QRect ElidedLabel::changedPart(const Layout &from, const Layout &to) const {
    const qreal x1 = glyphOrigin(from.width).x();
    const qreal x2 = glyphOrigin(to.width).x();
    qreal left = 0;
    qreal right = -1;
    const auto take = [&](qreal a, qreal b) {
        left = right < left ? a : qMin(left, a);
        right = qMax(right, b);
    };
    const std::vector<Piece> &before = from.pieces;
    const std::vector<Piece> &after = to.pieces;
    for (size_t i = 0; i < qMax(before.size(), after.size()); ++i) {
        const Piece *a = i < before.size() ? &before[i] : nullptr;
        const Piece *b = i < after.size() ? &after[i] : nullptr;
        // One set of one generation: the same glyph is the same piece of text.
        if (a && b && a->glyph == b->glyph && qFuzzyCompare(1 + x1 + a->x, 1 + x2 + b->x))
            continue;
        if (a)
            take(x1 + a->x, x1 + a->x + a->glyph->advance);
        if (b)
            take(x2 + b->x, x2 + b->x + b->glyph->advance);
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
    return fits(currentLayout());
}

bool ElidedLabel::paintFromGlyphCache(QPainter &painter, const QRect &area) {
    const Layout &layout = currentLayout();
    if (!fits(layout))
        return false;
    const QPointF origin = glyphOrigin(layout.width);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int margin = 2 + glyphSet().height / 8;
    for (const Piece &p : layout.pieces) {
        const qreal x = origin.x() + p.x;
        // Pieces the repaint does not reach are left alone.
        if (x + p.glyph->advance + margin >= area.left() && x - margin <= area.right())
            painter.drawStaticText(QPointF(x, origin.y()), p.glyph->text);
    }
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent *event) {
    // A new text repaints inside the frame only.
    if (!contentsRect().contains(event->rect()))
        QFrame::paintEvent(event);
    QPainter painter(this);
    if (paintFromGlyphCache(painter, event->rect()))
        return;
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), m_alignment),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
