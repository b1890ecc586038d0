/*
 * Keeps the settings file path, which is the data folder's timer.ini until SetSettingsFile gives
 * another, and turns stored colour text into a StoredColour.
 */
#include "timer/settings/settingsfile.h"

#include "support/appinfo.h"

namespace {
QString &settingsPath() {
    static QString path;
    return path;
}
} // namespace

QString SettingsFile() {
    if (settingsPath().isEmpty())
        return AppInfo::inDataFolder(QStringLiteral("timer.ini"));
    return settingsPath();
}

void SetSettingsFile(const QString &path) {
    settingsPath() = path;
}

StoredColour ColourFromSetting(const QString &text, unsigned fallback) {
    bool ok = false;
    const unsigned value = text.trimmed().toUInt(&ok);
    return ColourFromBgr(ok ? value : fallback);
}
