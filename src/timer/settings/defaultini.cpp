/*
 * Builds the settings file a new installation gets, and completes one that lacks its [general]
 * section. Rows come from the settings table, filtered to those marked for the default file.
 * DefaultIniKeys and DefaultIniText both walk that same filtered list, so the key list and the
 * file text keep one order. EnsureSettingsFile is the start-up entry point: it creates the whole
 * file when none exists, or adds missing keys one by one to a file without [general]. Both paths
 * then write the category and favourites lists, but only when those files are absent.
 */
#include "timer/settings/defaultini.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/textlines.h"
#include "timer/settings/settings.h"

#include <QFileInfo>

namespace {

// The default file's only section not followed by a blank line.
constexpr char kSectionWithoutBlankLine[] = "run";

// A table row with its default already resolved against the program's folders. The pointer refers
// into the static settings table, so it stays valid after defaultRows returns.
struct DefaultRow {
    const Setting *setting;
    QString value;
};

// The rows of the table a new file holds, with their values. A shipped file that is missing is left
// out rather than named.
QList<DefaultRow> defaultRows() {
    QList<DefaultRow> rows;
    for (const Setting &s : Settings::table()) {
        if (!s.inDefaultFile)
            continue;
        const QString value = Settings::defaultValue(s.id);
        // A ProgramFolderFile default is empty when its file is absent, so the row is dropped.
        // With the shipped table this removes the whole [sound] section, since wavefile is its
        // only row marked for the default file.
        if (s.from == SettingDefault::ProgramFolderFile && value.isEmpty())
            continue;
        rows.append({&s, value});
    }
    return rows;
}

bool writeLines(const QString &path, const QStringList &lines) {
    return TextLines::replaceFile(path, TextLines::encodeLines(lines));
}

// Each list is written only when its file is missing, so existing user lists are never
// overwritten. The paths are the current defaults from the table, not whatever the settings file
// names.
void createListsWhenMissing() {
    const QString categories = Settings::defaultValue(SettingKey::CategoryList);
    const QString favourites = Settings::defaultValue(SettingKey::FavoriteFile);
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
    QList<DefaultIniKey> keys;
    for (const DefaultRow &row : defaultRows())
        keys.append(
            {QString::fromLatin1(row.setting->section), QString::fromLatin1(row.setting->key), row.value});
    return keys;
}

QByteArray DefaultIniText() {
    QStringList lines = {
        QStringLiteral(";    ") + AppInfo::programName() +
            QStringLiteral(".ini   - initialisation file for ") + AppInfo::title(),
        QStringLiteral(";"),
        QString(),
    };
    const QList<DefaultRow> rows = defaultRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Setting &s = *rows[i].setting;
        // A section header is opened whenever the section differs from the previous row's. Rows of
        // one section must therefore be adjacent in the table, or the section would be written
        // twice.
        if (i == 0 || qstrcmp(rows[i - 1].setting->section, s.section) != 0)
            lines << QLatin1Char('[') + QString::fromLatin1(s.section) + QLatin1Char(']');
        // Example: FavoriteFile is spaced and gives "FavoriteFile = <path>", while countDown is
        // plain and gives "countDown=0".
        lines << QString::fromLatin1(s.key) + (s.spaced ? QStringLiteral(" = ") : QStringLiteral("=")) +
                     rows[i].value;
        // A blank line closes every section except [run]. With the shipped table, [run] is
        // followed directly by the [diary] header.
        const bool lastOfSection =
            i + 1 == rows.size() || qstrcmp(rows[i + 1].setting->section, s.section) != 0;
        if (lastOfSection && qstrcmp(s.section, kSectionWithoutBlankLine) != 0)
            lines << QString();
    }
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

void CreateDefaultIniFile(const QString &path) {
    // Replaces any file at the path as a whole; only afterwards are the two lists created when
    // missing.
    TextLines::replaceFile(path, DefaultIniText());
    createListsWhenMissing();
}

void AddMissingDefaultKeys(const QString &path) {
    // Each key is checked and written on its own, so a key already present keeps its value and
    // only absent keys receive their default.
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
