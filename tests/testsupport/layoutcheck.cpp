/*
 * Lists the visible child widgets of a window that appear cut off: those whose geometry leaves
 * their parent's rectangle, buttons whose drawn text is wider than the style's content area, and
 * labels whose text needs more room than they have. Names come from the object name, or from the
 * class name when that is empty.
 */
#include "layoutcheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace {

QString nameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The text as drawn: "&&" is an ampersand, a single "&" marks the mnemonic and is not drawn.
QString drawnText(const QString &text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand skips to the next character, so "&Save" gives "Save" and "A&&B" gives
        // "A&B"; a trailing "&" is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

bool buttonTextFits(const QAbstractButton *button) {
    // Button kinds other than check, radio and push buttons always count as fitting.
    QStyle::SubElement contents;
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton *>(button))
        contents = QStyle::SE_PushButtonContents;
    else
        return true;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // Only the text width is compared with the content area; an icon is not counted.
    return button->fontMetrics().horizontalAdvance(drawnText(button->text())) <= room.width();
}

bool labelTextFits(const QLabel *label) {
    // A wrapping label fits when the height it needs at its current width is no more than its
    // height.
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    return label->minimumSizeHint().width() <= label->width();
}

} // namespace

QStringList CutControls(const QWidget *window) {
    QStringList cut;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // Separate windows and widgets hidden relative to `window` are skipped.
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const QWidget *parent = w->parentWidget();
        // Geometry is in the parent's coordinates, so it is compared with the parent's own
        // rectangle.
        if (parent && !parent->rect().contains(w->geometry())) {
            cut.append(nameOf(w));
            continue;
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (!buttonTextFits(button))
                cut.append(nameOf(w));
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (!label->text().isEmpty() && !labelTextFits(label))
                cut.append(nameOf(w));
        }
    }
    return cut;
}
