#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What the properties window edits, without the window: the values of one timer file as its fields
// hold them, how the file's lines fill them, the preview of the timer they describe, the lines
// written back, and the renaming of the file.

// The window's fields. Texts are kept exactly as typed; nothing is checked. The starting values are
// those of a freshly opened window, before a file's lines are applied.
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
    bool sound = false;                              // chkSound
    QString waveFile;                                // cmbWaveFile: RunWAV
    QString formLeft = QStringLiteral("0");          // txtFormLeft: FormX
    QString formTop = QStringLiteral("0");           // txtFormTop: FormY
    QString formWidth = QStringLiteral("300");       // txtFormWidth: FormWidth
    QString formHeight = QStringLiteral("800");      // txtFormHeight: FormHeight

    bool operator==(const TimerFields &) const = default;
};

// Applies one line of a timer file: split at its first "=", the key compared exactly. Lines without
// "=" and unknown keys change nothing; a flag whose value is not a whole number keeps its state.
void ApplyTimerFileLine(TimerFields &fields, const QString &line);

// Applies every line in order, so a key given twice takes its later value.
TimerFields TimerFieldsFromLines(const QStringList &lines, TimerFields fields = {});

// The lines of the file at `path` (its name resolved without regard to letter case), without line
// ends; nullopt when the file could not be read to its end (missing, a folder, unreadable).
std::optional<QStringList> ReadTimerFileLines(const QString &path);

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

// What a file held when the window loaded it: the fields as they were filled from it and the value
// of every key it had (the later line wins; "logDiary" is kept under "LogDiary"). Saving against it
// leaves alone whatever the user did not touch, so a favourite that the main window wrote without
// a window place or a sound keeps opening as before.
struct LoadedTimerFile {
    TimerFields fields;
    QHash<QString, QString> values;
};
LoadedTimerFile LoadTimerFile(const QStringList &lines, TimerFields fields = {});

// The lines the window writes, in the timer's order, without line ends. CR and LF inside a value
// become blanks, so a pasted text can never add a line. Without `loaded` (a file written afresh)
// all 22 lines are written. With it, a line whose fields the user did not change keeps the file's
// value, or stays absent when the file had no such line; "Running" keeps its value until the kind
// or a time changes.
QStringList TimerFileLines(const TimerFields &fields, const LoadedTimerFile *loaded = nullptr);

// Those lines as the file's bytes: UTF-8, each line ended by CR LF.
QByteArray TimerFileBytes(const TimerFields &fields, const LoadedTimerFile *loaded = nullptr);

// Replaces the file at `path` (the spelling on disk kept) with the fields' lines in one atomic
// step. On failure returns false and puts the system's reason into `error`.
bool WriteTimerFile(const QString &path, const TimerFields &fields, QString *error = nullptr,
                    const LoadedTimerFile *loaded = nullptr);

// The file name the rename answer asks for: trimmed, "/", "\" and control characters made "_",
// ".TMR" appended unless it already ends so (any case). Empty when the answer is blank.
QString RenameTargetName(const QString &answer);

// Asks for a new name for the timer file `currentFile` and renames it within its own folder after
// the user agreed. Never replaces another file. Returns the new full path, or nullopt when the file
// kept its name (blank answer, Cancel, the same name, No, or a failure, which has been shown).
std::optional<QString> AskAndRenameTimerFile(const QString &currentFile);
