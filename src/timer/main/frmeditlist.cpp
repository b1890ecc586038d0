/*
 * Edits a list of phrases held in a text file. load fills the list widget, and the Add, Edit and
 * Delete buttons and the right-click menu change only the widget's entries. saveAndClose writes
 * those entries back through WriteList, dropping blank ones. EditList is the usual way in: it
 * creates the editor, marks it to delete itself on close, loads the file and shows it without
 * waiting. Add, Edit and Find ask through the program's prompter, then check through a QPointer
 * that the editor still exists before touching the list. The first showing sizes and places the
 * window once, in setVisible.
 */
#include "timer/main/frmeditlist.h"

#include "support/clspath.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/textlines.h"
#include "support/widgets/formposition.h"
#include "support/widgets/listfill.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Gives the action an object name, so tests and lookups can find it by name; the caller connects
// its triggered signal.
QAction *menuEntry(QMenu *menu, const char *name, const QString &text) {
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

// Add, Edit and Delete are reachable both as buttons and as menu entries that call the same slots,
// so a button and its menu entry behave alike; Find is only in the menu.
frmEditList::frmEditList(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_list(new QListWidget(this)), m_cmdOK(new QPushButton(QStringLiteral("Done"), this)),
      m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("frmEditList"));
    setWindowTitle(QStringLiteral("Edit List"));
    setModal(true);
    setSizeGripEnabled(true);

    m_list->setObjectName(QStringLiteral("lstPhrases"));
    m_list->setToolTip(QStringLiteral("Right Mouse Click for Menu"));
    // With CustomContextMenu a right click emits customContextMenuRequested with a position in
    // viewport coordinates, which the lambda maps to the screen.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &frmEditList::editItem);
    // popup(), not exec(): the handler returns and nothing waits inside it for the menu to close.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_list->viewport()->mapToGlobal(pos)); });

    const QString captions[3] = {QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Delete")};
    // Pointers to members, indexed like captions: button i gets caption i and slot i, and is named
    // cmdToolbar(0) to cmdToolbar(2).
    void (frmEditList::*const actions[3])() = {&frmEditList::addItem, &frmEditList::editItem,
                                               &frmEditList::removeItem};
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_cmdToolbar[i] = new QPushButton(captions[i], this);
        m_cmdToolbar[i]->setObjectName(QStringLiteral("cmdToolbar(%1)").arg(i));
        // Without auto-default, a focused toolbar button does not take Enter away from Done, the
        // one default button.
        m_cmdToolbar[i]->setAutoDefault(false);
        connect(m_cmdToolbar[i], &QPushButton::clicked, this, actions[i]);
        buttons->addWidget(m_cmdToolbar[i]);
    }
    buttons->addStretch(1);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmEditList::saveAndClose);
    buttons->addWidget(m_cmdOK);

    connect(menuEntry(m_menu, "mnuAddItem", QStringLiteral("Add Item To List")), &QAction::triggered, this,
            &frmEditList::addItem);
    connect(menuEntry(m_menu, "mnuEditItem", QStringLiteral("Edit Item in List")), &QAction::triggered, this,
            &frmEditList::editItem);
    connect(menuEntry(m_menu, "mnuRemoveItem", QStringLiteral("Remove Item from List")), &QAction::triggered,
            this, &frmEditList::removeItem);
    m_menu->addSeparator();
    connect(menuEntry(m_menu, "mnuFindItem", QStringLiteral("Find Item in List")), &QAction::triggered, this,
            &frmEditList::findItem);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // The starting size in twips; setVisible later widens it to the layout's minimum size hint
    // where that is larger.
    resize(TwipsToPixels(QSize(4800, 4200)));
}

frmEditList *frmEditList::EditList(QWidget *owner, const QString &path) {
    auto *editor = new frmEditList(owner);
    // Delete on close means that both accept() in saveAndClose and the close box destroy the
    // editor, so the returned pointer must not be used after that.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->load(path);
    editor->show();
    return editor;
}

void frmEditList::load(const QString &path) {
    m_path = path;
    // Clearing first lets load be called again on another file without the old entries staying.
    m_list->clear();
    FillListFromFile(m_list, path);
}

QStringList frmEditList::items() const {
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->item(i)->text();
    return list;
}

// The search starts one row after the clamped selection and wraps round. With items a, ab, b,
// selected 0 and text b: last is 0, step 1 gives row 1 (ab), which matches. A selection of -1
// starts at row 0. A selection past the end is clamped to the last row, so that search starts at
// row 0 too. An empty list never enters the loop, so the modulo never divides by zero.
int frmEditList::FindFrom(const QStringList &items, int selected, const QString &text) {
    const int count = int(items.size());
    const int last = qBound(-1, selected, count - 1);
    for (int step = 1; step <= count; ++step) {
        const int row = (last + step) % count;
        if (items[row].contains(text, Qt::CaseSensitive))
            return row;
    }
    return -1;
}

bool frmEditList::WriteList(const QString &path, const QStringList &items, QString *error) {
    // Entries that are empty or only white space are dropped, so a, a blank and b become two
    // lines.
    QStringList kept;
    for (const QString &item : items)
        if (!item.trimmed().isEmpty())
            kept << item;
    // A file of that name in other letters is the list the user has; it keeps its spelling.
    return TextLines::replaceFile(ResolvePath(path), TextLines::encodeLines(kept), error);
}

int frmEditList::selectedRow() const {
    // A current item that is not selected counts as no selection, so Edit and Delete do nothing
    // then.
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void frmEditList::addItem() {
    // The prompter's answer may arrive after the editor is gone; self is null then and the answer
    // is dropped.
    const QPointer<frmEditList> self(this);
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("Enter Item to add to List."), QStringLiteral("Adding Item to List"));
    // Cancel or an empty answer adds nothing.
    if (self && answer && !answer->isEmpty())
        m_list->addItem(*answer);
}

void frmEditList::editItem() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QPointer<frmEditList> self(this);
    const QString current = m_list->item(row)->text();
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("Edit Phrase "), QStringLiteral("Editing Existing Phrase in List"), current);
    // The row is checked again because the list may have lost entries while the prompt was open.
    if (self && answer && !answer->isEmpty() && row < m_list->count())
        m_list->item(row)->setText(*answer);
}

void frmEditList::removeItem() {
    const int row = selectedRow();
    // takeItem removes the entry from the widget and hands it over, so it is deleted here.
    if (row >= 0)
        delete m_list->takeItem(row);
}

void frmEditList::findItem() {
    const QPointer<frmEditList> self(this);
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("Enter Phrase to search for"), QStringLiteral("Looking for Phrase"));
    // Every entry contains the empty text: Cancel or an empty answer would only step the selection on.
    if (!self || !answer || answer->isEmpty())
        return;
    // The search runs over a snapshot of the texts; making the found row current also selects it.
    const int row = FindFrom(items(), selectedRow(), *answer);
    if (row >= 0)
        m_list->setCurrentRow(row);
}

void frmEditList::saveAndClose() {
    QString reason;
    // The file gets the widget's entries as they are at this moment; on success accept closes the
    // dialog.
    if (WriteList(m_path, items(), &reason)) {
        accept();
        return;
    }
    // The reason from WriteList follows the path on a line of its own.
    Platform::prompter().ask(
        QString(), QStringLiteral("Could not save the list ") + m_path + QStringLiteral("\r\n") + reason,
        Prompter::Buttons::Ok, Prompter::Icon::Warning);
}

void frmEditList::setVisible(bool visible) {
    // Placed before it is mapped, over the middle of the main window.
    if (visible && !m_placed) {
        // The flag limits the placing to the first showing; later hides and shows keep the window
        // where the user left it.
        m_placed = true;
        // create() gives the window its native handle before it is mapped, so the size and
        // position set below apply before it first appears.
        create();
        // The size the buttons need, settled before placing: it would otherwise grow after.
        layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
        CentreOnOwner(this);
    }
    // The base class shows or hides the window only after the placing.
    QDialog::setVisible(visible);
}
