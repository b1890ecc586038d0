#pragma once

#include "quillon/timerproperties.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The properties window of one timer file: shows what the timer reads from the file, previews the
// timer, and on OK writes the lines of the fields the user changed, leaving the rest of the file as
// it was.
class frmTimerProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmTimerProperties(QWidget *parent = nullptr);

    // The full path of the file being edited (Rename changes it).
    void setCurrentFile(const QString &path);
    QString currentFile() const;

    // Fills the fields from the current file, then refreshes the preview. False when the file was
    // not read to its end (missing, unreadable, a folder): the window must then not be shown.
    bool LoadTimerProperties();
    void ShowSampleTimerDisplay();
    // Writes the current file from the fields when any was edited since loading; false when the
    // write failed.
    bool SaveTimerProperties();

    // The values the controls hold now, and putting values into them (the preview is not refreshed).
    TimerFields fields() const;
    void setFields(const TimerFields &fields);

private:
    void buildControls();
    void connectControls();
    void okClicked();
    void resetClicked();
    void renameClicked();
    void chooseInto(QLineEdit *box, const QString &entry, const QString &pattern, const QString &heading,
                    const QString &caption, bool showTest);

    QString m_currentFile;
    QString m_saveError;
    // The file as it was loaded, so OK writes back only what was edited.
    std::optional<LoadedTimerFile> m_loaded;

    QLabel *m_lblShortFileName = nullptr;
    QLineEdit *m_txtCaption = nullptr;
    QPushButton *m_cmdRename = nullptr;
    QLabel *m_lblOutcome = nullptr;

    QGroupBox *m_frame2 = nullptr;
    QLineEdit *m_txtFormTop = nullptr;
    QLineEdit *m_txtFormLeft = nullptr;
    QLineEdit *m_txtFormWidth = nullptr;
    QLineEdit *m_txtFormHeight = nullptr;

    QGroupBox *m_frame3 = nullptr;
    QLabel *m_lblType = nullptr;
    QLabel *m_lblTime = nullptr;
    QLabel *m_lblSound = nullptr;
    QLabel *m_lblPopup = nullptr;
    QLabel *m_lblRun = nullptr;
    QLabel *m_lblRestart = nullptr;

    QCheckBox *m_chkCountDown = nullptr;
    QCheckBox *m_chkVisible = nullptr;
    QPushButton *m_cmdReset = nullptr;

    QGroupBox *m_frame1 = nullptr;
    QCheckBox *m_chkRestart = nullptr;
    QCheckBox *m_chkWindow = nullptr;
    QCheckBox *m_chkLogDiary = nullptr;
    QComboBox *m_txtCategory = nullptr;
    QCheckBox *m_chkSound = nullptr;
    QLineEdit *m_cmbWaveFile = nullptr;
    QPushButton *m_cmdChooseWAV = nullptr;
    QCheckBox *m_chkRun = nullptr;
    QLineEdit *m_txtRun = nullptr;
    QPushButton *m_cmdChooseExe = nullptr;
    QCheckBox *m_chkLaunchTimer = nullptr;
    QLineEdit *m_cmbLaunchTimer = nullptr;
    QPushButton *m_cmdChooseTimer = nullptr;

    QLabel *m_lblStart = nullptr;
    QLineEdit *m_txtTimeStart = nullptr;
    QLabel *m_lblFinish = nullptr;
    QLineEdit *m_txtTimeFinish = nullptr;
    QLabel *m_lblCurrent = nullptr;
    QLineEdit *m_txtCurrent = nullptr;

    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;

    QComboBox *m_cmbTimerType = nullptr;
    QPushButton *m_cmdRefresh = nullptr;
};
