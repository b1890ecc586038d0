#pragma once

#include "timer/engine/timerstate.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QListWidget;
class frmTimer;

// Timer files (".TMR"): one "Key=value" line per setting, kept in the MyTimers folder of the
// data folder, written as UTF-8 with CR LF line ends.

// The folder timer files live in: data folder + "/MyTimers".
QString TimerFolder();

// The full path of a timer file: a name that begins with the data folder is kept, anything else
// is taken as a name inside MyTimers; ".TMR" is appended unless the name ends with it in any case.
QString TimerFilePath(const QString &name);

// The timer file a command line (or a second program's hand-over) names. A name is completed by
// TimerFilePath. An absolute path, or one beginning with "~/" (the home folder), is taken as it is
// when that file exists (".TMR" completed as ever, letter case found on disk), wherever it lies:
// the editor launches files from any folder. One that does not exist falls back to TimerFilePath.
QString CommandLineTimerPath(const QString &argumentText);

// Asks for the name of a favourite, offering `defaultName` ("Timer1.tmr" when empty). An empty answer
// gives "Timer1.tmr"; ".tmr" is appended unless the name already ends with ".TMR" in any case. The
// answer is made fit to be a file name (FileNameFromCaption), so a favourite always lands in MyTimers.
// Returns an empty text when the box was cancelled: the caller saves nothing then.
QString AskFavouriteName(const QString &defaultName);

// A caption made fit to be a file name: "/", "\" and control characters become "_", so a caption can
// neither point into another folder nor break a line. An empty caption stays empty.
QString FileNameFromCaption(const QString &caption);

// The name offered when a timer is saved to the favourites: the caption followed by ".tmr", or
// "Timer1.tmr" for an empty caption.
QString FavouriteFileName(const QString &caption);

// The lines a timer window saves, in the order Quillon and older files expect. `geometryTwips` is the
// window's place (frame corner) and size in twips. CR and LF in values become blanks.
QStringList TimerFileLines(const TimerState &s, const QRect &geometryTwips, bool visible);

// What the main window's panel offers for the next timer, saved as a favourite from there.
struct MainWindowTimerSource {
    QString caption;  // txtCaption
    QString fileName; // the file being written; its name stands in for an empty caption
    QString category; // glbCategory
    bool logDiary = false;
    bool popup = false;
    bool restart = false;
    QString runEXE; // glbRunEXE
    bool sound = false;
    QString wavefile; // the current sound file setting
    TimerKind kind = TimerKind::Stopwatch;
    bool countDown = false;
    bool launchTimer = false;
    QString launchTimerText; // cmbLaunchTimer
    QString duration;        // a counter's length, "hh:mm:ss"
    QString alarmTime;       // an alarm's time of day, "hh:mm:ss"
};

// The lines the main window saves: no place, size or Hidden. Stop is where the timer would stop if it
// began now: the start plus the length for a counter, the chosen time for an alarm, empty for a
// stopwatch; a file read back therefore counts what the panel showed. CR and LF in values become
// blanks.
QStringList MainWindowTimerLines(const MainWindowTimerSource &source, const QDateTime &now);

// Produces a source's lines once the file's path is settled and every question answered (a timer
// keeps ticking while a box is open). Returns nullopt when the source has gone meanwhile.
using TimerLinesProducer = std::function<std::optional<QStringList>(const QString &path)>;

// Saves a timer file. With `ask` the name is asked first (AskFavouriteName; Cancel saves nothing).
// A name without "/" goes into MyTimers, which is created when missing; ".TMR" is appended unless
// the name ends with it in any case. An existing file (found without regard to letter case, and
// rewritten under the name it has) is overwritten only after the user agrees. The file is replaced
// as a whole; a failure queues one message box. Returns whether the file was written.
// `existing` Replace overwrites without the question: nobody is there to answer it when the session
// is ending.
enum class ExistingFile { Ask, Replace };
bool SaveTimerFile(const TimerLinesProducer &produce, const QString &name, bool ask,
                   ExistingFile existing = ExistingFile::Ask);
bool SaveTimerFile(const QStringList &lines, const QString &name, bool ask);
bool SaveTimerFile(const MainWindowTimerSource &source, const QString &name, bool ask);
// A timer window as it is when the file is written; nothing is written if it closes while asking.
bool SaveTimerFile(frmTimer *window, const QString &name, bool ask,
                   ExistingFile existing = ExistingFile::Ask);

// Whether SaveTimerFile may write the file `name` stands for: it does not exist, or the user agrees
// to replace it (the question SaveTimerFile asks). A caller that opens timers to write them asks
// this first, so no timer of its runs while the question is open.
bool MayWriteTimerFile(const QString &name);

// Reads the timer file `path` and opens its window. A name without a folder is taken from MyTimers;
// ".TMR" is appended unless present, and the name is looked up without regard to letter case. The
// caller's `path` becomes the completed name (as found on disk), so a caller that deletes the file
// afterwards deletes the right one. A missing file is logged, not shown. Returns the window opened.
//
// A file from outside MyTimers that would run a program, start a next timer, run hidden or restart
// is not started at once: a queued question shows what it would do, and the answer starts it as it
// is, starts it shown without program and next timer, or leaves it. nullptr is returned then. No
// more than TimerFileTrust::kMaxWindowsPerFile windows of one file run at once; a further start is
// refused with one log line and one box until fewer run.
frmTimer *StartTimerFile(QString &path);

// Questions about files from elsewhere not answered yet.
int PendingTimerFileQuestions();
// Runs after each such question was answered and acted on (the program started from the command
// line ends there when nothing was started).
void SetTimerFileAnsweredHook(std::function<void()> hook);

// Replaces the entries with the names of the timer files in MyTimers, without their extension.
void FillTimerNameList(QComboBox *list);
void FillTimerNameList(QListWidget *list);
