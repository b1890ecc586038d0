/*
 * Builds the "Options for Daily Alarms" dialog, which shows the daily-alarm switches and reload
 * time from the settings file and writes them back on OK. load() reads each box from its settings
 * key and falls back to the program's reload time when none is stored; accept() gathers the keys
 * into a single Settings::write call and copies the reload and start-up choices into
 * ProgramValues. Open() shows the dialog without waiting, so the caller sees the outcome only
 * through those writes.
 */
#include "timer/main/frmalarmoptions.h"

#include "support/widgets/dialogparts.h"
#include "support/widgets/formposition.h"
#include "timer/alarms/alarmlist.h"
#include "timer/main/programvalues.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The settings text for a box's tick, as Settings::flagText gives it for checked or unchecked.
QString flag(const QCheckBox *box) {
    return Settings::flagText(box->isChecked());
}

} // namespace

frmAlarmOptions::frmAlarmOptions(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAlarmOptions"));
    setWindowTitle(QStringLiteral("Options for Daily Alarms"));
    setModal(true);

    auto *goesOff = new QGroupBox(QStringLiteral("When a Daily Alarm goes off"), this);
    goesOff->setObjectName(QStringLiteral("Frame1"));
    m_chkSound = NamedCheckBox(goesOff, "chkSound", QStringLiteral("Sound Alarm"));
    m_chkWindow = NamedCheckBox(goesOff, "chkWindow", QStringLiteral("Popup Window"));
    m_chkLogDiary = NamedCheckBox(goesOff, "chkLogDiary", QStringLiteral("Record Event to diary"));
    auto *goesOffLayout = new QVBoxLayout(goesOff);
    for (QCheckBox *box : {m_chkSound, m_chkWindow, m_chkLogDiary})
        goesOffLayout->addWidget(box);

    auto *loading = new QGroupBox(QStringLiteral("When Loading the Daily Alarms"), this);
    loading->setObjectName(QStringLiteral("Frame2"));
    m_chkLoadStartup = NamedCheckBox(loading, "chkLoadStartup",
                                     QStringLiteral("Alarms are loaded on startup (if any are activated)"));
    m_chkLoadAlarmsHidden =
        NamedCheckBox(loading, "chkLoadAlarmsHidden", QStringLiteral("Alarms are loaded Hidden"));
    m_chkWarnIfTimePassed = NamedCheckBox(
        loading, "chkWarnIfTimePassed",
        QStringLiteral("Warn me if an alarm time has already passed while loading the list of alarms"));
    m_chkReloadMidnight = NamedCheckBox(
        loading, "chkReloadMidnight", QStringLiteral("Reload Daily Alarms at"),
        QStringLiteral("Tick this option if you leave your on overnight and want the daily alarms reloaded"));
    m_dtPickReload = new QTimeEdit(loading);
    m_dtPickReload->setObjectName(QStringLiteral("dtPickReload"));
    m_dtPickReload->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_dtPickReload->setToolTip(QStringLiteral("Pick the Time you want to Alarm for"));
    // Midnight until load() finds a time, so with nothing stored or parsable the picker shows
    // 00:00:00.
    m_dtPickReload->setTime(QTime(0, 0, 0));
    auto *reload = new QHBoxLayout;
    reload->addWidget(m_chkReloadMidnight);
    reload->addWidget(m_dtPickReload);
    reload->addStretch(1);
    auto *loadingLayout = new QVBoxLayout(loading);
    for (QCheckBox *box : {m_chkLoadStartup, m_chkLoadAlarmsHidden, m_chkWarnIfTimePassed})
        loadingLayout->addWidget(box);
    loadingLayout->addLayout(reload);

    auto *buttons = OkCancelRow(this, &m_cmdOK, &m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goesOff);
    layout->addWidget(loading);
    layout->addLayout(buttons);
    resize(sizeHint());
}

// load() runs before the dialog is shown, so it never appears with the constructor's defaults; the
// pointer comes back at once, before the user has answered.
frmAlarmOptions *frmAlarmOptions::Open(QWidget *owner) {
    auto *dialog = new frmAlarmOptions(owner);
    dialog->load();
    ShowModalOverOwner(dialog);
    return dialog;
}

void frmAlarmOptions::load() {
    const auto tick = [](QCheckBox *box, SettingKey key) { box->setChecked(Settings::readBool(key)); };
    tick(m_chkSound, SettingKey::AlarmSoundAlarm);
    tick(m_chkWindow, SettingKey::AlarmPopupWindow);
    tick(m_chkLoadStartup, SettingKey::LoadAlarmsAtStartup);
    tick(m_chkReloadMidnight, SettingKey::ReloadAlarmsMidnight);
    // The program's flag follows the stored value as soon as the dialog loads, whether or not the
    // user later presses OK.
    Program().reloadAlarmsMidnight = m_chkReloadMidnight->isChecked();
    tick(m_chkWarnIfTimePassed, SettingKey::WarnIfTimePassed);
    tick(m_chkLoadAlarmsHidden, SettingKey::LoadAlarmsHidden);
    tick(m_chkLogDiary, SettingKey::LogAlarmsToDiary);

    // Without a time of its own the picker shows the reload time the program is using.
    std::optional<QTime> time = ParseClockTime(Settings::read(SettingKey::AlarmOptionsReloadTime));
    if (!time)
        time = ParseClockTime(Program().alarmReloadTime);
    if (time)
        m_dtPickReload->setTime(*time);
}

void frmAlarmOptions::accept() {
    ProgramValues &program = Program();
    // Collected first and written by a single Settings::write call at the end, so one OK makes one
    // write.
    QList<QPair<SettingKey, QString>> keys;
    if (m_chkReloadMidnight->isChecked()) {
        const QString time = m_dtPickReload->time().toString(QStringLiteral("HH:mm:ss"));
        // Start-up reads TimeAlarmsReloaded, the dialog glbTimeAlarmsReloaded: both, so the time
        // chosen here is the one in force after the next start too.
        keys = {{SettingKey::ReloadAlarmsMidnight, Settings::flagText(true)},
                {SettingKey::AlarmOptionsReloadTime, time},
                {SettingKey::TimeAlarmsReloaded, time}};
        program.reloadAlarmsMidnight = true;
        program.alarmReloadTime = time;
    } else {
        // Unticked, only the flag is written: the stored reload times and program.alarmReloadTime
        // keep their last values for when the box is ticked again.
        keys = {{SettingKey::ReloadAlarmsMidnight, Settings::flagText(false)}};
        program.reloadAlarmsMidnight = false;
    }
    keys += {{SettingKey::LoadAlarmsAtStartup, flag(m_chkLoadStartup)},
             {SettingKey::WarnIfTimePassed, flag(m_chkWarnIfTimePassed)},
             {SettingKey::LoadAlarmsHidden, flag(m_chkLoadAlarmsHidden)},
             {SettingKey::LogAlarmsToDiary, flag(m_chkLogDiary)},
             {SettingKey::AlarmSoundAlarm, flag(m_chkSound)},
             {SettingKey::AlarmPopupWindow, flag(m_chkWindow)}};
    Settings::write(keys);
    // Of the remaining switches only the start-up one is copied into ProgramValues; the others
    // live in the settings file alone.
    program.loadAlarmsAtStartup = m_chkLoadStartup->isChecked();
    QDialog::accept();
}
