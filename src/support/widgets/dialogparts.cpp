/*
 * Builds the named widgets that option dialogs are made of, and shows a dialog application-modal
 * and centred over its owner. OkCancelRow wires its two buttons to the dialog's accept and reject.
 */
#include "support/widgets/dialogparts.h"

#include "support/widgets/formposition.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QCheckBox *NamedCheckBox(QWidget *parent, const char *name, const QString &text, const QString &tip) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}

QPushButton *NamedButton(QWidget *parent, const char *name, const QString &text, const QString &tip) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Not auto-default, so Enter does not go to whichever button has focus.
    button->setAutoDefault(false);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

void ShowModalOverOwner(QDialog *dialog) {
    // The dialog deletes itself on close, so callers must not keep its pointer past finished().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Placed before it is mapped, with the frame the platform puts round it counted.
    dialog->winId(); // creates the native window
    CentreOnOwner(dialog);
    dialog->show();
}

QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton **ok, QPushButton **cancel) {
    *ok = NamedButton(dialog, "cmdOK", QStringLiteral("OK"));
    (*ok)->setDefault(true);
    QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
    *cancel = NamedButton(dialog, "cmdCancel", QStringLiteral("Cancel"));
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row has no parent; the caller adds it to the dialog's layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}
