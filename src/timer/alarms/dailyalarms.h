#pragma once

#include "support/clock.h"

#include <QDateTime>
#include <QString>
#include <QTime>

// The daily alarms of alarms.lis as alarm windows: counting down to their time, titled with their
// details, their caption locked (which is how they are told from the user's own timers), diary
// category "ALARM", no restart; sound, reminder box, diary and hidden from section "alarms".

// Opens a window for every active alarm whose time of day is still to come. When alarms were
// loaded already in this run it asks first; alarms whose time has passed are reported (when
// WarnIfTimePassed is on) once the load is over. The main window's panel is left as it is.
void LoadAlarms();

// File > "Unload Daily Alarms": the daily alarms that have not finished close; the user's own
// timers stay.
void UnloadDailyAlarms();

// The daily reload: the unfinished daily alarms close and the day's alarms load again.
void ReloadDailyAlarms();

// When the daily reload is due. The caller checks on every tick; the reload is due once when the
// reload time of day lies after the previous check and at or before this one, so a tick that
// lands late, a midnight in between or a suspended machine that skipped the moment still reloads,
// and never twice for one date.
class AlarmReloadSchedule {
public:
    explicit AlarmReloadSchedule(const QDateTime &start = {}) : m_previous(ClockFace(start)) {}

    // Whether the reload is due now; every call moves the previous check to `now`.
    bool check(const QDateTime &now, const QTime &reloadTime);

private:
    QDateTime m_previous; // as the clock's face showed it
    QDate m_lastReload;
};

// The reload time of day in force from its setting text; an empty or unreadable one is midnight.
QTime ReloadTimeOfDay(const QString &text);
