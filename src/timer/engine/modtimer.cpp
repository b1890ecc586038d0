#include "timer/engine/modtimer.h"

#include "support/ini.h"
#include "support/modlog.h"
#include "timer/settings/settingsfile.h"

namespace {
TimerKind g_currentKind = TimerKind::Counter;
int g_timerCount = 0;
int g_killing = 0;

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

TimerKind CurrentKind() {
    return g_currentKind;
}
void SetCurrentKind(TimerKind kind) {
    g_currentKind = kind;
}

int TimerCount() {
    return g_timerCount;
}
void SetTimerCount(int count) {
    g_timerCount = count;
}

FinishOptions &Options() {
    static FinishOptions options;
    return options;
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
    return g_killing > 0;
}
KillingScope::KillingScope() {
    ++g_killing;
}
KillingScope::~KillingScope() {
    --g_killing;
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
