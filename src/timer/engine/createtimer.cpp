#include "timer/engine/createtimer.h"

#include "support/clock.h"
#include "support/platform.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QPointer>

frmTimer *CreateTimerWindow(const TimerLogic::CreateArgs &args, bool *saved) {
    if (saved)
        *saved = false;
    const QPointer<frmTimer> window = new frmTimer(args.kind);
    const Moment now = Platform::clock().moment();
    const QString defaultSound =
        !args.soundFile.isEmpty() ? args.soundFile : Settings::read(SettingKey::WaveFile);
    TimerLogic::ApplyCreate(window->state(), args, now, defaultSound);
    window->refresh();
    if (args.autostart)
        window->Start();
    if (!args.hidden)
        window->show();
    if (!args.saveAs.isEmpty()) {
        // The overwrite question runs the event loop: the timers can be killed while it is open, this
        // one with them.
        const bool written = SaveTimerFile(window, args.saveAs, false);
        if (saved)
            *saved = written;
        if (!TimerCollection::IsLiveTimer(window))
            return nullptr;
    }
    // The window's own set-up listed it before it had its values; the lists show it as it now is.
    TimerCollection::FillStatusList();
    // Only now, with caption and category in place, may a timer that is due at once finish.
    if (window->state().running)
        window->UpdateTimer(true);
    return window;
}
