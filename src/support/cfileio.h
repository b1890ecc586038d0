#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class clsArray;

// One line-oriented text file: the programs read timer files, lists and logs through it and write
// them line by line. It turns read and write errors into message boxes or log lines. An object owns
// at most one open file, closes it before opening again and when it is destroyed.
//
// The read loop: init(); openFile("INPUT"); while (moreData()) getLine(); closeFile(). getLine only
// notices the end of the file when called there, so the loop's last line is always empty.
class cFileIO {
public:
    cFileIO();
    ~cFileIO();
    cFileIO(const cFileIO &) = delete;
    cFileIO &operator=(const cFileIO &) = delete;

    bool Exists() const;
    void init(const QString &fileName);

    // `mode` is "INPUT", "OUTPUT" or "APPEND", in any letter case. Returns whether a file is open.
    bool openFile(const QString &mode, bool ignoreError = false);

    // Writes one line to the open file. Returns false when it could not.
    bool printLine(const QString &txt, bool silent = false);

    // Writes one line at the end of the file: into the open file, or by opening for appending and
    // closing again. Returns false when the line was not written.
    bool appendLine(const QString &txt, bool silent = false);

    // Writes every element that is not blank after trimming, each after `prePendLine`.
    bool dumpArray(const QStringList &arr, bool silent = false, const QString &prePendLine = QString());
    bool dumpArray(const clsArray &arr, bool silent = false, const QString &prePendLine = QString());

    // A read error ends the read at once: getLine gives the empty text, moreData() turns false and
    // readFailed() true. The question Abort, Retry or Ignore is queued, so no box opens inside the
    // caller (which may be a tick) and every timer goes on while it waits: Abort saves what a
    // session end saves and ends the program, Retry and Ignore run the actions set below.
    QString getLine();
    bool readFailed() const { return m_readFailed; }
    // What Retry and Ignore do once answered; the caller's read is over by then, so each action
    // stands alone (reads the file again, or goes on with the lines read before the error).
    void onReadError(std::function<void()> retry, std::function<void()> ignore);
    void closeFile();

    // Deletes the file; a failure (no such file included) is ignored.
    void Clear();

    QString fname() const { return m_fname; }
    void setFname(const QString &fileName) { m_fname = fileName; }
    bool moreData() const { return m_moreData; }
    bool isOpen() const { return m_open; }

    // The whole file, each line followed by `linefeedChar` (one more than the file has lines).
    // Leaves the file open until the next open, close or the object's end.
    QString LoadFileToString(const QString &linefeedChar);

private:
    enum class Mode { None, Input, Output, Append };

    // Shows a box with an OK button from the event loop (never inside the code that failed).
    static void report(const QString &text);
    bool writeLine(const QString &txt);
    QString describeWriteError() const;

    QString m_fname;
    QString m_openError; // why the last open failed
    std::unique_ptr<QFile> m_file;
    Mode m_mode = Mode::None;
    bool m_open = false;
    bool m_moreData = false;
    bool m_readFailed = false;
    std::function<void()> m_retry;
    std::function<void()> m_ignore;
};

// The lines of a text file read through cFileIO, without the read loop's closing empty line.
struct FileLines {
    QStringList lines;
    bool opened = false; // false: the file could not be opened (logged by cFileIO), no lines
    bool more = false;   // lines followed the first `maxLines`, which were all that was read
};
using FileLinesUser = std::function<void(const FileLines &)>;

// Reads the file at `path`, at most `maxLines` lines (-1: all). Returns them when the read went
// through. When a read fails, its question is queued and nullopt returned: the answer then hands
// `later` the lines of a new read (Retry, which may ask again) or those read before the error
// (Ignore); Abort ends the program.
std::optional<FileLines> ReadFileLines(const QString &path, qsizetype maxLines, const FileLinesUser &later);
