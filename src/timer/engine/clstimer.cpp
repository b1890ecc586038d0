#include "timer/engine/clstimer.h"

#include "support/clock.h"
#include "support/clspath.h"
#include "support/ini.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timerfileformat.h"
#include "support/timetext.h"
#include "support/widgets/formposition.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerfiletrust.h"
#include "timer/engine/timerlogic.h"
#include "timer/settings/settingsfile.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QScreen>

#include <climits>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

QString timeOfDay(qint64 seconds) {
    const qint64 day = TimerLogic::kDay;
    return FormatTime(((seconds % day) + day) % day);
}

// The start that makes a timer opened now show `shown` as its elapsed time. Times of day wrap at
// midnight, so a stopwatch showing 00:04:12 opened at 00:02:00 started at 23:57:48.
QString startBefore(const QDateTime &now, const QString &shown) {
    return timeOfDay(now.time().msecsSinceStartOfDay() / 1000 - ReadTimeFields(shown).total());
}

// A counter's length. The stop is the start plus the length as a time of day, so the distance
// forward from start to stop is the length even across midnight. Files from the main window have
// no stop: their length is the distance to 00:00:00 as it has always been read.
QString counterDuration(const QString &start, const QString &finish) {
    if (finish.isEmpty())
        return FormatTime(TimeDifference(start, finish));
    return FormatTime(TimerLogic::Forward(start, finish));
}

QRect placeOnScreens(const clsTimer &t, const QSize &current) {
    const ScreenLayout layout = CurrentScreens();
    const StoredPlace stored{t.FormX, t.FormY, t.FormWidth, t.FormHeight};
    return PlaceFromStored(stored, layout.screens, layout.primaryIndex, current, false);
}

} // namespace

bool clsTimer::CreateFromFile(const QString &path, const std::function<void(clsTimer &)> &later) {
    SourceFile = ResolvePath(path);
    // The main window stores the launch timer as it was typed, a name from MyTimers.
    const auto completeLaunchTimer = [](clsTimer &t) {
        if (!t.LaunchTMR.isEmpty() && FolderPart(t.LaunchTMR).isEmpty())
            t.LaunchTMR = TimerFilePath(t.LaunchTMR);
    };
    const bool read = ReadFields(SourceFile, [later, completeLaunchTimer](clsTimer &t) {
        completeLaunchTimer(t);
        if (later)
            later(t);
    });
    if (read)
        completeLaunchTimer(*this);
    return read;
}

frmTimer *clsTimer::StartTimer() {
    const QDateTime now = Platform::clock().now();

    TimerLogic::CreateArgs args;
    args.caption = caption;
    args.sound = !LaunchWAV.isEmpty();
    args.popup = IsLaunchPopUp;
    args.restart = IsRestart;
    args.diary = IsLaunchRecordDiary;
    args.category = Category;
    args.autostart = IsRunning;
    args.program = LaunchEXE;
    args.hidden = IsHidden;
    args.countDown = IsCountdown;
    args.launchTimer = LaunchTMR;
    args.sourceFile = SourceFile.isEmpty() ? QString() : TimerFileTrust::SameFileKey(SourceFile);
    args.fromElsewhere = FromElsewhere;

    const std::optional<TimerKind> kind = TimerKindOfWord(TimerType);
    if (!kind) {
        // Files are started from finishes and start-up lists too, where a box must not interrupt.
        Platform::prompter().enqueue(QStringLiteral("Cannot Load this Timer"),
                                     QStringLiteral("Unknown timer type - cannot load this timer\r\n"));
        return nullptr;
    }
    args.kind = *kind;
    switch (*kind) {
    case TimerKind::Counter:
        // A counter saved while counting down starts its whole length again; one counting up goes
        // on from the time it showed.
        args.duration = counterDuration(TimeStart, TimeFinish);
        args.start = IsCountdown ? TimerLogic::TimeOfDayText(now) : startBefore(now, TimeElapsed);
        break;
    case TimerKind::Stopwatch:
        args.start = startBefore(now, TimeElapsed);
        break;
    case TimerKind::Alarm:
        args.start = TimeStart;
        args.stop = TimeFinish;
        break;
    }

    // The window is handed the file's sound; the sound setting is the user's default and stays as
    // it is (the old way put the file's sound into the setting for the window to read and then put
    // the user's back: two writes per start, and a kill in between lost the user's sound).
    args.soundFile = LaunchWAV;

    const QPointer<frmTimer> window = CreateTimerWindow(args);

    if (!window)
        return nullptr;
    const QRect place = placeOnScreens(*this, window->size());
    window->move(place.topLeft());
    window->resize(place.size());
    if (IsHidden)
        window->hide();
    return window;
}
