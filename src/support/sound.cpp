#include "support/sound.h"

#include "support/appinfo.h"
#include "support/platform.h"
#include "support/soundplayer.h"

#include <QApplication>

int PlaySoundFile(const QString &file) {
    if (file.isEmpty())
        return 0;
    return Platform::sound().playOnce(file);
}

int PlaySoundThrough(const QString &file) {
    if (file.isEmpty())
        return 0;
    return Platform::sound().playThrough(file);
}

int PlaySoundRepeated(const QString &file) {
    if (file.isEmpty())
        return 0;
    return Platform::sound().playRepeated(file);
}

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
