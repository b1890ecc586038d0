#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Startup Options for Timer": which timers start by themselves with the program, none, those open
// at the last exit or the ones of the startup list, and that list.
class frmOptionsStartup : public QDialog {
    Q_OBJECT
public:
    explicit frmOptionsStartup(QWidget *owner = nullptr);

    // Opens the dialog modally over `owner` without an event loop of its own; OK and Cancel close
    // and delete it.
    static frmOptionsStartup *Open(QWidget *owner);
    // The same, with "Launch these Timers Only" chosen and `lines` in the list in place of the
    // file's: the file is replaced only when the user confirms with OK.
    static frmOptionsStartup *OpenWithList(QWidget *owner, const QStringList &lines);

    // The list from the startup list file, and the option the switches in force give.
    void load();
    // Option 2 chosen and the list holding `lines`, the first one selected.
    void presetList(const QStringList &lines);

    QRadioButton *optStartup(int index) const { return m_optStartup[index]; }
    QListWidget *lstTimers() const { return m_lstTimers; }
    QPushButton *cmdAdd() const { return m_cmdAdd; }
    QPushButton *cmdRemove() const { return m_cmdRemove; }
    QPushButton *cmdAddAll() const { return m_cmdAddAll; }
    QPushButton *cmdClearList() const { return m_cmdClearList; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

public Q_SLOTS:
    void accept() override;

private:
    void enableList();
    void add();
    void remove();
    int chosenOption() const;
    void writeList(const QString &path) const;

    QRadioButton *m_optStartup[3];
    QListWidget *m_lstTimers;
    QPushButton *m_cmdAdd;
    QPushButton *m_cmdRemove;
    QPushButton *m_cmdAddAll;
    QPushButton *m_cmdClearList;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
