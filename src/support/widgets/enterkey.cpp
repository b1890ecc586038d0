/*
 * An application-wide event filter turns a plain Return or Enter on the focused, enabled, visible
 * push or tool button into a click, and consumes the key. pressFocusedButtons installs one filter,
 * owned by the application, and remembers it so that later calls do nothing.
 */
#include "support/widgets/enterkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

class EnterPressesFocusedButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Keypad Enter carries KeypadModifier, so only that modifier is tolerated; with Shift or
        // Ctrl held, the key goes on to the widget.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // The event goes to the focused widget first, and to its parents when that ignores it: only
        // the first delivery counts.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || button->window()->focusWidget() != button || !button->isEnabled() ||
            !button->isVisible())
            return false;
        if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
            return false;
        button->click();
        return true;
    }
};

// The QPointer clears itself if the filter is destroyed, so a later call can install a fresh one.
QPointer<EnterPressesFocusedButton> &installed() {
    static QPointer<EnterPressesFocusedButton> filter;
    return filter;
}

} // namespace

namespace EnterKey {

void pressFocusedButtons() {
    // Without an application object there is nothing to filter and nothing to own the filter.
    if (installed() || !qApp)
        return;
    installed() = new EnterPressesFocusedButton(qApp);
    qApp->installEventFilter(installed());
}

} // namespace EnterKey
