#include "timer/engine/modtimer.h"

#include "support/ini.h"
#include "support/modlog.h"
#include "timer/settings/settingsfile.h"

namespace {

int colourSetting(const char *key, int fallback) {
    const QString text = ReadINI(SettingsFile(), QStringLiteral("colour"), QString::fromLatin1(key));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= 0xFFFFFF)
        return value;
    WriteLog(QStringLiteral("Colour setting ") + QString::fromLatin1(key) +
                 QStringLiteral(" is not a colour: '") + text +
                 QStringLiteral("', using the designed colour"),
             1);
    return fallback;
}
} // namespace

namespace modTimer {

int TimerCount() {
    return TimerProgram::Current().collection.timerCount;
}
void SetTimerCount(int count) {
    TimerProgram::Current().collection.timerCount = count;
}

FinishOptions &Options() {
    return TimerProgram::Current().options;
}

namespace {
std::function<void()> &showMainWindowHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void ShowMainWindow() {
    if (showMainWindowHook())
        showMainWindowHook()();
}

void SetShowMainWindow(std::function<void()> show) {
    showMainWindowHook() = std::move(show);
}

bool KillingTimers() {
    return TimerProgram::Current().collection.killing > 0;
}
KillingScope::KillingScope() {
    ++TimerProgram::Current().collection.killing;
}
KillingScope::~KillingScope() {
    --TimerProgram::Current().collection.killing;
}

KindColours ColoursOf(TimerKind kind) {
    switch (kind) {
    case TimerKind::Stopwatch:
        return {colourSetting("stopwatch_ForeColor", 8454016), colourSetting("stopwatch_BackColor", 32768)};
    case TimerKind::Counter:
        return {colourSetting("counter_ForeColor", 16776960), colourSetting("counter_BackColor", 8421376)};
    case TimerKind::Alarm:
        break;
    }
    return {colourSetting("alarm_ForeColor", 16761024), colourSetting("alarm_BackColor", 16744576)};
}

} // namespace modTimer
