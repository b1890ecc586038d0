#pragma once

#include <QDialog>
#include <QString>
#include <QTime>

class QCheckBox;
class QPushButton;
class QTimeEdit;

// "Options for Daily Alarms": what a daily alarm does when it goes off, and how and when the daily
// alarm list is loaded.
class frmAlarmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmAlarmOptions(QWidget *owner = nullptr);

    // Opens the dialog modally over `owner` without an event loop of its own; OK and Cancel close
    // and delete it.
    static frmAlarmOptions *Open(QWidget *owner);

    // The switches and the reload time from the settings file.
    void load();

    QCheckBox *chkSound() const { return m_chkSound; }
    QCheckBox *chkWindow() const { return m_chkWindow; }
    QCheckBox *chkLogDiary() const { return m_chkLogDiary; }
    QCheckBox *chkLoadStartup() const { return m_chkLoadStartup; }
    QCheckBox *chkLoadAlarmsHidden() const { return m_chkLoadAlarmsHidden; }
    QCheckBox *chkWarnIfTimePassed() const { return m_chkWarnIfTimePassed; }
    QCheckBox *chkReloadMidnight() const { return m_chkReloadMidnight; }
    QTimeEdit *dtPickReload() const { return m_dtPickReload; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

public Q_SLOTS:
    void accept() override;

private:
    QCheckBox *m_chkSound;
    QCheckBox *m_chkWindow;
    QCheckBox *m_chkLogDiary;
    QCheckBox *m_chkLoadStartup;
    QCheckBox *m_chkLoadAlarmsHidden;
    QCheckBox *m_chkWarnIfTimePassed;
    QCheckBox *m_chkReloadMidnight;
    QTimeEdit *m_dtPickReload;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
