#pragma once

#include "support/soundplayer.h"

#include <QPointer>
#include <QString>

// The programs' sound player. The real one plays through QtMultimedia, whose audio stack
// (PulseAudio, codecs) costs a tenth of a start; it lives in a module of its own that is loaded when
// the first sound is asked for, so a start that plays nothing never loads it. Should the module
// not load, that is logged once and every sound ends as unplayable, as with no audio output.
class LazySoundPlayer : public SoundPlayer {
    Q_OBJECT
public:
    // `modulePath`: the module's file, normally moduleFileName() in the program folder.
    explicit LazySoundPlayer(const QString &modulePath, QObject *parent = nullptr);

    static QString moduleFileName();

    bool hasOutput() const override;
    int playOnce(const QString &file) override;
    int playRepeated(const QString &file) override;
    int playThrough(const QString &file) override;
    void stop() override;

    // Whether the module has been loaded (it stays loaded).
    bool isLoaded() const { return !m_player.isNull(); }

private:
    // The real player, loaded on the first call; null when the module cannot be loaded.
    SoundPlayer *player() const;
    int unplayable();

    QString m_path;
    mutable bool m_tried = false;
    mutable QPointer<SoundPlayer> m_player;
    int m_next = 1;
};
