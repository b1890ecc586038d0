#pragma once

#include <QList>
#include <QString>

// The settings file of a new installation.

struct DefaultIniKey {
    QString section;
    QString key;
    QString value;
};

// The default keys in the order the default file holds them ("[sound]" only when the program
// folder has STEAMBLO.WAV). The data folder is written without a trailing separator.
QList<DefaultIniKey> DefaultIniKeys();

// The whole default file, CR LF line ends.
QByteArray DefaultIniText();

// Writes the default settings file to `path`, replacing any file there, then the category list
// (cat.txt) and favourites list (favorite.txt) in the data folder when they are missing.
// Failures are not reported: the program then runs on empty values.
void CreateDefaultIniFile(const QString &path);

// Gives a settings file without a [general] section (another program wrote a slot before timer
// ever ran) every default key it lacks, one by one in the default order. Keys it has keep their
// values.
void AddMissingDefaultKeys(const QString &path);

// Start-up: creates the settings file when there is none, completes one without [general].
void EnsureSettingsFile(const QString &path);
