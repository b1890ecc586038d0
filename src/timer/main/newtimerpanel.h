#pragma once

#include "timer/engine/timerlogic.h"
#include "timer/engine/timerprogram.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class frmTimer;

// What the next timer begun from the panel (or the tray) takes besides the panel's controls
// (TimerProgram's).
NextTimerValues &NextTimer();

// The check boxes the main window keeps in the settings file (loaded with the window, the sound and
// popup boxes saved at exit).
struct PanelSettings {
    bool logDiary = false;
    bool countDown = false;
    bool popup = false;
    bool sound = false;
};

// The lower part of the main window, where new timers are described and begun.
class NewTimerPanel : public QWidget {
    Q_OBJECT
public:
    // The three duration boxes.
    enum class Field { Hour, Minute, Second };

    explicit NewTimerPanel(QWidget *parent = nullptr);

    // In twips: the status line above the panel, and the frame of the finish actions.
    static constexpr int kStatusLineHeight = 360;
    static constexpr int kAlarmFrameHeight = 1545;

    // The value a duration box's text stands for: its leading decimal number (none counts as 0),
    // rounded half to even. Nothing when that number does not fit a 16-bit integer.
    static std::optional<int> FieldValue(const QString &text);
    // The box's text after its change check: "0" below 0, the clamp above it, the text as typed
    // otherwise (also when the value does not fit, which the check reports instead).
    static QString CheckedFieldText(Field field, const QString &text);
    static QString FieldMessage(Field field);

    // The interval entry `caption` ("0:45:00  (45 minutes)") in the three boxes' texts.
    struct Interval {
        QString hour;
        QString minute;
        QString second;
    };
    static Interval IntervalFromCaption(const QString &caption);

    // The duration text Begin passes for the three boxes; nothing when a box's value is refused,
    // with `refused` set to that box.
    std::optional<QString> durationText(Field *refused = nullptr) const;

    // The launch-timer rule: glbRunTMR from the "Run TIMER" box and its combo, written to the
    // settings each time.
    void applyLaunchTimerRule();
    static QString LaunchTimerPath(const QString &comboText);

    // Clicking option k (0 stopwatch, 1 count for exactly, 2 count until).
    void selectKind(int kind);
    int checkedKind() const;

    // Begins a timer as the panel stands. Returns the window opened, or null when nothing opened
    // (the CSV question cancelled, a duration box refused).
    frmTimer *Begin();

    void loadFromSettings();
    PanelSettings values() const;

    // The two quick menus, rebuilt and popped up at `globalPos`; the menu is kept until the next one.
    QMenu *showCountTimesMenu(const QPoint &globalPos);
    QMenu *showAlarmTimesMenu(const QPoint &globalPos);
    // The alarm menu's entries for the time of day `now`: captions and the times they stand for.
    struct AlarmEntry {
        QString caption;
        QTime time;
    };
    static QList<AlarmEntry> AlarmEntries(const QTime &now);
    static QStringList CountTimeCaptions();

    void showAll();
    // The load's "Run TIMER": the list of timer names filled and the file's name shown and ticked
    // when `runFile` is set, both emptied otherwise. The setting is left as it is.
    void showLaunchTimer(const QString &runFile);
    // Window > "Refresh List": the list of timer names filled again; the box keeps its text and
    // tick, and the setting is left as it is.
    void refillLaunchTimerList();
    // The alarm time ten minutes after the current hour and minute.
    void setPickerTenMinutesOn();
    // "tomorrow" beside the alarm time while that time has passed today (the main window's tick
    // calls it, and a change of the time or the kind).
    void showWhenAlarmIsDue(const QDateTime &now);
    // "Hide All": every timer window hidden, the main window to the tray.
    void hideAll();
    void openAdvanced();

    QCheckBox *chkSound() const { return m_chkSound; }
    QCheckBox *chkWindow() const { return m_chkWindow; }
    QCheckBox *chkRestart() const { return m_chkRestart; }
    QCheckBox *chkLogDiary() const { return m_chkLogDiary; }
    QCheckBox *chkCountDown() const { return m_chkCountDown; }
    QCheckBox *chkLaunchTimer() const { return m_chkLaunchTimer; }
    QComboBox *cmbLaunchTimer() const { return m_cmbLaunchTimer; }
    QLineEdit *txtCaption() const { return m_txtCaption; }
    QComboBox *cmbHour() const { return m_cmbHour; }
    QComboBox *cmbMin() const { return m_cmbMin; }
    QLineEdit *txtSeconds() const { return m_txtSeconds; }
    QTimeEdit *dtPickUntil() const { return m_dtPickUntil; }
    QLabel *lblTomorrow() const { return m_lblTomorrow; }
    QRadioButton *optType(int k) const { return m_optType[k]; }

Q_SIGNALS:
    // "Show All" has made every timer visible; the main window arranges them vertically.
    void arrangeVerticalRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void fieldChanged(Field field);
    void setFieldText(Field field, const QString &text);
    QString fieldText(Field field) const;
    QWidget *fieldWidget(Field field) const;

    bool m_checkingField = false;

    QGroupBox *m_frame1 = nullptr;
    QRadioButton *m_optType[3] = {};
    QComboBox *m_cmbHour = nullptr;
    QComboBox *m_cmbMin = nullptr;
    QLineEdit *m_txtSeconds = nullptr;
    QPushButton *m_cmdCountExactlyMenu = nullptr;
    QTimeEdit *m_dtPickUntil = nullptr;
    QLabel *m_lblTomorrow = nullptr;
    QPushButton *m_cmdCountUntil = nullptr;
    QCheckBox *m_chkCountDown = nullptr;
    QPushButton *m_cmdShowAll = nullptr;
    QPushButton *m_cmdHideAll = nullptr;
    QGroupBox *m_frameAlarm = nullptr;
    QCheckBox *m_chkSound = nullptr;
    QCheckBox *m_chkWindow = nullptr;
    QCheckBox *m_chkRestart = nullptr;
    QCheckBox *m_chkLogDiary = nullptr;
    QCheckBox *m_chkLaunchTimer = nullptr;
    QComboBox *m_cmbLaunchTimer = nullptr;
    QLineEdit *m_txtCaption = nullptr;
    QPushButton *m_cmdAdvanced = nullptr;
    QPushButton *m_cmdBegin = nullptr;
    QPointer<QMenu> m_menu;
};
