#pragma once

#include <QLabel>

// A one-line label that draws as much of its text as fits, ending in "...", and asks its layout for
// no width of its own: a growing text never widens the window. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // What is drawn at the label's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
};
