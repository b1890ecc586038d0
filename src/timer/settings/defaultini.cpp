#include "timer/settings/defaultini.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/textlines.h"

#include <QFileInfo>

namespace {

// The defaults name the files the programs write, so they point into the data folder; the only
// shipped file they name is the first sound.
QString folder() {
    return AppInfo::dataFolder();
}
QString inFolder(const QString &name) {
    return folder() + QLatin1Char('/') + name;
}

QString steamBlow() {
    return AppInfo::inProgramFolder(QStringLiteral("STEAMBLO.WAV"));
}

bool steamBlowExists() {
    return QFileInfo(steamBlow()).isFile();
}

bool writeLines(const QString &path, const QStringList &lines) {
    return TextLines::replaceFile(path, TextLines::encodeLines(lines));
}

void createListsWhenMissing() {
    const QString categories = inFolder(QStringLiteral("cat.txt"));
    const QString favourites = inFolder(QStringLiteral("favorite.txt"));
    if (!QFileInfo::exists(categories))
        writeLines(categories, {QStringLiteral("admin"), QStringLiteral("sales"), QStringLiteral("general"),
                                QStringLiteral("phone"), QStringLiteral("email"), QStringLiteral("meeting"),
                                QStringLiteral("work"), QStringLiteral("personal")});
    if (!QFileInfo::exists(favourites))
        writeLines(favourites,
                   {QStringLiteral("Coffee Break (personal) A"), QStringLiteral("General Work (work) A"),
                    QStringLiteral("Meeting (work) A"), QStringLiteral("Phone Call (work) A"),
                    QStringLiteral("Internet Connection (work) M")});
}

} // namespace

QList<DefaultIniKey> DefaultIniKeys() {
    QList<DefaultIniKey> keys = {
        {"general", "FavoriteFile", inFolder(QStringLiteral("favorite.txt"))},
        {"general", "countDown", "0"},
        {"general", "startMinimized", "0"},
        {"general", "CloseFinishedTimers", "0"},
        {"general", "HideNotClosed", "0"},
        {"general", "PopupWindow", "1"},
        {"general", "SoundAlarm", "1"},
        {"general", "FlashTimers", "1"},
        {"general", "LaunchMinimized", "0"},
        {"general", "ClearRunFileOnStart", "0"},
        {"alarms", "LoadAtStartup", "0"},
        {"alarms", "WarnIfTimePassed", "1"},
        {"alarms", "LoadAlarmsHidden", "0"},
        {"alarms", "LogAlarmsToDiary", "1"},
        {"alarms", "TimeAlarmsReloaded", "00:00:00"},
        {"alarms", "playSound", "1"},
        {"alarms", "popupWindow", "1"},
        {"logging", "csvfile", inFolder(QStringLiteral("timerlog.csv"))},
    };
    if (steamBlowExists())
        keys.append({"sound", "wavefile", steamBlow()});
    keys.append({
        {"run", "exefile", ""},
        {"diary", "dataPath", folder() + QLatin1Char('/')},
        {"diary", "categoryList", inFolder(QStringLiteral("cat.txt"))},
        {"diary", "LogDiary", "1"},
        {"frmMain", "Height", "5355"},
        {"frmMain", "Width", "4200"},
        {"colour", "stopwatch_ForeColor", "8454016"},
        {"colour", "stopwatch_BackColor", "32768"},
        {"colour", "counter_ForeColor", "16776960"},
        {"colour", "counter_BackColor", "8421376"},
        {"colour", "alarm_ForeColor", "16761024"},
        {"colour", "alarm_BackColor", "16744576"},
    });
    return keys;
}

QByteArray DefaultIniText() {
    QStringList lines = {
        QStringLiteral(";    ") + AppInfo::programName() +
            QStringLiteral(".ini   - initialisation file for ") + AppInfo::title(),
        QStringLiteral(";"),
        QString(),
        QStringLiteral("[general]"),
        QStringLiteral("FavoriteFile = ") + inFolder(QStringLiteral("favorite.txt")),
        QStringLiteral("countDown=0"),
        QStringLiteral("startMinimized=0"),
        QStringLiteral("CloseFinishedTimers=0"),
        QStringLiteral("HideNotClosed=0"),
        QStringLiteral("PopupWindow=1"),
        QStringLiteral("SoundAlarm=1"),
        QStringLiteral("FlashTimers=1"),
        QStringLiteral("LaunchMinimized=0"),
        QStringLiteral("ClearRunFileOnStart=0"),
        QString(),
        QStringLiteral("[alarms]"),
        QStringLiteral("LoadAtStartup=0"),
        QStringLiteral("WarnIfTimePassed=1"),
        QStringLiteral("LoadAlarmsHidden=0"),
        QStringLiteral("LogAlarmsToDiary=1"),
        QStringLiteral("TimeAlarmsReloaded=00:00:00"),
        QStringLiteral("playSound=1"),
        QStringLiteral("popupWindow=1"),
        QString(),
        QStringLiteral("[logging]"),
        QStringLiteral("csvfile = ") + inFolder(QStringLiteral("timerlog.csv")),
        QString(),
    };
    if (steamBlowExists())
        lines << QStringLiteral("[sound]") << QStringLiteral("wavefile=") + steamBlow() << QString();
    lines << QStringLiteral("[run]") << QStringLiteral("exefile=") << QStringLiteral("[diary]")
          << QStringLiteral("dataPath=") + folder() + QLatin1Char('/')
          << QStringLiteral("categoryList=") + inFolder(QStringLiteral("cat.txt"))
          << QStringLiteral("LogDiary=1") << QString() << QStringLiteral("[frmMain]")
          << QStringLiteral("Height=5355") << QStringLiteral("Width=4200") << QString()
          << QStringLiteral("[colour]") << QStringLiteral("stopwatch_ForeColor = 8454016")
          << QStringLiteral("stopwatch_BackColor = 32768") << QStringLiteral("counter_ForeColor = 16776960")
          << QStringLiteral("counter_BackColor = 8421376") << QStringLiteral("alarm_ForeColor = 16761024")
          << QStringLiteral("alarm_BackColor = 16744576") << QString();
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

void CreateDefaultIniFile(const QString &path) {
    TextLines::replaceFile(path, DefaultIniText());
    createListsWhenMissing();
}

void AddMissingDefaultKeys(const QString &path) {
    for (const DefaultIniKey &k : DefaultIniKeys())
        if (!INIKeyExists(path, k.section, k.key))
            WriteINI(k.section, k.key, k.value, path);
    createListsWhenMissing();
}

void EnsureSettingsFile(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        CreateDefaultIniFile(path);
    } else if (info.isFile() && !INISectionExists(path, QStringLiteral("general"))) {
        WriteLog(QStringLiteral("Settings file has no [general] section, adding the default keys it lacks"),
                 1);
        AddMissingDefaultKeys(path);
    }
}
