/*
 * Measures whether a window's text controls have enough contrast against their backgrounds.
 * rolesOf maps each kind of text control to two palette roles: the one its background is drawn
 * with and the one its words use. UnreadableControls walks every child widget of the window. It
 * skips widgets that rolesOf does not know, widgets that are hidden and widgets named in skip, and
 * reports each remaining one whose Active-group ratio is below 4.5 as "name ratio".
 * DarkDesktopPalette gives a palette for a test to set before checking.
 */
#include "readability.h"

#include "support/widgets/readablecolours.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <optional>
#include <utility>

namespace {

// The background a control's words are drawn on, and the words' role.
std::optional<std::pair<QPalette::ColorRole, QPalette::ColorRole>> rolesOf(const QWidget *w) {
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
        qobject_cast<const QTextEdit *>(w))
        return std::pair{QPalette::Base, QPalette::Text};
    if (qobject_cast<const QPushButton *>(w))
        return std::pair{QPalette::Button, QPalette::ButtonText};
    if (qobject_cast<const QLabel *>(w) || qobject_cast<const QCheckBox *>(w) ||
        qobject_cast<const QRadioButton *>(w))
        return std::pair{QPalette::Window, QPalette::WindowText};
    return std::nullopt;
}

} // namespace

QPalette DarkDesktopPalette() {
    // The QPalette(QColor) constructor derives every role from this one button colour; Base and
    // the three text roles are then set over it.
    QPalette p(QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(r, QColor(0xEE, 0xEE, 0xEE));
    return p;
}

QStringList UnreadableControls(QWidget *window, const QStringList &skip) {
    QStringList found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const auto roles = rolesOf(w);
        // isVisibleTo(window) lets the check run on a window that has not been shown yet.
        if (!roles || !w->isVisibleTo(window) || skip.contains(w->objectName()))
            continue;
        const QPalette &p = w->palette();
        const double ratio =
            ContrastRatio(p.color(QPalette::Active, roles->first), p.color(QPalette::Active, roles->second));
        if (ratio < 4.5)
            found << w->objectName() + QStringLiteral(" %1").arg(ratio, 0, 'f', 2);
    }
    return found;
}
