#include "support/lazysoundplayer.h"

#include "support/modlog.h"

#include <QLibrary>

// The module's one entry point: makes its player as a child of `parent`.
using CreateSoundPlayer = SoundPlayer *(*)(QObject *parent);

LazySoundPlayer::LazySoundPlayer(const QString &modulePath, QObject *parent)
    : SoundPlayer(parent), m_path(modulePath) {}

QString LazySoundPlayer::moduleFileName() {
    return QStringLiteral("timer-sound.so");
}

SoundPlayer *LazySoundPlayer::player() const {
    if (m_tried)
        return m_player;
    m_tried = true;
    // Never unloaded: the player and the sounds it plays live in the module.
    QLibrary module(m_path);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    const auto create = reinterpret_cast<CreateSoundPlayer>(module.resolve("timerCreateSoundPlayer"));
    if (!create) {
        WriteLog(QStringLiteral("Cant load the sound player ") + m_path + QStringLiteral(": ") +
                     module.errorString(),
                 1);
        return nullptr;
    }
    auto *self = const_cast<LazySoundPlayer *>(this);
    m_player = create(self);
    if (m_player)
        connect(m_player, &SoundPlayer::ended, self, &SoundPlayer::ended);
    return m_player;
}

int LazySoundPlayer::unplayable() {
    const int id = m_next++;
    // Like any sound that cannot play: reported from the event loop, never from inside the call.
    QMetaObject::invokeMethod(
        this, [this, id] { Q_EMIT ended(id, false); }, Qt::QueuedConnection);
    return id;
}

bool LazySoundPlayer::hasOutput() const {
    const SoundPlayer *p = player();
    return p && p->hasOutput();
}

int LazySoundPlayer::playOnce(const QString &file) {
    if (SoundPlayer *p = player())
        return p->playOnce(file);
    return unplayable();
}

int LazySoundPlayer::playRepeated(const QString &file) {
    if (SoundPlayer *p = player())
        return p->playRepeated(file);
    return unplayable();
}

int LazySoundPlayer::playThrough(const QString &file) {
    if (SoundPlayer *p = player())
        return p->playThrough(file);
    return unplayable();
}

void LazySoundPlayer::stop() {
    // Nothing plays before the first sound: no reason to load the module for this.
    if (m_player)
        m_player->stop();
}
