#pragma once

#include <QString>
#include <QStringList>

#include <memory>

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

    // Tries to open the file for reading until it succeeds or `maxSecs` seconds have passed,
    // letting the program's events run in between.
    bool waitUntilFileCanBeOpened(int maxSecs);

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

    // A read error asks Abort, Retry or Ignore: Retry reads again, Ignore gives up the rest of the
    // file (the empty text), Abort saves what a session end saves and ends the program.
    QString getLine();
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
};
