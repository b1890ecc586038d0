#include "timer/engine/clstimer.h"

#include "support/timerfileformat.h"

#include <tuple>

// The reading of a timer file's lines on its own: the format's reader does the work, this only says
// which of the object's fields each value goes to.

namespace {

auto fieldsOf(clsTimer &t) {
    return std::tie(t.caption, t.TimeStart, t.TimeFinish, t.Category, t.IsLaunchRecordDiary, t.TimeCurrent,
                    t.IsRunning, t.IsLaunchPopUp, t.IsRestart, t.LaunchEXE, t.LaunchTMR, t.LaunchWAV,
                    t.TimeElapsed, t.TimerType, t.IsCountdown, t.FormX, t.FormY, t.FormWidth, t.FormHeight,
                    t.IsHidden);
}

auto fieldsOf(TimerFileValues &v) {
    return std::tie(v.title, v.start, v.stop, v.category, v.logDiary, v.current, v.running, v.popup,
                    v.restart, v.runExe, v.runTmr, v.soundFile, v.time, v.timerType, v.countdown, v.formX,
                    v.formY, v.formWidth, v.formHeight, v.hidden);
}

} // namespace

bool clsTimer::ReadFields(const QString &path, const std::function<void(clsTimer &)> &later) {
    TimerFileValues start;
    // Values that do not convert leave the fields as they were.
    fieldsOf(start) = fieldsOf(*this);
    const clsTimer before = *this;
    std::optional<TimerFileValues> read =
        ReadTimerFileValues(path, start, [before, later](const TimerFileValues &values) {
            if (!later)
                return;
            clsTimer timer = before;
            TimerFileValues taken = values;
            fieldsOf(timer) = fieldsOf(taken);
            later(timer);
        });
    if (!read)
        return false;
    fieldsOf(*this) = fieldsOf(*read);
    return true;
}
