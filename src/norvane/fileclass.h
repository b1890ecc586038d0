#pragma once

#include <QDateTime>
#include <QString>

// Which content sections of the report show a file, decided once per file from its full path,
// its name and its modification time.
struct FileSections {
    bool config = false; // settings and lists ("TXT", "INI", ... or a name ending in "STARTUP")
    bool log = false;    // a path ending in "LOG"
    bool data = false;   // a diary data file of this year
};

// `presentYear` is the year of the report's date; a modification time that cannot be read counts
// as 30 December 1899.
FileSections ClassifyFile(const QString &fullPath, const QString &name, const QDateTime &modified,
                          int presentYear);
