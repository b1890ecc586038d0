#pragma once

#include <QDateTime>
#include <QString>

// One timed event as both record writers take it: the diary file (diary.h) and the CSV log
// (csvlog.h).
struct DiaryRecord {
    QString ID;       // set by the diary writer
    QString DateText; // "yyyymmdd"
    QString Category;
    QString TimeText; // "hhmm"
    QString Text;     // the caption
    QString Minutes;  // whole minutes, at least "1"
    QString Source = QStringLiteral("Timer");
    QString Extra1;
    QString Extra2;
    QString Extra3;
    QString Extra4;
    QString Extra5;
    QString Extra6;
    QString Extra7;
    QString Extra8;
};

// What the records need to know of a timer (the engine fills it from the timer's state).
struct RecordedTimer {
    QString caption;
    QString category;
    QString timerType; // "Stopwatch", "Counter" or "Alarm"
    QString start;     // time of day it started counting
    QString elapsed;   // time of day of its last update: the finish, or a stopwatch's pause
    bool running = false;
    bool logDiary = false;
    // The seconds it counted from start to end, measured on the elapsed clock; -1: worked out from
    // the two times of day.
    qint64 seconds = -1;
};

// What a finished timer (or a stopwatch being closed) records: the diary record and the CSV
// columns that only the log has.
struct FinishedTimerRecord {
    DiaryRecord record;
    QString start;
    QString end;      // time of day the timer stopped counting
    QString duration; // "hh:mm:ss" of the real time between start and end
    QString kind;     // "Stopwatch", "Counter" or "Alarm"
};

// The time of day the timer stopped counting: now while it still runs (a stopwatch closed while
// running), otherwise the time of its last update (the finish, or the pause of a stopwatch).
QString RecordEndTime(const RecordedTimer &state, const QDateTime &now);

// The seconds the timer counted: as measured, or else forward from its start to its end across
// midnight. The display is not used: counting down it shows 00:00:00 at the finish.
int RealDurationSeconds(const RecordedTimer &state, const QDateTime &now);

// Whole minutes of a duration, seconds dropped, never below 1.
QString MinutesText(int seconds);

FinishedTimerRecord MakeFinishedTimerRecord(const RecordedTimer &state, const QDateTime &now);

// Records the timer when its "Record Event to Diary" is ticked: the diary first, then the CSV log.
// Failures are handled (logged, boxes queued) by the writers.
void AddFinishedTimerToDiary(const RecordedTimer &state, const QDateTime &now);
