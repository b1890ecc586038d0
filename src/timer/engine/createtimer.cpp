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
        // Written without a question, so nothing runs the event loop while the window is being made:
        // the caller has settled an existing file's fate before (MayWriteTimerFile).
        const bool written = SaveTimerFile(window, args.saveAs, false, ExistingFile::Replace);
        if (saved)
            *saved = written;
    }
    // The window's own set-up listed it before it had its values; the lists show it as it now is.
    TimerCollection::FillStatusList();
    // Only now, with caption and category in place, may a timer that is due at once finish.
    if (window->state().running)
        window->UpdateTimer(true);
    return window;
}
