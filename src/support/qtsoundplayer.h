#pragma once

#include "support/soundplayer.h"

#include <QPointer>
#include <QTimer>

class QSoundEffect;

// SoundPlayer on QSoundEffect. QSoundEffect without an audio server neither fails nor ever reports
// the end of a sound, so a play-once sound is also ended by a timer set to the file's length plus a
// second: nothing that waits for a sound can wait for ever. The same timer ends, as unplayable, a
// sound (once or repeated) whose file has not loaded by then.
class QtSoundPlayer : public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    ~QtSoundPlayer() override;

    bool hasOutput() const override;
    int playOnce(const QString &file) override;
    int playRepeated(const QString &file) override;
    void stop() override;

    // The length of the sound in a WAVE file in milliseconds (its data bytes over its byte rate), or
    // -1 when the file cannot be read or is not a WAVE file.
    static qint64 waveLengthMs(const QString &file);

private:
    int start(const QString &file, bool repeated);
    // Ends the current sound, if any, and reports it from the event loop.
    void finishCurrent(bool played);
    void reportLater(int id, bool played);
    void onBound();
    void discardEffect();

    QPointer<QSoundEffect> m_effect;
    QTimer m_bound;
    int m_current = 0;
    bool m_currentRepeated = false;
    int m_next = 1;
};
