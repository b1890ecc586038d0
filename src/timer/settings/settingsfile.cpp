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
    const unsigned c = ok ? value : fallback;
    return StoredColour{int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}
