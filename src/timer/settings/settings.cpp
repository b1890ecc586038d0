/*
 * Holds the table of every setting, with readers and writers keyed by SettingKey. Each
 * SettingKey's value is the index of its row, which a static_assert checks at compile time, so
 * of() is a plain array lookup through which every section, name and default is found. Defaults
 * that depend on folders are resolved at call time in defaultValue. Reads and writes go through
 * ReadINI, WriteINI and WriteINIKeys on SettingsFile(), unless a reader is given another file.
 */
#include "timer/settings/settings.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "support/storedcolour.h"
#include "timer/settings/settingsfile.h"

#include <QFileInfo>
#include <QStringList>

#include <array>

namespace {

using T = SettingType;
using D = SettingDefault;
using K = SettingKey;

// Named values for the table's last two columns, so each row reads as in-file or not-in-file and
// spaced or plain instead of bare true and false.
constexpr bool kInFile = true;
constexpr bool kNotInFile = false;
constexpr bool kSpaced = true;
constexpr bool kPlain = false;

// Some keys are read under a section other than the one the default file writes them in
// ([diary] FavoriteFile, [alarms] SoundAlarm): they are keys of their own, whose default is what
// their reader falls back to.
constexpr std::array kTable = {
    Setting{K::FavoriteFile, "general", "FavoriteFile", T::Path, D::DataFolderFile, "favorite.txt", kInFile,
            kSpaced},
    Setting{K::CountDown, "general", "countDown", T::Flag, D::Literal, "0", kInFile, kPlain},
    Setting{K::StartMinimized, "general", "startMinimized", T::Flag, D::Literal, "0", kInFile, kPlain},
    Setting{K::CloseFinishedTimers, "general", "CloseFinishedTimers", T::Flag, D::Literal, "0", kInFile,
            kPlain},
    Setting{K::HideNotClosed, "general", "HideNotClosed", T::Flag, D::Literal, "0", kInFile, kPlain},
    Setting{K::PopupWindow, "general", "PopupWindow", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::SoundAlarm, "general", "SoundAlarm", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::FlashTimers, "general", "FlashTimers", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::LaunchMinimized, "general", "LaunchMinimized", T::Flag, D::Literal, "0", kInFile, kPlain},
    Setting{K::ClearRunFileOnStart, "general", "ClearRunFileOnStart", T::Flag, D::Literal, "0", kInFile,
            kPlain},
    Setting{K::LoadPrevious, "general", "LoadPrevious", T::Flag, D::Literal, "0", kNotInFile, kPlain},
    Setting{K::LaunchStartupList, "general", "LaunchStartupList", T::Flag, D::Literal, "0", kNotInFile,
            kPlain},
    Setting{K::StartupList, "general", "StartupList", T::Path, D::DataFolderFile, "STARTUP.TXT", kNotInFile,
            kPlain},
    Setting{K::DesktopNotification, "general", "DesktopNotification", T::Flag, D::Literal, "0", kNotInFile,
            kPlain},
    Setting{K::ScreenVersion, "general", "ScreenVersion", T::Text, D::Literal, "", kNotInFile, kPlain},

    Setting{K::LoadAlarmsAtStartup, "alarms", "LoadAtStartup", T::Flag, D::Literal, "0", kInFile, kPlain},
    Setting{K::WarnIfTimePassed, "alarms", "WarnIfTimePassed", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::LoadAlarmsHidden, "alarms", "LoadAlarmsHidden", T::Flag, D::Literal, "0", kInFile, kPlain},
    Setting{K::LogAlarmsToDiary, "alarms", "LogAlarmsToDiary", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::TimeAlarmsReloaded, "alarms", "TimeAlarmsReloaded", T::ClockTime, D::Literal, "00:00:00",
            kInFile, kPlain},
    Setting{K::AlarmPlaySound, "alarms", "playSound", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::AlarmPopupWindow, "alarms", "popupWindow", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::AlarmSoundAlarm, "alarms", "SoundAlarm", T::Flag, D::Literal, "0", kNotInFile, kPlain},
    Setting{K::ReloadAlarmsMidnight, "alarms", "ReloadAlarmsMidnight", T::Flag, D::Literal, "0", kNotInFile,
            kPlain},
    // The alarm options dialog's own copy of the reload time; start-up reads TimeAlarmsReloaded.
    Setting{K::AlarmOptionsReloadTime, "alarms", "glbTimeAlarmsReloaded", T::ClockTime, D::Literal, "",
            kNotInFile, kPlain},

    Setting{K::CsvFile, "logging", "csvfile", T::Path, D::DataFolderFile, "timerlog.csv", kInFile, kSpaced},
    Setting{K::DatedCsvFile, "logging", "dateFile", T::Text, D::Literal, "", kNotInFile, kPlain},

    Setting{K::WaveFile, "sound", "wavefile", T::Path, D::ProgramFolderFile, "STEAMBLO.WAV", kInFile, kPlain},
    Setting{K::RepeatSound, "sound", "RepeatSound", T::Flag, D::Literal, "0", kNotInFile, kPlain},

    Setting{K::RunExeFile, "run", "exefile", T::Path, D::Literal, "", kInFile, kPlain},
    Setting{K::RunComment, "run", "comment", T::Text, D::Literal, "", kNotInFile, kPlain},

    Setting{K::DiaryDataPath, "diary", "dataPath", T::Path, D::DataFolder, "", kInFile, kPlain},
    Setting{K::CategoryList, "diary", "categoryList", T::Path, D::DataFolderFile, "cat.txt", kInFile, kPlain},
    Setting{K::LogDiary, "diary", "LogDiary", T::Flag, D::Literal, "1", kInFile, kPlain},
    Setting{K::DiaryFavoriteFile, "diary", "FavoriteFile", T::Path, D::DataFolderFile, "favorite.txt",
            kNotInFile, kPlain},

    Setting{K::MainWindowHeight, "frmMain", "Height", T::Number, D::Literal, "5355", kInFile, kPlain},
    Setting{K::MainWindowWidth, "frmMain", "Width", T::Number, D::Literal, "4200", kInFile, kPlain},

    Setting{K::StopwatchForeColour, "colour", "stopwatch_ForeColor", T::Colour, D::DesignedColour, "",
            kInFile, kSpaced},
    Setting{K::StopwatchBackColour, "colour", "stopwatch_BackColor", T::Colour, D::DesignedColour, "",
            kInFile, kSpaced},
    Setting{K::CounterForeColour, "colour", "counter_ForeColor", T::Colour, D::DesignedColour, "", kInFile,
            kSpaced},
    Setting{K::CounterBackColour, "colour", "counter_BackColor", T::Colour, D::DesignedColour, "", kInFile,
            kSpaced},
    Setting{K::AlarmForeColour, "colour", "alarm_ForeColor", T::Colour, D::DesignedColour, "", kInFile,
            kSpaced},
    Setting{K::AlarmBackColour, "colour", "alarm_BackColor", T::Colour, D::DesignedColour, "", kInFile,
            kSpaced},

    // The timer file the next timer started from the panel launches when it finishes.
    Setting{K::NextTimerFile, "PRO", "glbRunTMR", T::Path, D::Literal, "", kNotInFile, kPlain},
};

// Checks that the six rows starting at StopwatchForeColour all take the designed colour. Together
// with rowsInKeyOrder fixing each row's position, this lets defaultValue treat offset/2 as the
// kind and the offset's parity as fore or back.
constexpr bool colourRowsInKindOrder() {
    for (int kind = 0; kind < 3; ++kind)
        if (kTable[std::size_t(SettingKey::StopwatchForeColour) + 2 * kind].from !=
                SettingDefault::DesignedColour ||
            kTable[std::size_t(SettingKey::StopwatchForeColour) + 2 * kind + 1].from !=
                SettingDefault::DesignedColour)
            return false;
    return true;
}
static_assert(colourRowsInKindOrder(), "fore and back colour of stopwatch, counter and alarm, in that order");

// Row i must carry SettingKey(i) so of() can index by the key. The last row must be NextTimerFile,
// the enum's last key, so the table cannot stop short of it.
constexpr bool rowsInKeyOrder() {
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (kTable[i].id != SettingKey(i))
            return false;
    return kTable.back().id == SettingKey::NextTimerFile;
}
static_assert(rowsInKeyOrder(), "one row per SettingKey, in its order");

// Reads from SettingsFile() and trims once more; readText, readBool, readInt and readUInt all go
// through it.
QString trimmedSetting(SettingKey key) {
    return Settings::read(key).trimmed();
}

} // namespace

namespace Settings {

// The span views the static array, so it stays valid for the life of the program.
std::span<const Setting> table() {
    return kTable;
}

// Indexes by the key's enum value, which rowsInKeyOrder guarantees is that key's row.
const Setting &of(SettingKey key) {
    return kTable[std::size_t(key)];
}

// The table holds Latin-1 text; each call builds a new QString from it.
QString section(SettingKey key) {
    return QString::fromLatin1(of(key).section);
}

QString name(SettingKey key) {
    return QString::fromLatin1(of(key).key);
}

QString defaultValue(SettingKey key) {
    const Setting &s = of(key);
    // For file defaults this is the file name that gets joined to a folder; for literals it is the
    // default itself.
    const QString value = QString::fromLatin1(s.value);
    switch (s.from) {
    case SettingDefault::Literal:
        break;
    case SettingDefault::DataFolderFile:
        return AppInfo::inDataFolder(value);
    case SettingDefault::DataFolder:
        return AppInfo::inDataFolder(QString());
    case SettingDefault::DesignedColour: {
        // Offset from the first colour row: even offsets are fore colours, odd ones back colours,
        // and offset/2 is the kind. Example: CounterBackColour is offset 3, so kind 1 (counter)
        // and its back colour, returned as decimal text.
        const int index = int(key) - int(SettingKey::StopwatchForeColour);
        const DesignedColourPair &pair = DesignedColours::kByKind[index / 2];
        return QString::number(index % 2 == 0 ? pair.fore : pair.back);
    }
    case SettingDefault::ProgramFolderFile: {
        // Empty unless a regular file exists there. An empty value leaves the row out of a new
        // settings file in defaultini.cpp.
        const QString path = AppInfo::inProgramFolder(value);
        return QFileInfo(path).isFile() ? path : QString();
    }
    }
    // Only Literal defaults reach this return; they come back unchanged.
    return value;
}

SettingKey colourKey(int kind, bool fore) {
    const int first = int(SettingKey::StopwatchForeColour);
    // The kind is clamped to 0..2, so an out-of-range kind gets the stopwatch or alarm keys, never
    // a row outside the colour block. Example: kind 2 with fore false gives offset 2*2+1 = 5,
    // AlarmBackColour.
    return SettingKey(first + qBound(0, kind, 2) * 2 + (fore ? 0 : 1));
}

// Uses SettingsFile() as it stands at the call, so a later SetSettingsFile changes where this
// reads.
QString read(SettingKey key) {
    return read(key, SettingsFile());
}

// Section and name come from the key's row, so keys that share a name, such as FavoriteFile and
// SoundAlarm, are each read from their own section.
QString read(SettingKey key, const QString &file) {
    return ReadINI(file, section(key), name(key));
}

QString readText(SettingKey key) {
    return trimmedSetting(key);
}

bool readBool(SettingKey key) {
    return trimmedSetting(key) == QLatin1String("1");
}

// `ok` may be null; toInt then reports nothing, and the result is 0 for text that is not a number.
int readInt(SettingKey key, bool *ok) {
    return trimmedSetting(key).toInt(ok);
}

unsigned readUInt(SettingKey key, bool *ok) {
    return trimmedSetting(key).toUInt(ok);
}

// Flags are written only as "1" or "0"; readBool gives these back as on and off.
QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool write(SettingKey key, const QString &value) {
    // Always writes to SettingsFile(); unlike reading, writing has no overload that takes a file.
    return WriteINI(section(key), name(key), value, SettingsFile());
}

bool writeBool(SettingKey key, bool on) {
    return write(key, flagText(on));
}

// Sections are collected in the order they first appear. Each section's keys are then written in
// one WriteINIKeys call, in their given order. Example: CountDown, CsvFile, PopupWindow gives two
// writes: [general] with countDown and PopupWindow, then [logging] with csvfile.
bool write(const QList<QPair<SettingKey, QString>> &values) {
    QStringList sections;
    for (const auto &v : values)
        if (!sections.contains(section(v.first)))
            sections.append(section(v.first));
    bool written = true;
    for (const QString &s : sections) {
        QList<QPair<QString, QString>> keys;
        for (const auto &v : values)
            if (section(v.first) == s)
                keys.append({name(v.first), v.second});
        // WriteINIKeys is called before `&& written` is checked, so a failed section does not stop
        // later sections from being written. The result is false if any section failed.
        written = WriteINIKeys(SettingsFile(), s, keys) && written;
    }
    return written;
}

} // namespace Settings
