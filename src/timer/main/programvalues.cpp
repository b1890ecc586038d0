#include "timer/main/programvalues.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "timer/engine/modtimer.h"
#include "timer/main/newtimerpanel.h"
#include "timer/records/csvlog.h"
#include "timer/settings/settingsfile.h"

namespace {

QString setting(const char *section, const char *key) {
    return ReadINI(SettingsFile(), QString::fromLatin1(section), QString::fromLatin1(key)).trimmed();
}

QString orDefault(const QString &value, const QString &fallback) {
    return value.isEmpty() ? fallback : value;
}

bool isOn(const char *section, const char *key) {
    return SettingIsOn(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

ProgramValues &Program() {
    return TimerProgram::Current().program;
}

bool SettingIsOn(const QString &section, const QString &key) {
    return ReadINI(SettingsFile(), section, key).trimmed() == QLatin1String("1");
}

void ReadStartValues() {
    ProgramValues &p = Program();
    SetCsvFile(ReadCsvFileSetting());
    // Before any timer can finish: a timer from the command line records long before the main
    // window loads.
    LoadSecondCsvFile();
    p.categoryListFile =
        orDefault(setting("diary", "categoryList"), AppInfo::inDataFolder(QStringLiteral("cat.txt")));
    p.favouritesListFile =
        orDefault(setting("diary", "FavoriteFile"), AppInfo::inDataFolder(QStringLiteral("favorite.txt")));
    NextTimer().glbRunEXE = setting("run", "exefile");
    p.alarmReloadTime = orDefault(setting("alarms", "TimeAlarmsReloaded"), QStringLiteral("00:00:00"));
}

void ReadMainWindowSwitches() {
    modTimer::FinishOptions &o = modTimer::Options();
    o.repeatSound = isOn("sound", "RepeatSound");
    o.launchMinimized = isOn("general", "LaunchMinimized");
    NextTimer().clearRunFileOnStart = isOn("general", "ClearRunFileOnStart");
    ProgramValues &p = Program();
    p.loadPrevious = isOn("general", "LoadPrevious");
    p.startupListFile =
        orDefault(setting("general", "StartupList"), AppInfo::inDataFolder(QStringLiteral("STARTUP.TXT")));
    p.launchStartupList = isOn("general", "LaunchStartupList");
    p.reloadAlarmsMidnight = isOn("alarms", "ReloadAlarmsMidnight");
    o.flashTimers = isOn("general", "FlashTimers");
    o.closeFinishedTimers = isOn("general", "CloseFinishedTimers");
    o.desktopNotification = isOn("general", "DesktopNotification");
    o.hideNotClosed = isOn("general", "HideNotClosed");
}
