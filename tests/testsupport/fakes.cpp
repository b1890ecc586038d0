/*
 * Implements the test doubles of the platform seams. There is a settable clock, a sound player
 * that records plays and reports ends from the event loop, a launcher that records launches, a
 * prompter that answers from scripted queues, and a tray that records shows. `FakePlatform` wires
 * them all into `Platform`, sets the program folder, names and log for its own lifetime, and
 * clears them again when destroyed. Tests create it first and let it go last.
 */
#include "fakes.h"

#include "support/appinfo.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/sysnames.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

// A fixed starting wall time makes test results repeat exactly.
FakeClock::FakeClock() : m_now(QDate(2026, 12, 12), QTime(9, 30, 0)) {}

void FakeClock::setNow(const QString &isoDateTime) {
    // A string that is not a valid ISO date-time leaves an invalid `QDateTime`.
    m_now = QDateTime::fromString(isoDateTime, Qt::ISODate);
}

void FakeClock::advance(qint64 ms) {
    m_now = m_now.addMSecs(ms);
    m_elapsed += ms;
}

int FakeSoundPlayer::start(const QString &file, bool repeated, bool through) {
    // A new sound stops the one playing; sounds played through go on beside it.
    for (const int id : QList<int>(m_playing))
        if (!playsThrough(id))
            endLater(id);
    // Ids start at 1 and only grow, so 0 can mean "no sound" and ids are never reused.
    const int id = m_next++;
    plays.append(Play{id, file, repeated, through});
    m_playing.append(id);
    return id;
}

int FakeSoundPlayer::playOnce(const QString &file) {
    return start(file, false, false);
}
int FakeSoundPlayer::playRepeated(const QString &file) {
    return start(file, true, false);
}
int FakeSoundPlayer::playThrough(const QString &file) {
    return start(file, false, true);
}

void FakeSoundPlayer::stop() {
    ++stops;
    // Counts the call even when nothing plays, then ends every sound, those played through
    // included.
    for (const int id : QList<int>(m_playing))
        endLater(id);
}

void FakeSoundPlayer::endLater(int id) {
    m_playing.removeAll(id);
    // The zero-delay timer sends `ended` after the caller has returned, as the real player does.
    // Because the timer is tied to `this`, it does not fire once the player is destroyed.
    QTimer::singleShot(0, this, [this, id] { Q_EMIT ended(id, true); });
}

bool FakeSoundPlayer::playsThrough(int id) const {
    // An unknown id counts as not played through.
    for (const Play &p : plays)
        if (p.id == id)
            return p.through;
    return false;
}

void FakeSoundPlayer::finish(int id, bool played) {
    // `removeAll` returns how many ids it removed; 0 means the sound has already ended, so `ended`
    // is never sent twice.
    if (!m_playing.removeAll(id))
        return;
    Q_EMIT ended(id, played);
}

void FakeSoundPlayer::finishCurrent(bool played) {
    // A `currentId` of 0 means nothing plays, so there is nothing to finish.
    if (const int id = currentId())
        finish(id, played);
}

QString FakeSoundPlayer::currentFile() const {
    const int id = currentId();
    for (const Play &p : plays)
        if (p.id == id)
            return p.file;
    return {};
}

int FakeLauncher::startProgram(const QString &program, const QStringList &arguments,
                               const QString &workingFolder, bool minimised) {
    // Each launch is recorded and returns the code the test has set in `result`.
    launches.append(Launch{Launch::Program, program, arguments, workingFolder, minimised});
    return result;
}

int FakeLauncher::openDocument(const QString &target, const QString &workingFolder) {
    launches.append(Launch{Launch::Document, target, {}, workingFolder, false});
    return result;
}

namespace {
// Tells whether answer `a` is one of the buttons of the set; it is used to ignore a
// `defaultAnswer` that the box does not offer.
bool offers(Prompter::Buttons buttons, Prompter::Answer a) {
    using A = Prompter::Answer;
    using B = Prompter::Buttons;
    switch (buttons) {
    case B::Ok:
        return a == A::Ok;
    case B::OkCancel:
        return a == A::Ok || a == A::Cancel;
    case B::YesNo:
        return a == A::Yes || a == A::No;
    case B::YesNoCancel:
        return a == A::Yes || a == A::No || a == A::Cancel;
    case B::AbortRetryIgnore:
        return a == A::Abort || a == A::Retry || a == A::Ignore;
    case B::RetryCancel:
        return a == A::Retry || a == A::Cancel;
    }
    return false;
}

Prompter::Answer firstButton(Prompter::Buttons buttons) {
    using A = Prompter::Answer;
    using B = Prompter::Buttons;
    switch (buttons) {
    case B::Ok:
    case B::OkCancel:
        return A::Ok;
    case B::YesNo:
    case B::YesNoCancel:
        return A::Yes;
    case B::AbortRetryIgnore:
        return A::Abort;
    case B::RetryCancel:
        return A::Retry;
    }
    return A::Ok;
}
} // namespace

Prompter::Answer FakePrompter::showBox(const Box &box) {
    asked.append(box);
    if (onAsk)
        onAsk(box);
    // Answers are chosen in this order: a scripted answer first, even one the box does not offer;
    // then `defaultAnswer` if the box offers it; otherwise the first button of the set.
    Answer a = firstButton(box.buttons);
    if (!m_answers.empty()) {
        a = m_answers.front();
        m_answers.pop_front();
    } else if (defaultAnswer && offers(box.buttons, *defaultAnswer)) {
        a = *defaultAnswer;
    }
    return a;
}

std::optional<QString> FakePrompter::showInput(const QString &prompt, const QString &,
                                               const QString &preset) {
    inputPrompts.append(prompt);
    // With no scripted input left, the preset text comes back, as if the user had accepted it
    // unchanged.
    if (m_inputs.empty())
        return preset;
    const InputAnswer r = m_inputs.front();
    m_inputs.pop_front();
    if (r.cancelled)
        return std::nullopt;
    return r.text;
}

void FakePrompter::drain() {
    // The queue shows its boxes from zero-time timers; a few rounds of events empty it.
    for (int round = 0; round < 1000 && (queued() > 0 || showingQueued()); ++round)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QStringList FakePrompter::texts() const {
    QStringList out;
    for (const Box &b : asked)
        out.append(b.text);
    return out;
}

void FakeTray::show(const QIcon &shownIcon, const QString &toolTip) {
    ++shows;
    icon = shownIcon;
    m_shown = true;
    m_tip = toolTip;
}

// `Platform` holds pointers to these members, so any code using the platform must stop before this
// fixture is destroyed.
FakePlatform::FakePlatform() {
    Platform::setClock(&clock);
    Platform::setSound(&sound);
    Platform::setLauncher(&launcher);
    Platform::setPrompter(&prompter);
    Platform::setTray(&tray);
    Platform::setNotifier(&notifier);
    AppInfo::setProgramFolder(m_dir.path());
    AppInfo::setProgramName(QStringLiteral("timer"));
    SetSystemNames(QStringLiteral("tester"), QStringLiteral("testbox"));
    Log::resetForTest();
}

FakePlatform::~FakePlatform() {
    Log::resetForTest();
    Platform::setClock(nullptr);
    Platform::setSound(nullptr);
    Platform::setLauncher(nullptr);
    Platform::setPrompter(nullptr);
    Platform::setTray(nullptr);
    Platform::setNotifier(nullptr);
    AppInfo::setProgramFolder(QString());
    AppInfo::setProgramName(QString());
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Returns true only when every byte was written.
    return f.write(bytes) == bytes.size();
}
