#pragma once

#include <QString>

#include <functional>

class frmTimer;

// The values of one timer file, read by CreateFromFile and opened as a window by StartTimer. The
// object lives only while a file is being started; the window it opens holds the timer from then on.
class clsTimer {
public:
    QString caption;   // Title
    QString TimerType; // "Stopwatch", "Counter"/"TIMER", "Alarm", in any letter case
    bool IsAutoRun = false;
    bool IsRunning = false;
    bool IsHidden = false;
    // Window place and size in twips. Kept as 32-bit numbers as the window places of the settings
    // file are: on today's screens a 16-bit twip count ends at about 2,184 pixels.
    int FormX = 0;
    int FormY = 0;
    int FormHeight = 0;
    int FormWidth = 0;
    QString LaunchEXE;
    QString LaunchWAV; // the sound file; a non-empty one switches the sound on
    QString LaunchTMR; // full path of the timer file started at the finish
    QString TimeCurrent;
    QString TimeElapsed; // the displayed time when saved
    QString Category;
    bool IsRestart = false;
    bool IsCountdown = false;
    bool IsLaunchRecordDiary = false;
    QString TimeStart;
    QString TimeFinish;
    bool IsLaunchPopUp = false;
    // The file the fields were read from (as found on disk), and whether it lies outside MyTimers.
    QString SourceFile;
    bool FromElsewhere = false;

    // Fills the fields from the timer file at `path` (the name is looked up without regard to letter
    // case). Keys are compared exactly; values that do not convert leave their field as it was.
    // False when the read failed part way: the fields are left as they were, the read error's
    // question is queued, and its answer hands `later` a copy filled from a new read (Retry) or
    // from the lines read before the error (Ignore).
    bool CreateFromFile(const QString &path, const std::function<void(clsTimer &)> &later = {});

    // The part of CreateFromFile that reads the lines of the file at exactly `path` into the fields,
    // with the default window size for a file that gives none.
    bool ReadFields(const QString &path, const std::function<void(clsTimer &)> &later = {});

    // Opens a timer window from the fields, places it where the file says (kept on the screens) and
    // returns it; nullptr when the kind word is unknown, which queues the box that says so.
    // The settings file is not written.
    frmTimer *StartTimer();
};
