#include "support/sound.h"

#include "support/platform.h"
#include "support/soundplayer.h"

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
