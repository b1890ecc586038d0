#pragma once

#include "norvane/info/fileinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The configuration report: one HTML page built in memory and written whole, so a new report
// always replaces the old one and a failed write leaves the old one alone.

inline constexpr char kReportFileName[] = "vozidovirezizor_norvane.htm";
inline constexpr char kAppsScratchName[] = "_tmpApps.txt";
inline constexpr char kFilesScratchName[] = "_tmpFiles.txt";
inline constexpr char kStyleFileName[] = "style.css";
inline constexpr char kSupportMailAddress[] = "support@kestrix.com";

// One entry of the folder list as the report sees it.
struct ReportFolder {
    QString path;
    bool ticked = true;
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
    int lineLimit = 500; // for the log and data files
    // Called before each ticked folder is examined: its place among the ticked ones (from 1), their
    // number, and its path.
    std::function<void(int index, int count, const QString &folder)> progress;
};

QString ReportPath(const QString &outputFolder);

// The mail link to support naming the report at `reportPath`.
QString BuildMailLink(const QString &reportPath);

// The style block: the text of style.css in `outputFolder`, or the default one, which is then
// saved there (a failure shows "Cant Save the file " + path, and the default is used anyway).
QString GetStyleBlock(const QString &outputFolder);

// The file table of one folder's files (every row, then the closing tag), CR LF line ends. Also
// saved to `scratchPath` when that is not empty, for support's sake; it is never read back.
QByteArray WriteFileTable(const QList<FileEntry> &files, const QString &scratchPath);

// The whole page. `lastFiles` (may be null) gets the full paths of the last folder examined.
QByteArray BuildReport(const ReportJob &job, QStringList *lastFiles = nullptr);

// Builds the page and replaces the report file with it. False (with the reason in `error`) when
// it could not be written.
bool WriteReport(const ReportJob &job, QStringList *lastFiles = nullptr, QString *error = nullptr);
