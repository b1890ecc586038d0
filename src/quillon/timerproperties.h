#pragma once

#include "support/timerfileformat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the properties window edits, without the window: the values of one timer file as its fields
// hold them, how the file fills them (as the timer reads it), the preview of the timer they
// describe, the file written back, and the renaming of the file.

// The window's fields. Texts are kept exactly as typed; nothing is checked. The starting values are
// those of a freshly opened window; loading a file replaces every one of them.
struct TimerFields {
    QString caption;                                 // txtCaption: Title
    QString timeStart = QStringLiteral("00:00:00");  // txtTimeStart: Start
    QString timeFinish = QStringLiteral("00:00:00"); // txtTimeFinish: Stop
    QString current = QStringLiteral("00:00:00");    // txtCurrent: CURRENT
    QString category;                                // txtCategory: Category
    QString timerType;                               // cmbTimerType: TimerType, the kind word
    bool logDiary = true;                            // chkLogDiary
    bool popup = false;                              // chkWindow
    bool restart = false;                            // chkRestart
    bool countDown = false;                          // chkCountDown
    bool visible = true;                             // chkVisible: Hidden, inverted
    bool run = false;                                // chkRun
    QString runExe;                                  // txtRun: RunEXE
    bool launchTimer = false;                        // chkLaunchTimer
    QString launchTimerFile;                         // cmbLaunchTimer: RunTMR
    bool sound = false;                              // chkSound: Sound
    QString waveFile;                                // cmbWaveFile: RunWAV
    QString formLeft = QStringLiteral("0");          // txtFormLeft: FormX
    QString formTop = QStringLiteral("0");           // txtFormTop: FormY
    QString formWidth = QStringLiteral("300");       // txtFormWidth: FormWidth
    QString formHeight = QStringLiteral("800");      // txtFormHeight: FormHeight

    bool operator==(const TimerFields &) const = default;
};

// The fields showing what the timer does with a file it reads as `values`.
TimerFields TimerFieldsOf(const TimerFileValues &values);

// The fields showing the file of these lines (the timer's reading of them).
TimerFields TimerFieldsFromLines(const QStringList &lines);

// `second` minus `first` measured forward on the clock, 0 to 23:59:59: a timer that ran across
// midnight has run for the time since its start, not a negative day.
qint64 ForwardTimeDifference(const QString &first, const QString &second);

// The miniature timer window and the sentence above it.
struct TimerPreview {
    QString kindWord;       // lblType: the kind upper-cased
    QString time;           // lblTime, also saved as Time
    bool knownKind = false; // false: only kindWord and time apply, the rest is left as it was
    QString outcome;        // lblOutcome
    bool showStart = true;
    bool showFinish = true;
    bool showCurrent = true;
    bool resetEnabled = true;
};
TimerPreview PreviewTimer(const TimerFields &fields);

// A file as the window loaded it: its lines as they were, and the fields filled from them.
struct LoadedTimerFile {
    TimerFileDocument document;
    TimerFields fields;
};
LoadedTimerFile LoadTimerFile(const TimerFileDocument &document);

// The file at `path` (its name resolved without regard to letter case); nothing when it could not be
// read to its end (missing, a folder, unreadable).
std::optional<LoadedTimerFile> ReadTimerFile(const QString &path);

// The file the window saves. With `loaded`, its lines with only those set whose fields the user
// changed: everything else, unknown lines and line ends included, stays as the file had it, and a
// key the file lacked is added at its end. "Running" keeps its value until the kind or a time
// changes. Without `loaded` (a file written afresh), all 22 lines in the timer's order, CR LF.
// CR and LF inside a value become blanks, so a pasted text can never add a line.
TimerFileDocument SavedTimerFile(const TimerFields &fields, const LoadedTimerFile *loaded = nullptr);

// That file's lines without line ends, and its bytes.
QStringList TimerFileLines(const TimerFields &fields, const LoadedTimerFile *loaded = nullptr);
QByteArray TimerFileBytes(const TimerFields &fields, const LoadedTimerFile *loaded = nullptr);

// Replaces the file at `path` (the spelling on disk kept) with the saved file in one atomic step.
// On failure returns false and puts the system's reason into `error`.
bool WriteTimerFile(const QString &path, const TimerFields &fields, QString *error = nullptr,
                    const LoadedTimerFile *loaded = nullptr);

// The file name the rename answer asks for: trimmed, "/", "\" and control characters made "_",
// ".TMR" appended unless it already ends so (any case). Empty when the answer is blank.
QString RenameTargetName(const QString &answer);

// Asks for a new name for the timer file `currentFile` and renames it within its own folder after
// the user agreed. Never replaces another file. Returns the new full path, or nullopt when the file
// kept its name (blank answer, Cancel, the same name, No, or a failure, which has been shown).
std::optional<QString> AskAndRenameTimerFile(const QString &currentFile);
