#include "timer/engine/createtimer.h"

#include "support/clock.h"
#include "support/ini.h"
#include "support/platform.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timerfile.h"
#include "timer/settings/settingsfile.h"

frmTimer *CreateTimerWindow(const TimerLogic::CreateArgs &args) {
    auto *window = new frmTimer;
    const QDateTime now = Platform::clock().now();
    const QString defaultSound = ReadINI(SettingsFile(), QStringLiteral("sound"), QStringLiteral("wavefile"));
    TimerLogic::ApplyCreate(window->state(), args, now, defaultSound);
    window->refresh();
    if (args.autostart)
        window->Start();
    if (!args.hidden)
        window->show();
    if (!args.saveAs.isEmpty())
        SaveTimerFile(window, args.saveAs, false);
    // Only now, with caption and category in place, may a timer that is due at once finish.
    if (window->state().running)
        window->UpdateTimer(true);
    return window;
}
