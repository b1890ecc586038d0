#pragma once

#include "support/soundplayer.h"

#include <QPointer>
#include <QTimer>

#include <vector>

class QSoundEffect;

// SoundPlayer on QSoundEffect. QSoundEffect without an audio server neither fails nor ever reports
// the end of a sound, so a play-once sound is also ended by a timer set to the file's length plus a
// second: nothing that waits for a sound can wait for ever. The same timer ends, as unplayable, a
// sound (once or repeated) whose file has not loaded by then. A sound played through has an effect
// of its own, which the audio server mixes with the others.
class QtSoundPlayer : public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    ~QtSoundPlayer() override;

    bool hasOutput() const override;
    int playOnce(const QString &file) override;
    int playRepeated(const QString &file) override;
    int playThrough(const QString &file) override;
    void stop() override;

    // The length of the sound in a WAVE file in milliseconds (its data bytes over its byte rate), or
    // -1 when the file cannot be read or is not a WAVE file.
    static qint64 waveLengthMs(const QString &file);

private:
    // One sound playing: its effect and the timer that bounds it.
    struct Voice {
        int id = 0;
        QPointer<QSoundEffect> effect;
        QPointer<QTimer> bound;
        bool repeated = false;
        bool through = false;
    };

    int start(const QString &file, bool repeated, bool through);
    // Ends the sound `id`, if it still plays, and reports it from the event loop.
    void finish(int id, bool played);
    void reportLater(int id, bool played);
    void onBound(int id);
    Voice *voice(int id);
    static void discard(Voice &voice, QObject *listener);

    // Oldest first: the sounds played through, and at most one other.
    std::vector<Voice> m_voices;
    int m_next = 1;
};
