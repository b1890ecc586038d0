#include "support/widgets/realplatform.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/lazysoundplayer.h"
#include "support/platform.h"
#include "support/processlauncher.h"
#include "support/userdata.h"
#include "support/widgets/dbusnotifier.h"
#include "support/widgets/qtprompter.h"
#include "support/widgets/qttray.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

namespace {

// One of each for the application object's life: a second call installs the same objects again
// instead of a second player or tray icon, and a new application object gets new ones.
template <typename T> T *keep(QPointer<T> &slot) {
    if (!slot)
        slot = new T(QCoreApplication::instance());
    return slot.data();
}

} // namespace

void installRealPlatform() {
    Q_ASSERT(QCoreApplication::instance());
    static SystemClock clock;
    static QPointer<LazySoundPlayer> sound;
    static QPointer<ProcessLauncher> launcher;
    static QPointer<QtPrompter> prompter;
    static QPointer<QtTray> tray;
    static QPointer<DBusNotifier> notifier;

    Platform::setClock(&clock);
    if (!sound)
        sound = new LazySoundPlayer(AppInfo::inProgramFolder(LazySoundPlayer::moduleFileName()),
                                    QCoreApplication::instance());
    Platform::setSound(sound);
    Platform::setLauncher(keep(launcher));
    Platform::setPrompter(keep(prompter));
    Platform::setTray(keep(tray));
    DBusNotifier *bubbles = keep(notifier);
    bubbles->setApplicationName(AppInfo::title());
    // An installed copy has its icon in the desktop's theme; a built or unpacked one names its file.
    bubbles->setIcon(IsInstalledProgramFolder(AppInfo::programFolder())
                         ? QStringLiteral("kestrix-timer")
                         : AppInfo::inProgramFolder(QStringLiteral("timer.svg")));
    bubbles->setDesktopEntry(QGuiApplication::desktopFileName());
    Platform::setNotifier(bubbles);

    // The seams die with the application object; nothing may reach them through the registry after.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
        Platform::setSound(nullptr);
        Platform::setLauncher(nullptr);
        Platform::setPrompter(nullptr);
        Platform::setTray(nullptr);
        Platform::setNotifier(nullptr);
    });
}
