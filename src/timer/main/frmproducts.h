#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

// "Other Products from Kestrix Software": the maker's other programs, each with a line of
// description and a price, and a button that opens the selected one's web page.
class frmProducts : public QDialog {
    Q_OBJECT
public:
    struct Product {
        QString name;
        QString description;
        QString price;
        QString address;
    };

    explicit frmProducts(QWidget *owner = nullptr);

    // The catalogue, in the order the window lists it.
    static QList<Product> products();

    // Shows the one catalogue window, creating it when none is open; it deletes itself when closed.
    static frmProducts *showProducts(QWidget *owner = nullptr);

    // The address of the selected product, empty when none is selected.
    QString selectedAddress() const;

public Q_SLOTS:
    void visitWebPage();

private:
    void updateButtons();
    void fitToContents();

    QTreeWidget *m_list;
    QPushButton *m_visit;
    QPushButton *m_close;
};
