/*
 * Copies settings into shared program state: the current TimerProgram's values, the timer module's
 * finish options, and the next-timer values. ReadStartValues sets up the CSV log and the list
 * files. ReadMainWindowSwitches reads the on/off switches.
 */
#include "timer/main/programvalues.h"

#include "timer/engine/modtimer.h"
#include "timer/main/newtimerpanel.h"
#include "timer/records/csvlog.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

namespace {

// A trimmed value, or the key's default when it is empty.
QString orDefault(SettingKey key) {
    // An empty setting falls back to the key's default.
    const QString value = Settings::readText(key);
    return value.isEmpty() ? Settings::defaultValue(key) : value;
}

bool isOn(SettingKey key) {
    return Settings::readBool(key);
}

} // namespace

// The result is a reference into TimerProgram::Current(), so every assignment below changes
// program-wide state.
ProgramValues &Program() {
    return TimerProgram::Current().program;
}

void ReadStartValues() {
    ProgramValues &p = Program();
    SetCsvFile(ReadCsvFileSetting());
    // Before any timer can finish: a timer from the command line records long before the main
    // window loads.
    LoadSecondCsvFile();
    p.categoryListFile = orDefault(SettingKey::CategoryList);
    p.favouritesListFile = orDefault(SettingKey::DiaryFavoriteFile);
    // The run-program file gets no default, so an empty setting stays empty.
    NextTimer().glbRunEXE = Settings::readText(SettingKey::RunExeFile);
    p.alarmReloadTime = orDefault(SettingKey::TimeAlarmsReloaded);
}

void ReadMainWindowSwitches() {
    modTimer::FinishOptions &o = modTimer::Options();
    o.repeatSound = isOn(SettingKey::RepeatSound);
    o.launchMinimized = isOn(SettingKey::LaunchMinimized);
    // This switch is stored with the next-timer values rather than with the finish options.
    NextTimer().clearRunFileOnStart = isOn(SettingKey::ClearRunFileOnStart);
    ProgramValues &p = Program();
    p.loadPrevious = isOn(SettingKey::LoadPrevious);
    p.startupListFile = orDefault(SettingKey::StartupList);
    p.launchStartupList = isOn(SettingKey::LaunchStartupList);
    p.reloadAlarmsMidnight = isOn(SettingKey::ReloadAlarmsMidnight);
    o.flashTimers = isOn(SettingKey::FlashTimers);
    o.closeFinishedTimers = isOn(SettingKey::CloseFinishedTimers);
    o.desktopNotification = isOn(SettingKey::DesktopNotification);
    o.hideNotClosed = isOn(SettingKey::HideNotClosed);
}
