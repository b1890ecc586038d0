#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class NewTimerPanel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Advanced Timer Events": the finish actions of the next timer, with the program to run, the timer
// to launch and the category, edited on a copy of the panel's values.
class frmAdvancedEvents : public QDialog {
    Q_OBJECT
public:
    // `panel` holds the main window's values; `owner` is the window the dialog centres on.
    explicit frmAdvancedEvents(NewTimerPanel *panel, QWidget *owner = nullptr);

    // Fills the lists and copies the current values in.
    void load();

    // The non-blank lines of the category list (CategoryListFile), read afresh at every call.
    static QStringList CategoryList();

    QCheckBox *chkSound() const { return m_chkSound; }
    QCheckBox *chkWindow() const { return m_chkWindow; }
    QCheckBox *chkRestart() const { return m_chkRestart; }
    QCheckBox *chkRun() const { return m_chkRun; }
    QLineEdit *txtRun() const { return m_txtRun; }
    QCheckBox *chkLaunchTimer() const { return m_chkLaunchTimer; }
    QComboBox *cmbLaunchTimer() const { return m_cmbLaunchTimer; }
    QCheckBox *chkLogDiary() const { return m_chkLogDiary; }
    QComboBox *cmbCat() const { return m_cmbCat; }
    QLineEdit *txtCaption() const { return m_txtCaption; }

    void setVisible(bool visible) override;

public Q_SLOTS:
    void accept() override;

private:
    void runClicked(bool checked);

    QPointer<NewTimerPanel> m_panel;
    QCheckBox *m_chkSound;
    QCheckBox *m_chkWindow;
    QCheckBox *m_chkRestart;
    QCheckBox *m_chkRun;
    QLineEdit *m_txtRun;
    QCheckBox *m_chkLaunchTimer;
    QComboBox *m_cmbLaunchTimer;
    QCheckBox *m_chkLogDiary;
    QComboBox *m_cmbCat;
    QLineEdit *m_txtCaption;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    bool m_placed = false;
};
