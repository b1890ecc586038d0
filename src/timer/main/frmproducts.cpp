/*
 * Shows a non-modal window listing a fixed catalogue of products in three columns, with each
 * product's web address kept in its row's data. showProducts keeps at most one window through a
 * static QPointer. The pointer becomes null when the window deletes itself on close, so the next
 * call builds a new one. Selection changes drive updateButtons, which enables Visit only when the
 * selected row carries an address. Activating a row or clicking Visit passes that address to
 * LaunchFile. fitToContents sizes the columns and the window once, at the end of construction.
 */
#include "timer/main/frmproducts.h"

#include "support/launch.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The indexes follow the order of the header labels and of each row's texts. ColumnCount is the
// number of columns.
enum Column { ColProduct, ColDescription, ColPrice, ColumnCount };

} // namespace

// The address is not shown as a column. The constructor stores it as row data and as the first
// column's tooltip.
QList<frmProducts::Product> frmProducts::products() {
    return {
        {QStringLiteral("Kestrix Clipboard Keeper"),
         QStringLiteral("Keeps what you copy, so you can paste it again later."), QStringLiteral("$14.95"),
         QStringLiteral("https://www.example.com/kestrix/clipboard/")},
        {QStringLiteral("Kestrix Reminder Calendar"),
         QStringLiteral("A month calendar that reminds you of dates and bills."), QStringLiteral("$19.95"),
         QStringLiteral("https://www.example.com/kestrix/calendar/")},
        {QStringLiteral("Kestrix Disk Usage Viewer"),
         QStringLiteral("Shows which folders fill your disks, largest first."), QStringLiteral("$12.95"),
         QStringLiteral("https://www.example.com/kestrix/diskusage/")},
        {QStringLiteral("Kestrix Batch Renamer"),
         QStringLiteral("Renames many files at once, with a preview first."), QStringLiteral("$9.95"),
         QStringLiteral("https://www.example.com/kestrix/renamer/")},
    };
}

frmProducts::frmProducts(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProducts"));
    setWindowTitle(QStringLiteral("Other Products from Kestrix Software"));
    setSizeGripEnabled(true);

    auto *intro =
        new QLabel(QStringLiteral("Select a product and click Visit Web Page to learn more."), this);
    intro->setObjectName(QStringLiteral("lblIntro"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstProducts"));
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels(
        {QStringLiteral("Product"), QStringLiteral("Description"), QStringLiteral("Price")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(false);
    // A little air between rows, which the default packs tightly.
    const QFontMetrics metrics = m_list->fontMetrics();
    // For example, a font 16 pixels high gives rows 24 pixels high. The height is applied through
    // the first column's size hint.
    const int rowHeight = metrics.height() + 8;
    for (const Product &product : products()) {
        auto *item = new QTreeWidgetItem(m_list, {product.name, product.description, product.price});
        // selectedAddress reads the address back from this role of the first column.
        item->setData(ColProduct, Qt::UserRole, product.address);
        item->setToolTip(ColProduct, product.address);
        item->setToolTip(ColDescription, product.description);
        item->setTextAlignment(ColPrice, Qt::AlignRight | Qt::AlignVCenter);
        item->setSizeHint(ColProduct, QSize(metrics.horizontalAdvance(product.name) + 8, rowHeight));
    }
    QHeaderView *header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ColProduct, QHeaderView::Interactive);
    // Description takes whatever width is left, Product can be dragged wider, and Price keeps the
    // width fitToContents sets.
    header->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    header->setSectionResizeMode(ColPrice, QHeaderView::Fixed);
    m_list->headerItem()->setTextAlignment(ColPrice, Qt::AlignRight | Qt::AlignVCenter);

    m_visit = new QPushButton(QStringLiteral("Visit Web Page"), this);
    m_visit->setObjectName(QStringLiteral("cmdVisit"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_visit);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &frmProducts::updateButtons);
    connect(m_list, &QTreeWidget::itemActivated, this, &frmProducts::visitWebPage);
    connect(m_visit, &QPushButton::clicked, this, &frmProducts::visitWebPage);
    // When showProducts has set WA_DeleteOnClose, closing also deletes the window.
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    // Nothing is selected yet, so Visit starts disabled.
    updateButtons();
    fitToContents();
}

void frmProducts::fitToContents() {
    // Every row and every description on one line without scrolling, as far as the screen allows,
    // with a gap of a few letters between the columns.
    const QHeaderView *header = m_list->header();
    const QAbstractItemView *view = m_list;
    // Each column gets the larger of its content and header widths plus three average letters. For
    // example, content 120, header 60 and letters 7 pixels wide give 141.
    const int gap = m_list->fontMetrics().averageCharWidth() * 3;
    int listWidth = 2 * m_list->frameWidth();
    for (int column = 0; column < ColumnCount; ++column) {
        const int width = qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column)) + gap;
        // Description's width is not set because it stretches, but it still counts toward the list
        // width.
        if (column != ColDescription)
            m_list->setColumnWidth(column, width);
        listWidth += width;
    }
    const int rows = m_list->topLevelItemCount();
    // The list's height is its frames plus the header, every row at the first row's height, and a
    // third of a row to spare. For example, 4 rows of 24 add 96 + 8.
    m_list->setMinimumHeight(2 * m_list->frameWidth() + header->sizeHint().height() +
                             rows * view->sizeHintForRow(0) + view->sizeHintForRow(0) / 3);

    const QMargins margins = layout()->contentsMargins();
    int width = listWidth + margins.left() + margins.right();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        width = qMin(width, screen->availableGeometry().width() * 9 / 10);
    resize(width, minimumSizeHint().height());
}

frmProducts *frmProducts::showProducts(QWidget *owner) {
    static QPointer<frmProducts> open;
    if (!open) {
        open = new frmProducts(owner);
        // Delete-on-close is set here, not in the constructor, so a frmProducts built directly is
        // not deleted when closed.
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    // When a window already exists, it is brought to the front instead of a second one opening.
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

QString frmProducts::selectedAddress() const {
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Only the first selected row is used; the list allows a single selection.
    return selected.isEmpty() ? QString() : selected.first()->data(ColProduct, Qt::UserRole).toString();
}

void frmProducts::visitWebPage() {
    const QString address = selectedAddress();
    if (!address.isEmpty())
        LaunchFile(address);
}

void frmProducts::updateButtons() {
    m_visit->setEnabled(!selectedAddress().isEmpty());
}
