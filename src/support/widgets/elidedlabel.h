#pragma once

#include <QFrame>
#include <QString>

#include <vector>

// One line of text that changes often: a clock, a status line. It draws as much of its text as
// fits, ending in "...", and asks its layout for no width of its own, so a growing text never
// widens the window. A new text repaints this widget and nothing else: no relayout of the window,
// no style pass, no size hint to work out again, and a clock's digits are not shaped again on
// every paint. text() stays the whole text.
//
// Colours come from the palette (WindowText on Window, filled when autoFillBackground is on).
class ElidedLabel : public QFrame {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // When a new text reaches the screen. Later: from the event loop's next round, together with the
    // window's other changes of this turn. Now: drawn and handed to the screen before setText
    // returns, for a label that changes on its own (a status line's second), which then costs no
    // posted event and no extra turn of the loop; not for texts that change many times in a turn.
    enum class Paint { Later, Now };
    void setText(const QString &text, Paint paint = Paint::Later);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // What is drawn at the label's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the present text is drawn from pieces laid out once per font (digits, ":", ".",
    // "-", "+" and blanks one by one, plain words whole) because it fits whole, rather than shaped
    // afresh for every paint.
    bool drawsFromGlyphCache() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Glyph;
    struct GlyphSet;
    struct Piece {
        const Glyph *glyph = nullptr;
        qreal x = 0; // from the text's start
    };
    // A text in pieces drawn from glyphs. Its glyphs stay valid while their set has not been
    // emptied since (the set's generation).
    struct Layout {
        std::vector<Piece> pieces;
        qreal width = 0;
        bool fromGlyphs = false; // false: shaped as a whole (no plain pieces, or too many)
        const GlyphSet *set = nullptr;
        quint64 generation = 0;
    };

    QRect textRect() const;
    bool paintFromGlyphCache(QPainter &painter, const QRect &area);
    GlyphSet &glyphSet() const;
    const Glyph &glyph(QStringView text) const;
    // `text` in pieces drawn from glyphs, their places and its width; not fromGlyphs when it has
    // text that must be shaped as a whole.
    Layout layOut(const QString &text) const;
    // The present text's layout: worked out once per text and font, not on every tick's paint.
    const Layout &currentLayout() const;
    bool isCurrent(const Layout &layout) const;
    // Whether `layout` is drawn from glyphs at the label's present width.
    bool fits(const Layout &layout) const;
    // Where `text` of that width begins and the top of its line, in the text's place.
    QPointF glyphOrigin(qreal width) const;
    // The part of the label in which `from` and `to`, both drawn from glyphs, differ: a clock's
    // next second changes a digit or two, a status line's the same and a word at most. Empty when the whole
    // text must be drawn again.
    QRect changedPart(const Layout &from, const Layout &to) const;

    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The glyphs of the present font, shared by all labels in that font; found again after a font
    // change.
    mutable GlyphSet *m_glyphSet = nullptr;
    mutable Layout m_layout;
    mutable bool m_layoutKnown = false; // m_layout is m_text's
};
