#include "timer/alarms/dailyalarms.h"

#include "support/clock.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "timer/alarms/alarmlist.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

namespace {

// These switches are on for any number that reads as 1 (" 01", "+1").
bool alarmSetting(SettingKey key) {
    return Settings::readInt(key) == 1;
}

QString withLeadingBlank(int n) {
    return QLatin1Char(' ') + QString::number(n);
}

bool askLoadAgain() {
    const QString crlf = QStringLiteral("\r\n");
    return Platform::prompter().ask(
               QStringLiteral("Alarms have already loaded"),
               QStringLiteral("The alarms have already been loaded during this session.") +
                   QStringLiteral("You can load them again, but you may get 2 of the same ") +
                   QStringLiteral("alarms reminding you at the same time.") + crlf + crlf +
                   QStringLiteral("Press <Yes> to load the alarms again, or press <No> to ") + crlf +
                   QStringLiteral("return to the alarm program."),
               Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Answer::Yes;
}

void openAlarms(const QStringList &lines) {
    if (TimerCollection::AlarmsLoaded() && !askLoadAgain())
        return;

    // Read after the question: the windows start now, not when the question was put.
    const QDateTime now = Platform::clock().now();
    const QTime nowTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    TimerLogic::CreateArgs args;
    args.kind = TimerKind::Alarm;
    args.start = TimerLogic::TimeOfDayText(now);
    args.sound = alarmSetting(SettingKey::AlarmSoundAlarm);
    args.popup = alarmSetting(SettingKey::AlarmPopupWindow);
    args.diary = alarmSetting(SettingKey::LogAlarmsToDiary);
    args.hidden = alarmSetting(SettingKey::LoadAlarmsHidden);
    args.category = QStringLiteral("ALARM");
    args.program = QStringLiteral("0");
    args.countDown = true;
    args.lockCaption = true;

    int active = 0;
    int passed = 0;
    for (const QString &text : lines) {
        const AlarmLine line = ReadAlarmLine(text);
        if (!line.active())
            continue;
        ++active;
        // Equal is not after: an alarm due this very second has passed.
        if (!line.time || *line.time <= nowTime) {
            ++passed;
            continue;
        }
        args.caption = line.details;
        args.stop = line.time->toString(QStringLiteral("HH:mm:ss"));
        CreateTimerWindow(args);
    }
    TimerCollection::SetAlarmsLoaded(true);
    TimerCollection::RefreshTimerMenu();

    if (passed > 0 && alarmSetting(SettingKey::WarnIfTimePassed))
        Platform::prompter().enqueue(
            QStringLiteral("Some Alarms have already passed"),
            QStringLiteral("There were ") + withLeadingBlank(passed) + QStringLiteral(" of ") +
                withLeadingBlank(active) +
                QStringLiteral(" alarms not loaded because the time has already passed"),
            Prompter::Buttons::Ok, Prompter::Icon::Information);
}

} // namespace

void LoadAlarms() {
    // A list whose read failed is opened once the read error's question has been answered.
    const std::optional<QStringList> lines = ReadAlarmList(AlarmListFile(), openAlarms);
    if (lines)
        openAlarms(*lines);
}

void UnloadDailyAlarms() {
    TimerCollection::KillUnfinishedDailyAlarms(true);
}

void ReloadDailyAlarms() {
    // The load rebuilds the lists once the new alarms are open.
    TimerCollection::KillUnfinishedDailyAlarms(false);
    LoadAlarms();
}

namespace {
// Two checks this close on one date are a tick or two apart.
constexpr int kShortGapMs = 60 * 1000;
} // namespace

bool AlarmReloadSchedule::check(const QDateTime &local, const QTime &reloadTime) {
    // Read off the clock's face: the reload is due when the face shows its time, once per date,
    // on a day of 23 or 25 hours too, and after a change of zone or clock as the face then reads.
    const QDateTime now = ClockFace(local);
    const QDateTime previous = m_previous;
    m_previous = now;
    if (!previous.isValid() || !now.isValid())
        return false;
    // The main window asks every second: a second later on the same date the time of day tells it
    // all.
    if (previous.date() == now.date()) {
        const int before = previous.time().msecsSinceStartOfDay();
        const int after = now.time().msecsSinceStartOfDay();
        if (after > before && after - before <= kShortGapMs) {
            const int moment = reloadTime.msecsSinceStartOfDay();
            if (moment <= before || moment > after || now.date() == m_lastReload)
                return false;
            m_lastReload = now.date();
            return true;
        }
    }
    if (now <= previous)
        return false;
    // The latest reload moment at or before now.
    QDateTime moment = now;
    moment.setTime(reloadTime);
    if (moment > now)
        moment = moment.addDays(-1);
    if (moment <= previous || moment.date() == m_lastReload)
        return false;
    m_lastReload = moment.date();
    return true;
}

QTime ReloadTimeOfDay(const QString &text) {
    return ParseClockTime(text).value_or(QTime(0, 0));
}
