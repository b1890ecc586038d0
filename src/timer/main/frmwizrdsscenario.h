#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

// "Sequence Wizard": builds a chain of counters one page at a time, each written to MyTimers and
// linked to the next by name. It only ever closes the timer windows it opened itself, and "Clear
// ALL" deletes only the files it wrote.
class frmWizrdsScenario : public QDialog {
    Q_OBJECT
public:
    explicit frmWizrdsScenario(QWidget *owner = nullptr, QMenu *favourites = nullptr);

    // Opens a wizard without a loop of its own; it deletes itself when closed.
    static frmWizrdsScenario *Open(QWidget *owner, QMenu *favourites);

    enum Nav { Help, Cancel, Back, Next, Finish, ClearAll };
    QPushButton *cmdNav(int index) const { return m_cmdNav[index]; }
    QGroupBox *frameWizard(int index) const { return m_frameWizard[index]; }
    QLineEdit *txtSequence() const { return m_txtSequence; }
    QLineEdit *txtCategory() const { return m_txtCategory; }
    QLineEdit *txtName() const { return m_txtName; }
    QComboBox *cmbHour() const { return m_cmbHour; }
    QComboBox *cmbMin() const { return m_cmbMin; }
    QLineEdit *txtSeconds() const { return m_txtSeconds; }
    QComboBox *cmbWaveFile() const { return m_cmbWaveFile; }
    QCheckBox *chkRunEXE() const { return m_chkRunEXE; }
    QComboBox *cmbRunEXE() const { return m_cmbRunEXE; }
    QTreeWidget *lvTimers() const { return m_lvTimers; }

    // The files this wizard has written, in the order it first wrote them.
    QStringList writtenFiles() const { return m_written; }

    // The quick interval menu, popped up at `globalPos`.
    QMenu *showCountTimesMenu(const QPoint &globalPos);

    // Saves the page's timer and closes its window. False when nothing was saved because the page
    // holds a value that is refused (the user has been told why).
    bool AddTimerFromWizard();

private:
    void buildControls();
    void next();
    void finish();
    void clearAll();
    void chooseProgram();
    void showPage(int page);
    // The name in txtSequence, when it may be used; the user is told why not otherwise.
    bool sequenceNameUsable();
    std::optional<QString> duration();
    void refillList();
    void ClearTimerWizardForm();
    void tell(const QString &text);

    QPointer<QMenu> m_favourites;
    QGroupBox *m_frameWizard[2] = {};
    QLineEdit *m_txtSequence = nullptr;
    QLineEdit *m_txtCategory = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cmbHour = nullptr;
    QComboBox *m_cmbMin = nullptr;
    QLineEdit *m_txtSeconds = nullptr;
    QPushButton *m_cmdCountExactlyMenu = nullptr;
    QCheckBox *m_chkSound = nullptr;
    QComboBox *m_cmbWaveFile = nullptr;
    QCheckBox *m_chkRunEXE = nullptr;
    QComboBox *m_cmbRunEXE = nullptr;
    QPushButton *m_cmdChooseExe = nullptr;
    QCheckBox *m_chkLaunchTimer = nullptr;
    QComboBox *m_cmbLaunchTimer = nullptr;
    QLabel *m_lblTimers = nullptr;
    QTreeWidget *m_lvTimers = nullptr;
    QPushButton *m_cmdNav[6] = {};
    QPointer<QMenu> m_menu;
    QStringList m_waveFiles; // full paths, in the order of cmbWaveFile's list
    QStringList m_written;
};
