// What a timer window does when it finishes: sound, records, program, reminder box, next timer,
// then either counting again or the finished state (flashing, closing).
#include "timer/engine/frmtimer.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clspath.h"
#include "support/launch.h"
#include "support/modlog.h"
#include "support/notifier.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/sound.h"
#include "support/soundplayer.h"
#include "support/widgets/beep.h"
#include "timer/engine/frmstickynote.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerfiletrust.h"
#include "timer/engine/timerlogic.h"
#include "timer/records/diaryrecord.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Plays the finish sound; returns the file to play before closing when that has to wait.
QString playFinishSound(const TimerState &s) {
    QString file = s.soundFile;
    if (file.isEmpty())
        file = Settings::read(SettingKey::WaveFile);
    if (file.isEmpty()) {
        Beep();
        return QString();
    }
    const QString found = ResolvePath(file);
    if (!QFileInfo(found).isFile()) {
        Beep();
        WriteLog(QStringLiteral("Couldnt find WAV file to play '") + file + QLatin1Char('\''), 0);
        return QString();
    }
    const modTimer::FinishOptions &options = modTimer::Options();
    // A window that closes once finished plays its sound once through first, repeated or not: the
    // silence played at its closing would otherwise cut a repeating sound off at once.
    if (options.closeFinishedTimers)
        return found;
    if (options.repeatSound)
        PlaySoundRepeated(found);
    else
        PlaySoundFile(found);
    return QString();
}

RecordedTimer recordOf(const TimerState &s, const Moment &now) {
    RecordedTimer r;
    r.caption = s.caption;
    r.category = s.category;
    r.timerType = s.timerType;
    r.start = s.start;
    r.elapsed = s.elapsed;
    r.running = s.running;
    r.logDiary = s.logDiary;
    r.seconds = TimerLogic::CountedSeconds(s, now);
    return r;
}

bool isZeroLengthCounter(const TimerState &s) {
    return s.countExactly.trimmed() != QLatin1String("0") && TimerLogic::SecondsOfDay(s.countExactly) == 0;
}

} // namespace

void frmTimer::ActivateAlarms() {
    if (m_closing)
        return;
    const Moment now = Platform::clock().moment();
    QPointer<frmTimer> self(this);

    const QString pendingSound = m_state.soundOn ? playFinishSound(m_state) : QString();

    if (m_state.logDiary)
        AddFinishedTimerToDiary(recordOf(m_state, now), now.local);

    if (m_state.runOn) {
        WriteLog(QStringLiteral("Running ") + m_state.runProgram + QStringLiteral(" via Timer"), 0);
        LaunchOrigin origin;
        origin.timer = m_state.caption;
        origin.shellForScripts = !m_state.fromElsewhere;
        LaunchFile(m_state.runProgram, modTimer::Options().launchMinimized, QString(), origin);
    }

    // A chain stays among the user's own timers: a next timer in another folder is not started.
    QString next;
    QString chainRefused;
    if (!m_state.runTMR.isEmpty()) {
        QString why;
        next = TimerFileTrust::ChainTarget(m_state.runTMR, &why);
        if (next.isEmpty()) {
            chainRefused = QStringLiteral("The next timer ") + m_state.runTMR +
                           QStringLiteral(" was not started: ") + why + QLatin1Char('.');
            // Once per window: a restarting timer would say it again every period.
            if (!m_chainRefusalTold)
                WriteLog(QStringLiteral("REFUSED TO START NEXT TIMER ") + m_state.runTMR +
                             QStringLiteral(" - ") + why,
                         0);
        }
    }

    if (m_state.popupOn) {
        QString note =
            frmStickyNote::NoteText(m_state.caption, m_state.start, TimerLogic::TimeOfDayText(now.local));
        if (!chainRefused.isEmpty())
            note += chainRefused + QStringLiteral("\r\n");
        frmStickyNote::Pop(windowTitle(), note);
    } else if (!chainRefused.isEmpty() && !m_chainRefusalTold) {
        Platform::prompter().enqueue(QString(), m_state.caption + QStringLiteral("\r\n") + chainRefused,
                                     Prompter::Buttons::Ok, Prompter::Icon::Warning);
    }
    if (!chainRefused.isEmpty())
        m_chainRefusalTold = true;

    if (modTimer::Options().desktopNotification)
        Platform::notifier().notify(m_state.caption,
                                    QStringLiteral("Finished at ") + TimerLogic::TimeOfDayText(now.local));

    if (!next.isEmpty()) {
        // From the event loop, after this finish is over: timers that start each other never
        // pile up on the stack, and the program answers between them.
        // Killing the timers in the meantime ends a chain.
        QTimer::singleShot(0, this, [this, next] {
            if (m_closing && !m_keepReminders)
                return;
            QString path = next;
            StartTimerFile(path);
        });
    }
    if (!self)
        return;

    if (m_state.restartOn && !isZeroLengthCounter(m_state)) {
        if (m_state.countExactly.trimmed() != QLatin1String("0"))
            TimerLogic::RestartCounter(m_state, now);
        else
            TimerLogic::RestartAlarm(m_state, now);
        m_state.running = true;
        refresh();
        return;
    }

    showFinished();
    modTimer::ShowMainWindow();
    if (!self)
        return;
    if (modTimer::Options().flashTimers) {
        m_state.running = true;
        refresh();
    }
    if (!modTimer::Options().closeFinishedTimers)
        return;
    if (pendingSound.isEmpty()) {
        QTimer::singleShot(0, this, &frmTimer::closeFinished);
        return;
    }
    // Close once this window's sound has played to its end (or could not play): the player always
    // reports it. Played through, it goes on beside the sounds of other windows and buttons, whose
    // ends are theirs.
    SoundPlayer &player = Platform::sound();
    const int id = PlaySoundThrough(pendingSound);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&player, &SoundPlayer::ended, this, [this, id, connection](int ended, bool) {
        if (ended != id)
            return;
        disconnect(*connection);
        closeFinished();
    });
}

void frmTimer::closeFinished() {
    m_keepReminders = true;
    close();
}

bool frmTimer::runClosingRule() {
    const modTimer::FinishOptions &options = modTimer::Options();
    if (!m_state.isFinished() && !modTimer::KillingTimers() && options.hideNotClosed) {
        hide();
        return false;
    }
    WriteLog(QStringLiteral("Stopped Timer :") + windowTitle(), 3);
    // Playing another sound is what stops a repeating one.
    if (options.repeatSound)
        PlaySoundFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("silence.wav"))));
    if (!m_keepReminders && !TimerCollection::KillingFinished())
        frmStickyNote::KillRemindersOf(m_state.caption);
    // A stopwatch never finishes: it is recorded when it is closed, with the time it shows then.
    if (m_state.kind() == TimerKind::Stopwatch) {
        const Moment now = Platform::clock().moment();
        TimerLogic::FollowClock(m_state, now);
        AddFinishedTimerToDiary(recordOf(m_state, now), now.local);
    }
    TimerCollection::TimerWindowClosed();
    return true;
}
