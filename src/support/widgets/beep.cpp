#include "support/widgets/beep.h"

#include "support/appinfo.h"
#include "support/platform.h"
#include "support/soundplayer.h"

#include <QApplication>

void Beep() {
    SoundPlayer &sound = Platform::sound();
    if (sound.hasOutput()) {
        sound.playOnce(AppInfo::inProgramFolder(QStringLiteral("beep.wav")));
        return;
    }
    // Without an audio output the display's bell is all there is (usually silent under X).
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}
