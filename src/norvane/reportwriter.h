#pragma once

#include "norvane/info/fileinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// The configuration report: one HTML page built in memory and written whole, so a new report
// always replaces the old one and a failed write leaves the old one alone.

inline constexpr char kReportFileName[] = "vozidovirezizor_norvane.htm";
inline constexpr char kAppsScratchName[] = "_tmpApps.txt";
inline constexpr char kFilesScratchName[] = "_tmpFiles.txt";
inline constexpr char kStyleFileName[] = "style.css";
inline constexpr char kSupportMailAddress[] = "support@kestrix.com";

// One entry of the folder list as the report sees it.
struct ReportFolder {
    ReportFolder(QString path = {}, bool ticked = true, QString linkTarget = {})
        : path(std::move(path)), ticked(ticked), linkTarget(std::move(linkTarget)) {}
    QString path;
    bool ticked = true;
    // Set for a linked folder that leads out of the tree it was found in: its section names the
    // link and its target, and nothing in it is listed or read.
    QString linkTarget;
};

// The facts about the machine that the report shows.
struct MachineFacts {
    QString userName;
    QString computerName;
    QString windowsFolder;
    int platformFamily = 0;
    QString ramBlock; // the memory block with "<BR>" as separator
    QStringList processes;
    struct Drive {
        QString mountPoint;
        qint64 freeMB = 0;
    };
    QList<Drive> drives;
};

// This machine's facts (names, memory, the running processes and the local disks).
MachineFacts GatherMachineFacts();

struct ReportJob {
    QString programFolder; // named in the title
    QString dataFolder;    // where the programs write, named when it is not the program folder
    QString outputFolder;  // where the report, the scratch files and style.css are
    QList<ReportFolder> folders;
    MachineFacts machine;
    QDateTime now;
    int lineLimit = 500; // for the data files and the newest lines of the logs
    // Called before each ticked folder is examined: its place among the ticked ones (from 1), their
    // number, and its path.
    std::function<void(int index, int count, const QString &folder)> progress;
};

QString ReportPath(const QString &outputFolder);

// The mail link to support naming the report at `reportPath`.
QString BuildMailLink(const QString &reportPath);

// The style block: the text of style.css in `outputFolder` (through a link only to a sheet in that
// folder), or the default one, which is then saved there in place of what has the name (a failure
// shows "Cant Save the file " + path, and the default is used anyway).
QString GetStyleBlock(const QString &outputFolder);

// The file table of one folder's entries (a header row, every entry's row, then the closing tag), CR LF
// line ends. A row's
// last cell names what is no regular file ("FIFO", "link -> target"). `contentPaths` (by index, when
// given) are where the entries may be read, as ContentPath gives them: an executable's version is
// read there. Also saved to `scratchPath` when that is not empty, for support's sake, replacing
// whatever has that name; it is never read back.
QByteArray WriteFileTable(const QList<FileEntry> &files, const QString &scratchPath,
                          const QStringList &contentPaths = {});

// The whole page. `lastFiles` (may be null) gets the full paths of the last folder examined.
QByteArray BuildReport(const ReportJob &job, QStringList *lastFiles = nullptr);

// Builds the page and replaces the report file with it (a link in its place is replaced, not
// followed). False (with the reason in `error`) when it could not be written.
bool WriteReport(const ReportJob &job, QStringList *lastFiles = nullptr, QString *error = nullptr);
