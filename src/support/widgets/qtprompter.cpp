#include "support/widgets/qtprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet buttonSet(Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
    case Buttons::Ok:
        return {B::Ok, B::Ok};
    case Buttons::OkCancel:
        return {B::Ok | B::Cancel, B::Cancel};
    case Buttons::YesNo:
        return {B::Yes | B::No, B::No};
    case Buttons::YesNoCancel:
        return {B::Yes | B::No | B::Cancel, B::Cancel};
    case Buttons::AbortRetryIgnore:
        // Abort ends the program: only a press on it may choose that, never Escape or the close box.
        return {B::Abort | B::Retry | B::Ignore, B::Ignore};
    case Buttons::RetryCancel:
        return {B::Retry | B::Cancel, B::Cancel};
    }
    return {B::Ok, B::Ok};
}

QMessageBox::StandardButton defaultButton(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return QMessageBox::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return QMessageBox::Yes;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort;
    case Buttons::RetryCancel:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

Answer answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        return Answer::Ok;
    }
}

QMessageBox::StandardButton buttonOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The set's buttons in the order the callers name them (the order of the set's name).
QList<QMessageBox::StandardButton> buttonsInOrder(Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
    case Buttons::Ok:
        return {B::Ok};
    case Buttons::OkCancel:
        return {B::Ok, B::Cancel};
    case Buttons::YesNo:
        return {B::Yes, B::No};
    case Buttons::YesNoCancel:
        return {B::Yes, B::No, B::Cancel};
    case Buttons::AbortRetryIgnore:
        return {B::Abort, B::Retry, B::Ignore};
    case Buttons::RetryCancel:
        return {B::Retry, B::Cancel};
    }
    return {B::Ok};
}

QMessageBox::Icon iconOf(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::None:
        return QMessageBox::NoIcon;
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QWidget *parentWindow() {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

Prompter::Answer QtPrompter::showBox(const Box &box) {
    const ButtonSet set = buttonSet(box.buttons);
    QWidget *owner = parentWindow();
    for (;;) {
        // Guarded: the owner may be deleted while the box runs its own event loop, taking the box
        // along.
        QPointer<QMessageBox> dialog = new QMessageBox(owner);
        dialog->setWindowTitle(box.title);
        // Texts carry names of files and folders and what files hold: never taken as markup.
        dialog->setTextFormat(Qt::PlainText);
        dialog->setText(box.text);
        dialog->setIcon(iconOf(box.icon));
        dialog->setStandardButtons(set.buttons);
        const QList<QMessageBox::StandardButton> order = buttonsInOrder(box.buttons);
        for (qsizetype i = 0; i < order.size() && i < box.buttonTexts.size(); ++i) {
            if (QAbstractButton *button = dialog->button(order[i]))
                button->setText(box.buttonTexts[i]);
        }
        dialog->setDefaultButton(box.defaultAnswer ? buttonOf(*box.defaultAnswer)
                                                   : defaultButton(box.buttons));
        dialog->setEscapeButton(set.escape);
        dialog->exec();
        if (dialog) {
            QAbstractButton *clicked = dialog->clickedButton();
            const QMessageBox::StandardButton button = clicked ? dialog->standardButton(clicked) : set.escape;
            delete dialog;
            return answerOf(button == QMessageBox::NoButton ? set.escape : button);
        }
        // Other boxes concern their window, and their callers drop the question with it. What to do
        // about a failed read is the user's to say however the window fares: that box comes back,
        // owned by no window.
        if (box.buttons != Buttons::AbortRetryIgnore)
            return answerOf(set.escape);
        owner = nullptr;
    }
}

namespace {
// Moves a window that would stand out of its screen's free area back into it.
void keepOnScreen(QWidget *window) {
    const QWidget *over = window->parentWidget();
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QRect frame(window->pos(), window->size());
    if (over)
        frame.moveCenter(over->window()->frameGeometry().center());
    else
        frame.moveCenter(free.center());
    frame.moveLeft(qBound(free.left(), frame.left(), qMax(free.left(), free.right() - frame.width() + 1)));
    frame.moveTop(qBound(free.top(), frame.top(), qMax(free.top(), free.bottom() - frame.height() + 1)));
    window->move(frame.topLeft());
}
} // namespace

std::optional<QString> QtPrompter::showInput(const QString &prompt, const QString &title,
                                             const QString &preset) {
    QPointer<QInputDialog> dialog = new QInputDialog(parentWindow());
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextValue(preset);
    // A long prompt wraps: unwrapped it made the box wider than the screen, its buttons off it.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
    }
    dialog->setMaximumWidth(kInputBoxMaxWidth);
    dialog->adjustSize();
    keepOnScreen(dialog);
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<QString> text;
    if (result == QDialog::Accepted)
        text = dialog->textValue();
    delete dialog;
    return text;
}
