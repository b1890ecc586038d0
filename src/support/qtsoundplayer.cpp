#include "support/qtsoundplayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

#include <limits>

namespace {

// Slack over the file's length: the audio server may start a sound late, and an early cut-off is
// worse than a late end.
constexpr qint64 kBoundSlackMs = 1000;

} // namespace

QtSoundPlayer::QtSoundPlayer(QObject *parent) : SoundPlayer(parent) {
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, &QtSoundPlayer::onBound);
}

QtSoundPlayer::~QtSoundPlayer() {
    // No ended() from here: whoever listens may already be gone.
    m_current = 0;
    discardEffect();
}

bool QtSoundPlayer::hasOutput() const {
    return !QMediaDevices::audioOutputs().isEmpty();
}

int QtSoundPlayer::playOnce(const QString &file) {
    return start(file, false);
}

int QtSoundPlayer::playRepeated(const QString &file) {
    return start(file, true);
}

void QtSoundPlayer::stop() {
    finishCurrent(true);
}

int QtSoundPlayer::start(const QString &file, bool repeated) {
    finishCurrent(true);
    const int id = m_next++;

    const qint64 lengthMs = waveLengthMs(file);
    if (lengthMs < 0 || !hasOutput()) {
        reportLater(id, false);
        return id;
    }

    m_current = id;
    auto *effect = new QSoundEffect(this);
    m_effect = effect;
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
        if (effect == m_effect && effect->status() == QSoundEffect::Error)
            finishCurrent(false);
    });
    // play() sets "playing" at once, while the file still loads; the drop to false is the end.
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
        if (effect == m_effect && !effect->isPlaying())
            finishCurrent(true);
    });
    effect->setLoopCount(repeated ? int(QSoundEffect::Infinite) : 1);
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect->play();
    if (m_current == id) {
        m_currentRepeated = repeated;
        m_bound.start(int(qMin<qint64>(lengthMs + kBoundSlackMs, std::numeric_limits<int>::max())));
    }
    return id;
}

void QtSoundPlayer::onBound() {
    // A file that failed to decode once stays in QSoundEffect's sample cache, and an effect asking
    // for it again stays "Loading" for ever without an error: still loading by now means unplayable.
    if (!m_effect || m_effect->status() != QSoundEffect::Ready)
        finishCurrent(false);
    else if (!m_currentRepeated)
        finishCurrent(true);
}

void QtSoundPlayer::finishCurrent(bool played) {
    m_bound.stop();
    if (!m_current)
        return;
    const int id = m_current;
    m_current = 0;
    discardEffect();
    reportLater(id, played);
}

void QtSoundPlayer::reportLater(int id, bool played) {
    QMetaObject::invokeMethod(
        this, [this, id, played] { Q_EMIT ended(id, played); }, Qt::QueuedConnection);
}

void QtSoundPlayer::discardEffect() {
    if (!m_effect)
        return;
    QSoundEffect *effect = m_effect;
    m_effect = nullptr;
    effect->disconnect(this);
    effect->stop();
    // Not deleted at once: this may run inside one of the effect's own signals.
    effect->deleteLater();
}

qint64 QtSoundPlayer::waveLengthMs(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || head.mid(8, 4) != "WAVE")
        return -1;
    const bool bigEndian = head.startsWith("RIFX");
    if (!bigEndian && !head.startsWith("RIFF"))
        return -1;
    auto u32 = [bigEndian](const char *p) {
        return bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };

    const qint64 fileSize = f.size();
    qint64 byteRate = 0;
    qint64 dataBytes = -1;
    qint64 pos = 12;
    while (pos + 8 <= fileSize && (byteRate == 0 || dataBytes < 0)) {
        if (!f.seek(pos))
            return -1;
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return -1;
        const QByteArray id = chunk.left(4);
        const qint64 size = u32(chunk.constData() + 4);
        const qint64 body = pos + 8;
        if (id == "fmt ") {
            const QByteArray fmt = f.read(12);
            if (fmt.size() < 12)
                return -1;
            byteRate = u32(fmt.constData() + 8);
        } else if (id == "data") {
            // A writer that never came back to fill in the size leaves 0 or 0xFFFFFFFF: the rest of
            // the file is the data then.
            dataBytes = (size == 0 || body + size > fileSize) ? fileSize - body : size;
        }
        pos = body + size + (size & 1);
    }
    if (byteRate <= 0 || dataBytes < 0)
        return -1;
    return dataBytes * 1000 / byteRate;
}
