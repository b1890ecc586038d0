#pragma once

// Test doubles of the platform seams, and a fixture that installs them with a temporary
// program folder. Every test target links this library.

#include "support/clock.h"
#include "support/launcher.h"
#include "support/notifier.h"
#include "support/prompter.h"
#include "support/soundplayer.h"
#include "support/tray.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// A wall clock and an elapsed clock that tests move together (time passing, also a suspend) or
// apart (someone sets the wall clock). The wall clock is local time, or the time of a real zone
// after setZone (summer time included); setZone again stands for a change of the system's zone.
class FakeClock : public Clock {
public:
    FakeClock();
    QDateTime now() const override { return m_now; }
    qint64 elapsedMs() const override { return m_elapsed; }

    // Sets the wall clock only.
    void setNow(const QDateTime &now) { m_now = now; }
    void setNow(const QString &isoDateTime); // "2026-12-12T23:59:58"
    // Moves the wall clock and the elapsed clock forward together: time passing, also while the
    // machine is suspended (the elapsed clock counts through a suspend).
    void advance(qint64 ms);
    // Moves only the wall clock: someone sets it (or the network time service steps it).
    void jumpWallClock(qint64 ms) { m_now = m_now.addMSecs(ms); }
    // The system's time zone changes: the same instant, read in `zone`.
    void setZone(const QTimeZone &zone) { m_now = m_now.toTimeZone(zone); }

private:
    QDateTime m_now;
    qint64 m_elapsed = 1'000'000;
};

class FakeSoundPlayer : public SoundPlayer {
    Q_OBJECT
public:
    struct Play {
        int id;
        QString file;
        bool repeated;
        bool through = false;
    };
    bool hasOutput() const override { return output; }
    int playOnce(const QString &file) override;
    int playRepeated(const QString &file) override;
    int playThrough(const QString &file) override;
    void stop() override;

    // Reports the sound `id` as ended (played to its end), as the real player does later; nothing
    // when it no longer plays.
    void finish(int id, bool played = true);
    // The same for the newest sound that still plays.
    void finishCurrent(bool played = true);
    bool isPlaying(int id) const { return m_playing.contains(id); }
    // The newest sound that still plays, or 0.
    int currentId() const { return m_playing.isEmpty() ? 0 : m_playing.last(); }
    QString currentFile() const;

    bool output = true;
    QList<Play> plays;
    // Calls of stop().
    int stops = 0;

private:
    int start(const QString &file, bool repeated, bool through);
    // Ends the sound `id` and reports it from the event loop, as a stopped or replaced sound is.
    void endLater(int id);
    bool playsThrough(int id) const;
    int m_next = 1;
    // Oldest first: the sounds played through, and at most one other.
    QList<int> m_playing;
};

class FakeLauncher : public Launcher {
    Q_OBJECT
public:
    struct Launch {
        enum Kind { Program, Document } kind;
        QString target;
        QStringList arguments;
        QString workingFolder;
        bool minimised;
    };
    int startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                     bool minimised) override;
    int openDocument(const QString &target, const QString &workingFolder) override;

    // The code the next launches return (Ok by default).
    int result = Ok;
    QList<Launch> launches;
};

class FakePrompter : public Prompter {
    Q_OBJECT
public:
    // Scripted answers, taken in order; when none is left a box gets `defaultAnswer`, or the first
    // button of its set when that is not one of its buttons.
    void answer(Answer a) { m_answers.push_back(a); }
    // An input box's answer: a text, or Cancel (nullopt).
    void answerInput(const std::optional<QString> &text) {
        m_inputs.push_back({!text.has_value(), text.value_or(QString())});
    }

    // Runs while a box is "open", before it is answered: a test advances the clock or delivers ticks
    // here, as happens under a real modal box.
    std::function<void(const Box &)> onAsk;

    // Shows every queued box now (the event loop would do it a moment later).
    void drain();

    QList<Box> asked;
    QStringList inputPrompts;
    std::optional<Answer> defaultAnswer;

    QStringList texts() const;

protected:
    Answer showBox(const Box &box) override;
    std::optional<QString> showInput(const QString &prompt, const QString &title,
                                     const QString &preset) override;

private:
    std::deque<Answer> m_answers;
    struct InputAnswer {
        bool cancelled;
        QString text;
    };
    std::deque<InputAnswer> m_inputs;
};

class FakeTray : public Tray {
    Q_OBJECT
public:
    bool isAvailable() const override { return available; }
    void show(const QIcon &icon, const QString &toolTip) override;
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }
    void setToolTip(const QString &toolTip) override { m_tip = toolTip; }
    QString toolTip() const override { return m_tip; }
    void click(Activation how) { Q_EMIT activated(how); }

    bool available = true;
    int shows = 0;
    QIcon icon; // the icon of the last show

private:
    bool m_shown = false;
    QString m_tip;
};

// Records what would be posted.
class FakeNotifier : public Notifier {
public:
    struct Posted {
        QString summary;
        QString body;
    };
    void notify(const QString &summary, const QString &body) override { posted.append({summary, body}); }
    QList<Posted> posted;
};

// Installs the doubles and a temporary program folder for the lifetime of the object, with
// fixed user and computer names, and puts back what was there before.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    FakeClock clock;
    FakeSoundPlayer sound;
    FakeLauncher launcher;
    FakePrompter prompter;
    FakeTray tray;
    FakeNotifier notifier;

private:
    QTemporaryDir m_dir;
};

// Test file helpers: whole files as bytes.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);
