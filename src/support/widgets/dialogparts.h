#pragma once

#include <QString>

class QCheckBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The parts every option dialog is built from, named so tests and screenshots find them.

QCheckBox *NamedCheckBox(QWidget *parent, const char *name, const QString &text,
                         const QString &tip = QString());

// Enter presses it only when it is made the dialog's default.
QPushButton *NamedButton(QWidget *parent, const char *name, const QString &text,
                         const QString &tip = QString());

// Shows `dialog` application-modal without an event loop of its own (nothing returns into the
// caller's handler after it, and timers finishing meanwhile are handled as usual), centred on its
// owner before it is mapped, and deleted when it closes. Callers that wait for it connect to
// finished().
void ShowModalOverOwner(QDialog *dialog);

// `cmdOK` "OK" (the default button, accepts) and `cmdCancel` "Cancel" (rejects, as Esc does) at
// the right end of a row; the caller may put more buttons in front.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton **ok, QPushButton **cancel);
