#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "General Options for the Timer": the finish switches, the start-up switches, the CSV record log
// with its dated second log, and the diary folder.
class frmTimerOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmTimerOptions(QWidget *owner = nullptr);

    // Opens the dialog modally over `owner` without an event loop of its own; OK (once the diary
    // folder is valid) and Cancel close and delete it.
    static frmTimerOptions *Open(QWidget *owner);

    // The switches from the settings file, the log paths and the diary folder in force.
    void load();

    QCheckBox *chkStartMinimized() const { return m_chkStartMinimized; }
    QCheckBox *chkHideNotClosed() const { return m_chkHideNotClosed; }
    QCheckBox *chkCloseFinished() const { return m_chkCloseFinished; }
    QCheckBox *chkFlashTimers() const { return m_chkFlashTimers; }
    QCheckBox *chkRepeatSound() const { return m_chkRepeatSound; }
    QCheckBox *chkLaunchMinimized() const { return m_chkLaunchMinimized; }
    QCheckBox *chkClearRunFileOnStart() const { return m_chkClearRunFileOnStart; }
    QCheckBox *chkLoadPrevious() const { return m_chkLoadPrevious; }
    QCheckBox *chkDesktopNotification() const { return m_chkDesktopNotification; }
    QCheckBox *chkLogfileByDate() const { return m_chkLogfileByDate; }
    QComboBox *cmbDateType() const { return m_cmbDateType; }
    QLineEdit *txtDataPath() const { return m_txtDataPath; }
    QLineEdit *Text1() const { return m_Text1; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

public Q_SLOTS:
    // Writes nothing while the diary folder does not exist: a half-saved set of options would
    // leave the user unsure which of them took.
    void accept() override;

private:
    bool diaryFolderIsValid();
    void save();

    QCheckBox *m_chkStartMinimized;
    QCheckBox *m_chkHideNotClosed;
    QCheckBox *m_chkCloseFinished;
    QCheckBox *m_chkFlashTimers;
    QCheckBox *m_chkRepeatSound;
    QCheckBox *m_chkLaunchMinimized;
    QCheckBox *m_chkClearRunFileOnStart;
    QCheckBox *m_chkLoadPrevious;
    QCheckBox *m_chkDesktopNotification;
    QCheckBox *m_chkLogfileByDate;
    QComboBox *m_cmbDateType;
    QLineEdit *m_txtDataPath;
    QLineEdit *m_Text1;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
