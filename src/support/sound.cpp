/*
 * Each entry point returns 0 for an empty file name without touching a player, and otherwise plays
 * through the platform's player. Before playing, a player without output is reported once, in the
 * log and through the registered handler. Because toldFor() holds a QPointer, a deleted player
 * clears it, and a replacement player is checked and reported anew.
 */
#include "support/sound.h"

#include "support/modlog.h"
#include "support/platform.h"
#include "support/soundplayer.h"

#include <QPointer>

namespace {

std::function<void()> &noOutputHandler() {
    static std::function<void()> handler;
    return handler;
}

// The player the missing output was told about: said once for each.
QPointer<SoundPlayer> &toldFor() {
    static QPointer<SoundPlayer> player;
    return player;
}

SoundPlayer &playerToUse() {
    SoundPlayer &player = Platform::sound();
    // A player that has output is never recorded, so hasOutput() is asked again on every sound
    // until it first lacks output.
    if (toldFor() != &player && !player.hasOutput()) {
        toldFor() = &player;
        WriteLog(QStringLiteral("NO SOUND OUTPUT - no audio output was found (is a sound server such as "
                                "PipeWire or PulseAudio running?): sounds are not heard"),
                 0);
        if (noOutputHandler())
            noOutputHandler()();
    }
    return player;
}

} // namespace

void SetNoSoundOutputHandler(std::function<void()> handler) {
    noOutputHandler() = std::move(handler);
}

int PlaySoundFile(const QString &file) {
    if (file.isEmpty())
        return 0;
    return playerToUse().playOnce(file);
}

int PlaySoundThrough(const QString &file) {
    if (file.isEmpty())
        return 0;
    return playerToUse().playThrough(file);
}

int PlaySoundRepeated(const QString &file) {
    if (file.isEmpty())
        return 0;
    return playerToUse().playRepeated(file);
}
