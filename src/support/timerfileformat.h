#pragma once

#include "support/timerkind.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

// The timer-file format, for every program that reads or writes timer files: timer starts them and
// saves its windows and favourites into them, quillon edits them. A file is plain text, one
// "Key=value" a line, no sections, comments or quoting. Both programs read a file by the same rules,
// so the editor shows what the timer will do with it.

// The kind a file's kind word (TimerType, or Type in older files) names, in any letter case; "TIMER"
// is the word the timer writes for a counter. Nothing for a word that names no kind.
std::optional<TimerKind> TimerKindOfWord(const QString &word);
// The word the timer writes for a kind: "STOPWATCH", "TIMER" or "ALARM".
QString TimerKindWord(TimerKind kind);

// The keys, in the order the timer window writes them.
enum class TimerFileKey {
    Title,
    Start,
    Stop,
    Category,
    LogDiary,
    Current,
    Running,
    Popup,
    Restart,
    RunEXE,
    RunTMR,
    Sound,
    RunWAV,
    Time,
    TimerType,
    Type,
    Countdown,
    FormX,
    FormY,
    FormWidth,
    FormHeight,
    Hidden,
};

// What a timer file says, as the timer reads it. A field whose key does not occur stays empty,
// false or 0 (the window size then gets its default).
struct TimerFileValues {
    QString title;
    QString start;
    QString stop;
    QString category;
    bool logDiary = false;
    QString current;
    bool running = false;
    bool popup = false;
    bool restart = false;
    QString runExe; // "0" or blank: no program
    QString runTmr; // empty: no next timer
    // "Sound" and "RunWAV" are both read into this, the later line winning; a non-empty text
    // switches the sound on and names its file.
    QString soundFile;
    QString time;
    QString timerType;
    bool countdown = false;
    int formX = 0;
    int formY = 0;
    int formWidth = 0;
    int formHeight = 0;
    bool hidden = false;

    bool operator==(const TimerFileValues &) const = default;
};

enum class TimerFileValueType {
    Text,    // taken as it stands
    Flag,    // True or False in any letter case, or a number that is on when not 0
    Integer, // a number rounded to a whole one
    Ignored, // written, never read
};

struct TimerFileKeyInfo {
    TimerFileKey key;
    QLatin1String name;          // as written; keys are compared exactly, letter case included
    QLatin1String otherSpelling; // read as this key too (older files), or empty
    TimerFileValueType type;
    // The field the value is read into, the one of its type.
    QString TimerFileValues::*text = nullptr;
    bool TimerFileValues::*flag = nullptr;
    int TimerFileValues::*integer = nullptr;
};

// Every key once, in the order the timer window writes them.
std::span<const TimerFileKeyInfo> TimerFileKeys();
const TimerFileKeyInfo &TimerFileKeyInfoOf(TimerFileKey key);
QString TimerFileKeyName(TimerFileKey key);

// The key a line's key text names, compared exactly; nothing for any other text ("title", "Type ").
std::optional<TimerFileKey> FindTimerFileKey(const QString &text);

// A flag or integer value as the timer reads it; nothing when it does not convert (the field then
// keeps what it had).
std::optional<bool> ReadTimerFileFlag(const QString &value);
std::optional<int> ReadTimerFileInteger(const QString &value);

// Stores `value` into the field of `key`. False, the field unchanged, when the value does not
// convert or the key is read into no field.
bool StoreTimerFileValue(TimerFileValues &values, TimerFileKey key, const QString &value);

// The window size of a file without one: a width or height of 0 after reading becomes 2760 or 4080
// twips.
void ApplyTimerFileDefaults(TimerFileValues &values);

// Whether a "RunEXE" value names a program to run: "0" and blank texts name none.
bool TimerFileRunsProgram(const QString &runExe);

// The lines of a file one after the other, as the reader takes them. A line is split at its first
// "="; a line without "=" belongs to the key of the line before and its whole text is the value
// (a file's first line without "=" belongs to no key).
class TimerFileLineSplitter {
public:
    struct Line {
        QString keyText; // as spelt in the file; empty when the line belongs to no key
        QString value;
        bool continued = false; // a line without "=", taking the key of the line before
    };
    Line next(const QString &line);

private:
    QString m_key;
};

// Reads lines into `values` as the timer does: keys compared exactly, the later line winning, values
// that do not convert leaving their field alone. The defaults are left to the caller.
class TimerFileReader {
public:
    explicit TimerFileReader(TimerFileValues &values) : m_values(values) {}
    void readLine(const QString &line);

private:
    TimerFileValues &m_values;
    TimerFileLineSplitter m_splitter;
};

// Reads the timer file at exactly `path` line by line through the text file access, which reports
// its own failures, into `start`, and applies the defaults. A file that cannot be opened or read to
// its end gives `start` with the defaults.
TimerFileValues ReadTimerFileValues(const QString &path, const TimerFileValues &start = {});
// The same for a caller that can wait for the answer to a read error: nothing is returned when a read
// fails part way; the question is queued and its answer hands `later` the values of a new read
// (Retry) or of the lines read before the error (Ignore).
std::optional<TimerFileValues> ReadTimerFileValues(const QString &path, const TimerFileValues &start,
                                                   const std::function<void(const TimerFileValues &)> &later);

// The values of `lines`, with the defaults.
TimerFileValues TimerFileValuesOfLines(const QStringList &lines);

// A value as it may stand in a timer file: CR and LF become blanks, so a pasted text can never add
// a line of its own (a second "RunEXE=" would otherwise win over the first).
QString TimerFileValue(QString text);

// The line "Key=value" of a newly written file.
QString TimerFileLine(TimerFileKey key, const QString &value);

// The bytes of a newly written file: each line as UTF-8 followed by CR LF.
QByteArray TimerFileBytes(const QStringList &lines);

// Replaces the file at `path` with `lines` in one step (a crash or a full disk never leaves half a
// file). On failure returns false and, when `error` is given, the system's reason.
bool WriteTimerFileLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// A timer file kept line by line as it came, for editing: lines of unknown keys and lines without
// "=", the keys' spellings and order, each line's own line end (LF, CR LF, or none after the last
// line) and its bytes stay as they were. Only the lines whose values are set are written anew
// (UTF-8), so a document nobody changed gives back its exact bytes.
class TimerFileDocument {
public:
    // A new file: no lines; lines added to it end in CR LF.
    TimerFileDocument() = default;
    explicit TimerFileDocument(const QByteArray &bytes);

    // The file at exactly `path` (a regular file only); nothing when it cannot be read to its end.
    static std::optional<TimerFileDocument> read(const QString &path);
    // Replaces the file at `path` with the document in one step; false with the system's reason.
    bool write(const QString &path, QString *error = nullptr) const;

    QByteArray bytes() const;
    // Each line's text, without its line end.
    QStringList lines() const;
    // What the timer reads from the document, with the defaults.
    TimerFileValues values() const;

    // The index of the last line whose value the reader stores for `key` (a line of the key or one
    // continuing it); -1 when there is none.
    qsizetype lastLineSetting(TimerFileKey key) const;

    // Makes the reader take `value` for `key`: the last line that sets the key is rewritten with the
    // spelling of its key, or, when there is none, a line is added at the end.
    void setValue(TimerFileKey key, const QString &value);
    void setFlag(TimerFileKey key, bool on);

    // Sets the sound as the timer's writer does: "Sound" 1 or 0, and "RunWAV" the file when `on`,
    // otherwise empty, so the reader takes no sound, or that file. When "RunWAV" would not be read
    // after "Sound", a "RunWAV" line is put right after the last "Sound" line; a file with neither
    // gets both at its end, "Sound" first.
    void setSound(bool on, const QString &file);

private:
    struct Line {
        QByteArray bytes; // without the line end
        QByteArray end;   // "\n", "\r\n", or after the last line "\r" or nothing
        QString text;
    };
    QByteArray lineEnd() const;
    Line keyLine(const QString &keyText, const QString &value, const QByteArray &end) const;
    void rewrite(qsizetype index, const QString &value);
    void insertAfter(qsizetype index, TimerFileKey key, const QString &value);
    void append(TimerFileKey key, const QString &value);

    QList<Line> m_lines;
};
