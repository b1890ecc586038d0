/*
 * Gives the engine its program-wide values, each kept in TimerProgram::Current(): the timer count,
 * the finish options and the bulk-close counter. It also holds a hook for showing the main window
 * and reads the kind colours from the settings, falling back to the designed ones.
 */
#include "timer/engine/modtimer.h"

#include "support/modlog.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

namespace {

// A broken colour falls back to the kind's designed colour.
int colourSetting(TimerKind kind, bool fore) {
    const SettingKey key = Settings::colourKey(int(kind), fore);
    const DesignedColourPair designed = DesignedColours::kByKind[int(kind)];
    const int fallback = int(fore ? designed.fore : designed.back);
    const QString text = Settings::read(key);
    bool ok = false;
    // The text is trimmed and read as a decimal number in 0 to 0xFFFFFF: " 255 " gives 255, while
    // "-1" or "red" is logged at level 1 and gives the designed colour.
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= 0xFFFFFF)
        return value;
    WriteLog(QStringLiteral("Colour setting ") + Settings::name(key) + QStringLiteral(" is not a colour: '") +
                 text + QStringLiteral("', using the designed colour"),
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
    // A function-local static, so the hook exists on first use; until SetShowMainWindow installs
    // one, ShowMainWindow does nothing.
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
// Scopes nest: each adds one and its destructor takes one away, so KillingTimers stays true until
// every scope has ended.
KillingScope::KillingScope() {
    ++TimerProgram::Current().collection.killing;
}
KillingScope::~KillingScope() {
    --TimerProgram::Current().collection.killing;
}

KindColours ColoursOf(TimerKind kind) {
    // Any kind other than Stopwatch or Counter reads the Alarm colours.
    if (kind != TimerKind::Stopwatch && kind != TimerKind::Counter)
        kind = TimerKind::Alarm;
    return {colourSetting(kind, true), colourSetting(kind, false)};
}

} // namespace modTimer
