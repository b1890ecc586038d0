// The module that holds the QtMultimedia sound player; LazySoundPlayer loads it at the first sound.
// SoundPlayer itself comes from the program that loads it (see soundhost.dynlist).
#include "support/qtsoundplayer.h"

extern "C" Q_DECL_EXPORT SoundPlayer *timerCreateSoundPlayer(QObject *parent) {
    return new QtSoundPlayer(parent);
}
