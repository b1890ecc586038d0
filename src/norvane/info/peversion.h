#pragma once

#include <QString>

// The version resource of a PE (.exe, .dll) file; other files have none.
struct VersionStrings {
    QString translation; // "040904E4": language and code page, upper-case hex
    QString fileVersion;
    QString productVersion;
};

// Reads the file's version resource with seeks, every offset checked against the file's size.
// True when ProductVersion, trimmed, is not empty; `out` holds what was found.
bool ReadVersionResource(const QString &path, VersionStrings *out);

// FileVersion when ReadVersionResource holds, otherwise empty.
QString GetExeVersion(const QString &path);
