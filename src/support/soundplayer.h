#pragma once

#include <QObject>
#include <QString>

// Plays wave files, one at a time: starting a sound stops the one playing. "Play and wait until it
// has ended" is built on the ended() notification, never on a blocking wait, and on playThrough():
// a sound someone waits for is not cut off by the sounds played meanwhile.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SoundPlayer() override = default;

    // True when the machine has an audio output a sound can be heard on.
    virtual bool hasOutput() const = 0;

    // Plays `file` once. Returns an id that ended() reports when the sound has played to its end,
    // was stopped or replaced, or cannot play at all (missing or broken file, no audio output).
    // ended() is always delivered later from the event loop, never from inside this call.
    virtual int playOnce(const QString &file) = 0;

    // Plays `file` over and over until stop() or another sound. Returns an id like playOnce();
    // ended() for it comes only when it is stopped, replaced or cannot play.
    virtual int playRepeated(const QString &file) = 0;

    // Plays `file` once, to its end: it stops the sound playing, like any new sound, but the sounds
    // started after it play beside it instead of cutting it off, so ended() for its id means it has
    // played through (or could not play, or stop() ended it). Returns an id like playOnce().
    virtual int playThrough(const QString &file) = 0;

    // Stops whatever plays, sounds played through included.
    virtual void stop() = 0;

Q_SIGNALS:
    // `played` is false when the sound could not be played at all.
    void ended(int id, bool played);
};
