/*
 * Builds the panel for starting a timer and turns its controls into a timer window. The three
 * option buttons choose the kind (0 stopwatch, 1 count for a duration, 2 alarm at a time of day),
 * and selectKind enables only the controls that kind uses. Every edit of the hour, minute or
 * second field goes through fieldChanged, which pulls values into range or reports them. Begin
 * reads the checked kind, the fields and the check boxes into TimerLogic::CreateArgs and calls
 * CreateTimerWindow. The launch-timer file and the program to run are kept in the program-wide
 * NextTimer() values, which applyLaunchTimerRule, selectKind and Begin read and write.
 */
#include "timer/main/newtimerpanel.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timetext.h"
#include "support/twips.h"
#include "support/widgets/readablecolours.h"
#include "support/widgets/timebox.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/traymenu.h"
#include "timer/main/frmadvancedevents.h"
#include "timer/records/csvlog.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeEdit>

#include <cmath>

// Returns a reference, so every change made here changes the values that the current TimerProgram
// holds for the next timer it creates.
NextTimerValues &NextTimer() {
    return TimerProgram::Current().next;
}

namespace {

// Positions are designed in twips.
QRect tw(int left, int top, int width, int height) {
    // Every rectangle below is written in twips and turned into pixels here, so the layout follows
    // TwipsToPixels.
    return TwipsToPixels(QRect(left, top, width, height));
}

// The panel sits below the status line, whose height is kStatusLineHeight; the places of its own
// controls are given in the main window's client area, as the window's layout rule states them.
QRect client(int left, int top, int width, int height) {
    // Only the top is shifted. For example, client(60, 390, …) places the frame kStatusLineHeight
    // twips higher than 390 within the panel, while the width and height stay as given.
    return tw(left, top - NewTimerPanel::kStatusLineHeight, width, height);
}

// Editable through a line edit of its own: setEditable would also build the drop-down list, which
// waits until the list is first opened this way (three of them are made at every start).
void makeEditable(QComboBox *box) {
    box->setLineEdit(new QLineEdit(box));
}

// A number is taken as typed: the list's inline completion would turn a "2" typed into the
// minutes into the list's "20", and Tab would keep it.
void takeNumbersAsTyped(QComboBox *box) {
    box->setCompleter(nullptr);
}

// The largest value a field keeps: 23 for hours and 99 for minutes and seconds. A typed "120"
// minutes is therefore turned into "99".
int clampOf(NewTimerPanel::Field field) {
    return field == NewTimerPanel::Field::Hour ? 23 : 99;
}

// Title of the question Begin asks when the diary is to be logged but the CSV file cannot be
// appended to.
const char *const kCsvWarningTitle = "Warning - starting Timer with CSV file in use";

QString csvWarningText() {
    return QStringLiteral("The logfile is in use by another application.\r\n"
                          "You can <ALT> <TAB> to this application and shut it down\r\n"
                          "and then click 'OK' to begin the timer.\r\n"
                          "Note- that the event will NOT be logged if the CSV file\r\n"
                          "is still in use at the end of timed event.\r\n"
                          "\r\n"
                          "Press cancel to abort the the timer");
}

} // namespace

// selectKind needs the controls, so it must run after buildControls; it sets the enabled states to
// match the "Count for exactly" option that buildControls has checked.
NewTimerPanel::NewTimerPanel(QWidget *parent) : QWidget(parent) {
    buildControls();
    selectKind(1);
}

void NewTimerPanel::buildControls() {
    m_frame1 = new QGroupBox(QStringLiteral("Select which Timer to use"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(client(60, 390, 4130, 2190));
    const QString optTexts[3] = {QStringLiteral("Manual Stopwatch"), QStringLiteral("Count for exactly"),
                                 QStringLiteral("Count until")};
    const QString optTips[3] = {QStringLiteral("Standard Stopwatch"),
                                QStringLiteral("Count for exactly 'x' hours/minutes/seconds"),
                                QStringLiteral("Choose an Alarm to go off at an exact time")};
    // Top positions in twips inside the frame. The third option is narrower (1380) because the
    // time picker starts at 1530 on its row.
    const int optTops[3] = {255, 555, 1440};
    for (int k = 0; k < 3; ++k) {
        auto *opt = new QRadioButton(optTexts[k], m_frame1);
        opt->setObjectName(QStringLiteral("optType(%1)").arg(k));
        opt->setToolTip(optTips[k]);
        opt->setGeometry(tw(120, optTops[k], k == 2 ? 1380 : 2580, 300));
        // Lets eventFilter see double-clicks on the option, which start a timer at once.
        opt->installEventFilter(this);
        connect(opt, &QRadioButton::clicked, this, [this, k] { selectKind(k); });
        m_optType[k] = opt;
    }
    m_optType[1]->setChecked(true);

    auto label = [](const QString &text, QWidget *parent, const QRect &where) {
        auto *l = new QLabel(text, parent);
        l->setGeometry(where);
        return l;
    };
    label(QStringLiteral("Hrs"), m_frame1, tw(360, 840, 600, 210));
    label(QStringLiteral("Min"), m_frame1, tw(1095, 840, 600, 210));
    label(QStringLiteral("Sec"), m_frame1, tw(1830, 840, 600, 210));

    m_cmbHour = new QComboBox(m_frame1);
    m_cmbHour->setObjectName(QStringLiteral("cmbHour"));
    makeEditable(m_cmbHour);
    takeNumbersAsTyped(m_cmbHour);
    // The texts are set before the connects further down, so these starting values never pass
    // through fieldChanged.
    m_cmbHour->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                         QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                         QStringLiteral("9")});
    m_cmbHour->setGeometry(tw(360, 1050, 690, 330));
    m_cmbHour->setEditText(QStringLiteral("0"));

    m_cmbMin = new QComboBox(m_frame1);
    m_cmbMin->setObjectName(QStringLiteral("cmbMin"));
    makeEditable(m_cmbMin);
    takeNumbersAsTyped(m_cmbMin);
    m_cmbMin->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                        QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                        QStringLiteral("30"), QStringLiteral("45")});
    m_cmbMin->setGeometry(tw(1095, 1050, 690, 330));
    m_cmbMin->setEditText(QStringLiteral("10"));

    m_txtSeconds = new QLineEdit(QStringLiteral("0"), m_frame1);
    m_txtSeconds->setObjectName(QStringLiteral("txtSeconds"));
    m_txtSeconds->setGeometry(tw(1830, 1050, 600, 330));

    // Hours and minutes react to any change of their edit text, typed or picked from the list, and
    // seconds react to any change of its line edit.
    connect(m_cmbHour, &QComboBox::editTextChanged, this, [this] { fieldChanged(Field::Hour); });
    connect(m_cmbMin, &QComboBox::editTextChanged, this, [this] { fieldChanged(Field::Minute); });
    connect(m_txtSeconds, &QLineEdit::textChanged, this, [this] { fieldChanged(Field::Second); });

    m_cmdCountExactlyMenu = new QPushButton(QStringLiteral("..."), m_frame1);
    m_cmdCountExactlyMenu->setObjectName(QStringLiteral("cmdCountExactlyMenu"));
    m_cmdCountExactlyMenu->setToolTip(QStringLiteral("Quickly choose an interval to count for"));
    m_cmdCountExactlyMenu->setGeometry(tw(2490, 1050, 450, 330));
    // The quick-interval menu opens where the mouse is, not under the button.
    connect(m_cmdCountExactlyMenu, &QPushButton::clicked, this,
            [this] { showCountTimesMenu(QCursor::pos()); });

    m_dtPickUntil = new QTimeEdit(m_frame1);
    m_dtPickUntil->setObjectName(QStringLiteral("dtPickUntil"));
    // Shown as a 12-hour time with AM/PM; Begin still reads the picked time and writes it as
    // 24-hour text.
    m_dtPickUntil->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    MakeTypableTimeBox(m_dtPickUntil);
    m_dtPickUntil->setToolTip(QStringLiteral("Pick the Time you want to Alarm for"));
    m_dtPickUntil->setGeometry(tw(1530, 1440, 1860, 330));

    // An alarm for a time that has passed today goes off tomorrow: said before it begins.
    m_lblTomorrow = new QLabel(QStringLiteral("tomorrow"), m_frame1);
    m_lblTomorrow->setObjectName(QStringLiteral("lblTomorrow"));
    m_lblTomorrow->setToolTip(QStringLiteral("This time has passed today: the alarm goes off tomorrow"));
    m_lblTomorrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblTomorrow->setGeometry(tw(2760, 1830, 1170, 270));
    m_lblTomorrow->hide();
    // Each change of the picked time checks again, against the current clock, whether the alarm
    // would fall tomorrow.
    connect(m_dtPickUntil, &QTimeEdit::timeChanged, this,
            [this] { showWhenAlarmIsDue(Platform::clock().now()); });

    m_cmdCountUntil = new QPushButton(QStringLiteral("..."), m_frame1);
    m_cmdCountUntil->setObjectName(QStringLiteral("cmdCountUntil"));
    m_cmdCountUntil->setToolTip(QStringLiteral("Quickly choose a time for an Alarm"));
    m_cmdCountUntil->setGeometry(tw(3450, 1440, 450, 330));
    connect(m_cmdCountUntil, &QPushButton::clicked, this, [this] { showAlarmTimesMenu(QCursor::pos()); });

    m_chkCountDown = new QCheckBox(QStringLiteral("Display Count Down"), m_frame1);
    m_chkCountDown->setObjectName(QStringLiteral("chkCountDown"));
    m_chkCountDown->setGeometry(tw(120, 1815, 2580, 300));
    // clicked fires only on a user action, so setChecked in loadFromSettings does not write the
    // setting back.
    connect(m_chkCountDown, &QCheckBox::clicked, this,
            [](bool on) { Settings::writeBool(SettingKey::CountDown, on); });

    m_cmdShowAll = new QPushButton(QStringLiteral("Show All"), m_frame1);
    m_cmdShowAll->setObjectName(QStringLiteral("cmdShowAll"));
    m_cmdShowAll->setToolTip(QStringLiteral("make all timers visible"));
    m_cmdShowAll->setGeometry(tw(2880, 210, 1110, 330));
    connect(m_cmdShowAll, &QPushButton::clicked, this, &NewTimerPanel::showAll);

    m_cmdHideAll = new QPushButton(QStringLiteral("Hide All"), m_frame1);
    m_cmdHideAll->setObjectName(QStringLiteral("cmdHideAll"));
    m_cmdHideAll->setToolTip(QStringLiteral("hide all timers and this window"));
    m_cmdHideAll->setGeometry(tw(2880, 570, 1110, 330));
    connect(m_cmdHideAll, &QPushButton::clicked, this, &NewTimerPanel::hideAll);

    m_frameAlarm = new QGroupBox(QStringLiteral("When the Timer has finished"), this);
    m_frameAlarm->setObjectName(QStringLiteral("frameAlarm"));
    m_frameAlarm->setGeometry(client(60, 2610, 4130, kAlarmFrameHeight));
    auto check = [this](const char *name, const QString &text, const QRect &where) {
        auto *box = new QCheckBox(text, m_frameAlarm);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(where);
        return box;
    };
    m_chkSound = check("chkSound", QStringLiteral("Sound Alarm"), tw(120, 255, 1860, 285));
    m_chkWindow = check("chkWindow", QStringLiteral("Popup Window"), tw(2040, 255, 2010, 285));
    m_chkRestart = check("chkRestart", QStringLiteral("Restart Counting"), tw(120, 540, 3900, 285));
    m_chkLogDiary = check("chkLogDiary", QStringLiteral("Record Event to Diary"), tw(120, 825, 3900, 285));
    m_chkLaunchTimer = check("chkLaunchTimer", QStringLiteral("Run TIMER"), tw(120, 1125, 1380, 285));
    m_cmbLaunchTimer = new QComboBox(m_frameAlarm);
    m_cmbLaunchTimer->setObjectName(QStringLiteral("cmbLaunchTimer"));
    makeEditable(m_cmbLaunchTimer);
    m_cmbLaunchTimer->setGeometry(tw(1530, 1110, 2490, 330));

    // A counter that restarts goes on for ever, so only a plain one offers counting down.
    connect(m_chkRestart, &QCheckBox::clicked, this, [this](bool on) { m_chkCountDown->setEnabled(!on); });
    connect(m_chkLogDiary, &QCheckBox::clicked, this,
            [](bool on) { Settings::writeBool(SettingKey::LogDiary, on); });
    // Both ticking the box and editing the file name rerun the rule, so the stored setting always
    // matches what the two controls show.
    connect(m_chkLaunchTimer, &QCheckBox::clicked, this, &NewTimerPanel::applyLaunchTimerRule);
    connect(m_cmbLaunchTimer, &QComboBox::editTextChanged, this, &NewTimerPanel::applyLaunchTimerRule);

    label(QStringLiteral("Caption"), this, client(120, 4220, 720, 315));
    m_txtCaption = new QLineEdit(this);
    m_txtCaption->setObjectName(QStringLiteral("txtCaption"));
    m_txtCaption->setToolTip(
        QStringLiteral("You can enter details here to record your timer in the diary and the Excel sheet"));
    // A pale yellow background, with the text colour chosen by SetBackgroundWithText.
    QPalette captionColours = m_txtCaption->palette();
    SetBackgroundWithText(captionColours, QPalette::Base, QColor(255, 255, 192));
    m_txtCaption->setPalette(captionColours);
    m_txtCaption->setGeometry(client(840, 4220, 3330, 315));

    m_cmdAdvanced = new QPushButton(QStringLiteral("&Advanced..."), this);
    m_cmdAdvanced->setObjectName(QStringLiteral("cmdAdvanced"));
    m_cmdAdvanced->setToolTip(QStringLiteral("Advanced options like starting a program when alarm goes off"));
    m_cmdAdvanced->setGeometry(client(120, 4640, 1500, 375));
    connect(m_cmdAdvanced, &QPushButton::clicked, this, &NewTimerPanel::openAdvanced);

    m_cmdBegin = new QPushButton(QStringLiteral("Begin Timer"), this);
    m_cmdBegin->setObjectName(QStringLiteral("cmdBegin"));
    m_cmdBegin->setToolTip(QStringLiteral("Start a new Timer/Alarm/Counter"));
    // Default button. keyPressEvent still presses it on Enter, because the panel is not inside a
    // dialog.
    m_cmdBegin->setDefault(true);
    m_cmdBegin->setGeometry(client(2670, 4640, 1500, 375));
    // The window Begin returns is not needed here.
    connect(m_cmdBegin, &QPushButton::clicked, this, [this] { Begin(); });

    // Only the size is used, so the shift of the top that client applies has no effect on it.
    setMinimumSize(client(0, 0, 4250, 5100).size());
}

bool NewTimerPanel::eventFilter(QObject *watched, QEvent *event) {
    // A double-click on an option button selects that kind and starts it straight away. Returning
    // true stops the event from going any further.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int k = 0; k < 3; ++k)
            if (watched == m_optType[k]) {
                selectKind(k);
                Begin();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void NewTimerPanel::keyPressEvent(QKeyEvent *event) {
    // The panel lives in a main window, which has no default button of its own: Enter presses the
    // button that has the focus, as in a dialog, and Begin when no other button has it. A push button
    // outside a dialog leaves Enter to its parent, so it arrives here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        // Only an enabled push button inside this panel, other than Begin, is pressed; any other
        // focus falls through to Begin.
        if (focused && focused != m_cmdBegin && isAncestorOf(focused) && focused->isEnabled())
            focused->click();
        else
            Begin();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reads a leading number and ignores whatever follows it. Examples: "12abc" gives 12, "" or "abc"
// gives 0, "2.5" gives 2, "3.5" gives 4, and "1e3" gives 1000. No value is returned only when the
// number is not finite or rounds outside -32768..32767, as with "40000".
std::optional<int> NewTimerPanel::FieldValue(const QString &text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    // Text with no leading number counts as 0, not as refused.
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double value = m.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return int(rounded);
}

// A refused value comes back unchanged, because fieldChanged reports those itself. A negative
// value becomes "0" and one above the clamp becomes the clamp, so an hour of "24" becomes "23".
// Text already in range stays exactly as typed, so "05" stays "05".
QString NewTimerPanel::CheckedFieldText(Field field, const QString &text) {
    const std::optional<int> value = FieldValue(text);
    if (!value)
        return text;
    if (*value < 0)
        return QStringLiteral("0");
    if (*value > clampOf(field))
        return QString::number(clampOf(field));
    return text;
}

// Field::Second breaks out of the switch, so the return after it covers that case and every path
// returns a text.
QString NewTimerPanel::FieldMessage(Field field) {
    switch (field) {
    case Field::Hour:
        return QStringLiteral("Invalid Hour");
    case Field::Minute:
        return QStringLiteral("Invalid Minute");
    case Field::Second:
        break;
    }
    return QStringLiteral("Invalid Second");
}

QString NewTimerPanel::fieldText(Field field) const {
    switch (field) {
    case Field::Hour:
        return m_cmbHour->currentText();
    case Field::Minute:
        return m_cmbMin->currentText();
    case Field::Second:
        break;
    }
    return m_txtSeconds->text();
}

QWidget *NewTimerPanel::fieldWidget(Field field) const {
    switch (field) {
    case Field::Hour:
        return m_cmbHour;
    case Field::Minute:
        return m_cmbMin;
    case Field::Second:
        break;
    }
    return m_txtSeconds;
}

void NewTimerPanel::setFieldText(Field field, const QString &text) {
    switch (field) {
    case Field::Hour:
        m_cmbHour->setEditText(text);
        return;
    case Field::Minute:
        m_cmbMin->setEditText(text);
        return;
    case Field::Second:
        m_txtSeconds->setText(text);
        return;
    }
}

// Neither FieldValue nor CheckedFieldText changes anything. This handler is the only one that
// prompts or rewrites the text, and the m_checkingField flag stops the rewrite from reaching this
// handler again.
void NewTimerPanel::fieldChanged(Field field) {
    // Putting the corrected text back changes the text again.
    if (m_checkingField)
        return;
    m_checkingField = true;
    const QString text = fieldText(field);
    if (!FieldValue(text)) {
        // The panel may be gone once the prompt returns. In that case no member is touched, not
        // even the flag.
        QPointer<NewTimerPanel> self(this);
        Platform::prompter().ask(QStringLiteral("Error"), FieldMessage(field), Prompter::Buttons::Ok);
        if (!self)
            return;
        // A refused text is left in the box as typed, and the focus goes back to it.
        fieldWidget(field)->setFocus();
    } else {
        const QString checked = CheckedFieldText(field, text);
        if (checked != text)
            setFieldText(field, checked);
    }
    m_checkingField = false;
}

// Checks hours, then minutes, then seconds, so *refused names the first bad field. Negative values
// count as 0. For example, "1", "30" and "-5" give MakeTimeText(1, 30, 0).
std::optional<QString> NewTimerPanel::durationText(Field *refused) const {
    qint64 values[3] = {};
    const Field fields[3] = {Field::Hour, Field::Minute, Field::Second};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> v = FieldValue(fieldText(fields[i]));
        // A refused value, or one the change check has not brought into range, would build a field
        // of more than two digits.
        if (!v || *v > clampOf(fields[i])) {
            if (refused)
                *refused = fields[i];
            return std::nullopt;
        }
        values[i] = qMax(0, *v);
    }
    return MakeTimeText(values[0], values[1], values[2]);
}

// Example: "Tea" gives TimerFolder() + "/Tea.TMR". "Tea.tmr" passes unchanged because the
// extension check ignores case.
QString NewTimerPanel::LaunchTimerPath(const QString &comboText) {
    QString path = TimerFolder() + QLatin1Char('/') + comboText;
    if (!path.endsWith(QLatin1String(".TMR"), Qt::CaseInsensitive))
        path += QStringLiteral(".TMR");
    return path;
}

// The path is cleared first, so an unticked box stores an empty setting. The setting is written on
// every call, even when nothing changed.
void NewTimerPanel::applyLaunchTimerRule() {
    NextTimer().glbRunTMR.clear();
    if (m_chkLaunchTimer->isChecked())
        NextTimer().glbRunTMR = LaunchTimerPath(m_cmbLaunchTimer->currentText());
    Settings::write(SettingKey::NextTimerFile, NextTimer().glbRunTMR);
}

void NewTimerPanel::showLaunchTimer(const QString &runFile) {
    // Filling the box must not run the launch-timer rule, which would rewrite the setting.
    const QSignalBlocker blockList(m_cmbLaunchTimer);
    const QSignalBlocker blockBox(m_chkLaunchTimer);
    if (runFile.isEmpty()) {
        m_cmbLaunchTimer->setEditText(QString());
        m_chkLaunchTimer->setChecked(false);
        return;
    }
    FillTimerNameList(m_cmbLaunchTimer);
    m_cmbLaunchTimer->setEditText(
        runFile.mid(qMax(runFile.lastIndexOf(QLatin1Char('/')), runFile.lastIndexOf(QLatin1Char('\\'))) + 1));
    m_chkLaunchTimer->setChecked(true);
}

// Keeps the text the user sees while the list of timer names is filled again.
void NewTimerPanel::refillLaunchTimerList() {
    // Emptying the list empties the box's text; put back, it must not run the launch-timer rule.
    const QSignalBlocker blockList(m_cmbLaunchTimer);
    const QString shown = m_cmbLaunchTimer->currentText();
    FillTimerNameList(m_cmbLaunchTimer);
    m_cmbLaunchTimer->setEditText(shown);
}

void NewTimerPanel::setPickerTenMinutesOn() {
    // The seconds are dropped before ten minutes are added, so 23:55:40 becomes 00:05:00.
    const QTime now = Platform::clock().now().time();
    // Carrying past 59 minutes and past midnight is what addSecs does.
    m_dtPickUntil->setTime(QTime(now.hour(), now.minute()).addSecs(600));
}

void NewTimerPanel::selectKind(int kind) {
    // An out-of-range kind is ignored. Restart is unticked on every change of kind, and
    // count-down's enabled state is set here, because setChecked does not fire the clicked handler
    // that ties the two together.
    if (kind < 0 || kind > 2)
        return;
    m_optType[kind]->setChecked(true);
    m_chkRestart->setChecked(false);
    const bool stopwatch = kind == 0;
    const bool counter = kind == 1;
    const bool alarm = kind == 2;
    m_chkRestart->setEnabled(counter);
    m_chkSound->setEnabled(!stopwatch);
    m_chkWindow->setEnabled(!stopwatch);
    m_cmbHour->setEnabled(counter);
    m_cmbMin->setEnabled(counter);
    m_txtSeconds->setEnabled(counter);
    m_cmdCountExactlyMenu->setEnabled(counter);
    m_chkCountDown->setEnabled(!stopwatch);
    m_dtPickUntil->setEnabled(alarm);
    m_cmdCountUntil->setEnabled(alarm);
    // Choosing a stopwatch drops any program chosen to run when a timer finishes.
    if (stopwatch)
        NextTimer().glbRunEXE.clear();
    if (alarm)
        setPickerTenMinutesOn();
    showWhenAlarmIsDue(Platform::clock().now());
}

// Takes the time as a parameter, so the same check serves changes of the picker and changes of
// kind. isVisibleTo(this) asks whether the label is shown within the panel, so the check also
// holds while the window is hidden.
void NewTimerPanel::showWhenAlarmIsDue(const QDateTime &now) {
    const bool tomorrow =
        m_optType[2]->isChecked() && TimerLogic::AlarmWaitsForTomorrow(m_dtPickUntil->time(), now);
    if (tomorrow != m_lblTomorrow->isVisibleTo(this))
        m_lblTomorrow->setVisible(tomorrow);
}

// When no option is checked, a count-for-duration timer is assumed.
int NewTimerPanel::checkedKind() const {
    for (int k = 0; k < 3; ++k)
        if (m_optType[k]->isChecked())
            return k;
    return 1;
}

frmTimer *NewTimerPanel::Begin() {
    // Runs first, so the launch-timer path handed to the new timer matches the box and its text as
    // they are now.
    applyLaunchTimerRule();

    // The kind its buttons show.
    const int kind = checkedKind();
    // Defaults for the fields a kind does not use: only a counter fills duration, and only an
    // alarm fills stop.
    QString duration = QStringLiteral("0");
    QString stop = QStringLiteral("0");
    if (kind == 1) {
        Field refused = Field::Hour;
        const std::optional<QString> text = durationText(&refused);
        if (!text) {
            QPointer<NewTimerPanel> self(this);
            Platform::prompter().ask(QStringLiteral("Error"), FieldMessage(refused), Prompter::Buttons::Ok);
            if (self)
                fieldWidget(refused)->setFocus();
            return nullptr;
        }
        duration = *text;
    } else if (kind == 2) {
        stop = m_dtPickUntil->time().toString(QStringLiteral("HH:mm:ss"));
    }

    // Asks only when the diary is to be logged and CsvFile() cannot be appended to. Cancel, or a
    // panel destroyed during the question, starts nothing and returns nullptr.
    if (m_chkLogDiary->isChecked() && !CanAppendToFile(CsvFile())) {
        QPointer<NewTimerPanel> self(this);
        const Prompter::Answer answer =
            Platform::prompter().ask(QLatin1String(kCsvWarningTitle), csvWarningText(),
                                     Prompter::Buttons::OkCancel, Prompter::Icon::Warning);
        if (!self || answer != Prompter::Answer::Ok)
            return nullptr;
    }

    TimerLogic::CreateArgs a;
    a.start = TimerLogic::TimeOfDayText(Platform::clock().now());
    const QString caption = m_txtCaption->text();
    // An empty caption, or one whose first five characters are "Timer", is replaced by
    // TimerCollection::DefaultCaption(). It is written back into the box, so the caption passed on
    // is also the one the user sees.
    if (caption.isEmpty() || caption.left(5) == QLatin1String("Timer"))
        m_txtCaption->setText(TimerCollection::DefaultCaption());
    a.caption = m_txtCaption->text();
    a.stop = stop;
    a.duration = duration;
    a.sound = m_chkSound->isChecked();
    a.popup = m_chkWindow->isChecked();
    a.restart = m_chkRestart->isChecked();
    a.diary = m_chkLogDiary->isChecked();
    a.category = NextTimer().glbCategory;
    a.program = NextTimer().glbRunEXE;
    a.countDown = m_chkCountDown->isChecked();
    a.launchTimer = NextTimer().glbRunTMR;

    // kind is 0..2 here, taken from checkedKind.
    a.kind = TimerKind(kind);
    frmTimer *window = CreateTimerWindow(a);

    // The chosen program and launch-timer file are consumed by this one timer only when
    // clearRunFileOnStart is set.
    if (NextTimer().clearRunFileOnStart) {
        NextTimer().glbRunEXE.clear();
        NextTimer().glbRunTMR.clear();
    }
    TimerCollection::RefreshTimerMenu();
    return window;
}

// setChecked does not fire clicked, so loading the settings never writes them back through the
// check boxes' handlers.
void NewTimerPanel::loadFromSettings() {
    m_chkLogDiary->setChecked(Settings::readBool(SettingKey::LogDiary));
    m_chkCountDown->setChecked(Settings::readBool(SettingKey::CountDown));
    m_chkWindow->setChecked(Settings::readBool(SettingKey::PopupWindow));
    m_chkSound->setChecked(Settings::readBool(SettingKey::SoundAlarm));
}

// A snapshot of the four boxes that loadFromSettings fills.
PanelSettings NewTimerPanel::values() const {
    PanelSettings s;
    s.logDiary = m_chkLogDiary->isChecked();
    s.countDown = m_chkCountDown->isChecked();
    s.popup = m_chkWindow->isChecked();
    s.sound = m_chkSound->isChecked();
    return s;
}

void NewTimerPanel::showAll() {
    TimerCollection::UnhideAllTimers();
    // The panel only asks for the timers to be arranged; whoever is connected to the signal does
    // the arranging.
    Q_EMIT arrangeVerticalRequested();
}

void NewTimerPanel::hideAll() {
    TimerCollection::HideAllTimers();
    // Hides the window that holds this panel as well as the timers.
    HideMainToTray(window());
}

void NewTimerPanel::openAdvanced() {
    // Modal, but without an event loop of its own: nothing returns into this handler after the
    // dialog, and timers finishing meanwhile are handled as usual. OK and Cancel close and delete it.
    auto *dialog = new frmAdvancedEvents(this, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->load();
    dialog->show();
}
