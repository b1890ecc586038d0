#pragma once

#include <QByteArray>
#include <QString>

// A text file copied into the report line by line, as the text viewer loads it: each line
// followed by "<BR>" (with `htmlBreaks`) and CR LF; once more than `maxLines` lines have been copied
// (0 counts as 500, 1 means no limit) a warning line without a line end closes the text. The file is
// read in blocks, never whole: a single line keeps at most kMaxLineBytes bytes and one file adds at
// most kMaxFileBytes to the report, so a huge log or a file without line ends cannot swamp it.
struct ContentLimits {
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    static constexpr qsizetype kMaxFileBytes = 2 * 1024 * 1024;
};

// Appends the lines of `path` to `out`, escaped for the page when `escape` is set. Only a regular
// file is opened (a FIFO or device is never waited on). Returns false, appending nothing and
// logging "Cant load the file " + path, when it cannot be read.
bool AppendFileLines(QByteArray &out, const QString &path, bool htmlBreaks, int maxLines, bool escape);
