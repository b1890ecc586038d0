#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <span>

// Every key timer keeps in its settings file, with its section, type and default, in one table.
// ReadINI and WriteINI (support/ini.h) stay the storage underneath. Two kinds of keys are kept by
// the shared windows of support/widgets instead, under names their callers give: window places
// (Left, Top, Width, Height, WindowState in the window's section) and the file chooser's slots.

enum class SettingType {
    Text,      // free text
    Path,      // a file or folder
    Flag,      // "1" on, anything else off
    Number,    // a whole number
    Colour,    // a decimal 0xBBGGRR number
    ClockTime, // "HH:mm:ss"
};

// Where a default comes from: a fixed text, or a name in one of the program's folders, which are
// known only when the program runs.
enum class SettingDefault {
    Literal,           // `value` as it is
    DataFolderFile,    // the data folder + "/" + `value`
    DataFolder,        // the data folder + "/"
    ProgramFolderFile, // the program folder + "/" + `value`, only when that file exists
    DesignedColour,    // the kind's designed colour (support/storedcolour.h)
};

enum class SettingKey {
    // [general]
    FavoriteFile,
    CountDown,
    StartMinimized,
    CloseFinishedTimers,
    HideNotClosed,
    PopupWindow,
    SoundAlarm,
    FlashTimers,
    LaunchMinimized,
    ClearRunFileOnStart,
    LoadPrevious,
    LaunchStartupList,
    StartupList,
    DesktopNotification,
    ScreenVersion,
    // [alarms]
    LoadAlarmsAtStartup,
    WarnIfTimePassed,
    LoadAlarmsHidden,
    LogAlarmsToDiary,
    TimeAlarmsReloaded,
    AlarmPlaySound,
    AlarmPopupWindow,
    AlarmSoundAlarm,
    ReloadAlarmsMidnight,
    AlarmOptionsReloadTime,
    // [logging]
    CsvFile,
    DatedCsvFile,
    // [sound]
    WaveFile,
    RepeatSound,
    // [run]
    RunExeFile,
    RunComment,
    // [diary]
    DiaryDataPath,
    CategoryList,
    LogDiary,
    DiaryFavoriteFile,
    // [frmMain]
    MainWindowHeight,
    MainWindowWidth,
    // [colour]
    StopwatchForeColour,
    StopwatchBackColour,
    CounterForeColour,
    CounterBackColour,
    AlarmForeColour,
    AlarmBackColour,
    // [PRO]
    NextTimerFile,
};

struct Setting {
    SettingKey id;
    const char *section;
    const char *key;
    SettingType type;
    SettingDefault from;
    const char *value;
    // Whether a new settings file holds the key, and whether as "key = value" rather than
    // "key=value".
    bool inDefaultFile;
    bool spaced;
};

namespace Settings {

// The whole table, in SettingKey order, which is also the order of the default file's keys.
std::span<const Setting> table();
const Setting &of(SettingKey key);

QString section(SettingKey key);
QString name(SettingKey key);

// The default as the program folders stand now: a ProgramFolderFile default whose file is missing
// is the empty text.
QString defaultValue(SettingKey key);

// The colour keys of a timer kind (0 stopwatch, 1 counter, 2 alarm).
SettingKey colourKey(int kind, bool fore);

// Readers of timer's settings file (SettingsFile(), or `file`). Each keeps one reading rule:
// read     the value as ReadINI gives it (trimmed, outer quotes dropped);
// readText that value trimmed again, so blanks kept inside quotes go too;
// readBool on when readText is exactly "1" (" 1 " is on; "01", "+1", "yes" are off);
// readInt  readText as a whole decimal number, 0 and *ok false when it is not one;
// readUInt the same for a number that cannot be negative.
QString read(SettingKey key);
QString read(SettingKey key, const QString &file);
QString readText(SettingKey key);
bool readBool(SettingKey key);
int readInt(SettingKey key, bool *ok = nullptr);
unsigned readUInt(SettingKey key, bool *ok = nullptr);

// The text a Flag is stored as.
QString flagText(bool on);

// Writers: one key, a Flag, or several keys (one read-modify-write per section, sections in the
// order they first appear). False when the file could not be written.
bool write(SettingKey key, const QString &value);
bool writeBool(SettingKey key, bool on);
bool write(const QList<QPair<SettingKey, QString>> &values);

} // namespace Settings
