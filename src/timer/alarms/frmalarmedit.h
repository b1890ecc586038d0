#pragma once

#include <QDialog>
#include <QTime>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// "Edit Daily Alarms": the 24 rows of alarms.lis, twelve a column, the right column counting
// upwards from the bottom.
class frmAlarmEdit : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 24;

    explicit frmAlarmEdit(QWidget *owner = nullptr);

    // Opens the editor modally over `owner`, without an event loop of its own; it deletes itself
    // when it closes. Callers that wait for it connect to finished().
    static frmAlarmEdit *Open(QWidget *owner);

    // Fills the rows from the list file (rows without a line keep what they show), then the
    // enable rule.
    void readFile(const QString &path);
    void fillRows(const QStringList &lines);
    // Writes the 24 rows; on failure reports it once and returns false.
    bool writeFile(const QString &path);

    // The line row `row` is saved as.
    QString rowLine(int row) const;

    // Checked rows can be edited; unchecked and greyed ones show their time and details greyed.
    void applyEnableRule();

    // Where row `row`'s controls stand, in twips: the check box's left and top.
    static QPoint RowPlace(int row);

    QCheckBox *chkAlarm(int row) const { return m_chk[row]; }
    QTimeEdit *dtTime(int row) const { return m_time[row]; }
    QLineEdit *txtAlarm(int row) const { return m_text[row]; }
    QPushButton *cmdHelp() const { return m_cmdHelp; }
    QPushButton *cmdSave() const { return m_cmdSave; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    static QString HelpText();

private:
    void save();
    void askLoadAtStartup();
    void showHelp();

    QCheckBox *m_chk[kRows];
    QTimeEdit *m_time[kRows];
    QLineEdit *m_text[kRows];
    QPushButton *m_cmdHelp;
    QPushButton *m_cmdSave;
    QPushButton *m_cmdCancel;
};
