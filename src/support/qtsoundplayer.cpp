#include "support/qtsoundplayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a regular file gets as far as QSoundEffect, whose own read would block on a FIFO for good.
// The support library's RegularFile does the same, but this module links none of it: opened
// without blocking, checked on the descriptor, then set back to blocking.
bool openRegularFile(QFile &file) {
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat st {};
    if (name.isEmpty() || (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)))
        return false;
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

// Slack over the file's length: the audio server may start a sound late, and an early cut-off is
// worse than a late end.
constexpr qint64 kBoundSlackMs = 1000;

} // namespace

QtSoundPlayer::QtSoundPlayer(QObject *parent) : SoundPlayer(parent) {}

QtSoundPlayer::~QtSoundPlayer() {
    // No ended() from here: whoever listens may already be gone.
    for (Voice &v : m_voices)
        discard(v, this);
    m_voices.clear();
}

bool QtSoundPlayer::hasOutput() const {
    return !QMediaDevices::audioOutputs().isEmpty();
}

int QtSoundPlayer::playOnce(const QString &file) {
    return start(file, false, false);
}

int QtSoundPlayer::playRepeated(const QString &file) {
    return start(file, true, false);
}

int QtSoundPlayer::playThrough(const QString &file) {
    return start(file, false, true);
}

void QtSoundPlayer::stop() {
    std::vector<int> ids;
    for (const Voice &v : m_voices)
        ids.push_back(v.id);
    for (const int id : ids)
        finish(id, true);
}

int QtSoundPlayer::start(const QString &file, bool repeated, bool through) {
    // A new sound stops the one playing; sounds played through go on to their end.
    std::vector<int> replaced;
    for (const Voice &v : m_voices)
        if (!v.through)
            replaced.push_back(v.id);
    for (const int id : replaced)
        finish(id, true);
    const int id = m_next++;

    const qint64 lengthMs = waveLengthMs(file);
    if (lengthMs < 0 || !hasOutput()) {
        reportLater(id, false);
        return id;
    }

    auto *effect = new QSoundEffect(this);
    auto *bound = new QTimer(this);
    bound->setSingleShot(true);
    m_voices.push_back(Voice{id, effect, bound, repeated, through});
    connect(bound, &QTimer::timeout, this, [this, id] { onBound(id); });
    connect(effect, &QSoundEffect::statusChanged, this, [this, id, effect] {
        if (effect->status() == QSoundEffect::Error)
            finish(id, false);
    });
    // play() sets "playing" at once, while the file still loads; the drop to false is the end.
    connect(effect, &QSoundEffect::playingChanged, this, [this, id, effect] {
        if (!effect->isPlaying())
            finish(id, true);
    });
    effect->setLoopCount(repeated ? int(QSoundEffect::Infinite) : 1);
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect->play();
    if (voice(id))
        bound->start(int(qMin<qint64>(lengthMs + kBoundSlackMs, std::numeric_limits<int>::max())));
    return id;
}

QtSoundPlayer::Voice *QtSoundPlayer::voice(int id) {
    for (Voice &v : m_voices)
        if (v.id == id)
            return &v;
    return nullptr;
}

void QtSoundPlayer::onBound(int id) {
    const Voice *v = voice(id);
    if (!v)
        return;
    // A file that failed to decode once stays in QSoundEffect's sample cache, and an effect asking
    // for it again stays "Loading" for ever without an error: still loading by now means unplayable.
    if (!v->effect || v->effect->status() != QSoundEffect::Ready)
        finish(id, false);
    else if (!v->repeated)
        finish(id, true);
}

void QtSoundPlayer::finish(int id, bool played) {
    for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
        if (it->id != id)
            continue;
        Voice v = *it;
        m_voices.erase(it);
        discard(v, this);
        reportLater(id, played);
        return;
    }
}

void QtSoundPlayer::reportLater(int id, bool played) {
    QMetaObject::invokeMethod(
        this, [this, id, played] { Q_EMIT ended(id, played); }, Qt::QueuedConnection);
}

void QtSoundPlayer::discard(Voice &voice, QObject *listener) {
    // Not deleted at once: this may run inside one of their own signals.
    if (QTimer *bound = voice.bound) {
        bound->stop();
        bound->disconnect(listener);
        bound->deleteLater();
    }
    if (QSoundEffect *effect = voice.effect) {
        effect->disconnect(listener);
        effect->stop();
        effect->deleteLater();
    }
}

qint64 QtSoundPlayer::waveLengthMs(const QString &file) {
    QFile f(file);
    if (!openRegularFile(f))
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
