#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QMenu;
class QPushButton;

// "Edit List": a plain list of phrases kept in a text file, one per line (the category list). The
// changes reach the file only through "Done"; the close box discards them.
class frmEditList : public QDialog {
    Q_OBJECT
public:
    explicit frmEditList(QWidget *owner = nullptr);

    // Opens an editor on the list file `path` over `owner`. It is modal without an event loop of its
    // own, so the caller returns at once, and it deletes itself when closed.
    static frmEditList *EditList(QWidget *owner, const QString &path);

    // Shows the non-blank lines of `path` (none when it is missing), the first one selected; "Done"
    // writes them back there.
    void load(const QString &path);
    QString listFile() const { return m_path; }

    // The entries as they stand.
    QStringList items() const;

    // The row Find moves to: the first entry containing `text` (letter case counts), looked for from
    // the entry after `selected` to the end, then from the top up to and including `selected`; -1
    // when there is none.
    static int FindFrom(const QStringList &items, int selected, const QString &text);

    // Replaces the file at `path` in one step with the non-blank `items`, one a line.
    static bool WriteList(const QString &path, const QStringList &items, QString *error = nullptr);

    void addItem();
    void editItem();
    void removeItem();
    void findItem();
    // "Done": the list written, the editor closed. When the file cannot be written the editor stays
    // open with the changes, after a box that says why.
    void saveAndClose();

    QListWidget *lstPhrases() const { return m_list; }
    QMenu *popupMenu() const { return m_menu; }

    void setVisible(bool visible) override;

private:
    int selectedRow() const;

    QListWidget *m_list;
    QPushButton *m_cmdToolbar[3];
    QPushButton *m_cmdOK;
    QMenu *m_menu;
    QString m_path;
    bool m_placed = false;
};
