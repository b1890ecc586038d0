#pragma once

#include <QString>

// A text file for showing. Without `lineMode` the whole file as it is. With it, line by line, each
// followed by "<BR>" when `htmlBreaks` is on and by CR LF; once more than `maxLines` lines (0 counts
// as 500; 1 means no limit) have been added, a warning ends the text. A file that cannot be read
// gives the empty text and a log line.
QString LoadTextFile(const QString &path, bool lineMode = false, bool htmlBreaks = false, int maxLines = 0);
