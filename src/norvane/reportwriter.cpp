/*
 * Builds the HTML configuration report as one Latin-1 QByteArray and writes it in a single
 * replace. BuildReport emits the header with GetStyleBlock's sheet, the mail link, the folder
 * list, the pre-gathered job.machine facts and the process list, then calls folderSection for each
 * ticked folder. folderSection lists the folder's entries through WriteFileTable, sorts each
 * readable entry once into config, log and data lists, and emits a content block per entry. Text
 * goes through EscapeHtml before ascii, and every item ends with CR LF. WriteReport is the only
 * step that writes the report file.
 */
#include "norvane/reportwriter.h"

#include "norvane/fileclass.h"
#include "norvane/filecontent.h"
#include "norvane/htmltext.h"
#include "norvane/info/peversion.h"
#include "norvane/info/savefiles.h"
#include "norvane/info/sysinfo.h"
#include "support/appinfo.h"
#include "support/modlog.h"
#include "support/pathtext.h"
#include "support/regularfile.h"
#include "support/sysnames.h"
#include "support/textlines.h"

#include <QDir>
#include <QLocale>

namespace {
QByteArray ascii(const QString &text) {
    // Characters outside Latin-1 come out as '?', so the page bytes stay single-byte.
    return text.toLatin1();
}

// One appended item: the text and the line end after it.
void item(QByteArray &out, const QByteArray &text) {
    out += text;
    out += "\r\n";
}

QString folderNumber(int n) {
    // 7 gives "007" and 12 gives "012", which become anchors such as "files007". rightJustified
    // does not truncate by default, so 1000 stays "1000".
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

// What the file table's last cell says of an entry that is no regular file.
QString kindText(const FileEntry &f) {
    // A regular file gets an empty cell, a link shows its target, and any other kind shows its
    // kind name.
    if (f.kind == QLatin1String("file"))
        return QString();
    if (f.kind == QLatin1String("link"))
        return QStringLiteral("link -> ") + f.linkTarget;
    return f.kind;
}

// How much of a file its block shows: from its start, or its newest lines (a log).
enum class Part { Head, Tail };

void contentBlock(QByteArray &out, const QString &heading, const QString &path, const char *cellStart,
                  int maxLines, Part part = Part::Head) {
    item(out, "<H3>" + ascii(EscapeHtml(heading)) + "</H3>");
    // cellStart opens the table and its cell. The closing row below is written even when nothing
    // was read, so the table always closes.
    item(out, cellStart);
    QByteArray text;
    QString note;
    // Logs show their newest lines and the other sections show the file from its start. maxLines
    // comes from the caller: 0 for config files, job.lineLimit for logs and data.
    if (part == Part::Tail)
        AppendFileTail(text, path, true, maxLines, true, &note);
    else
        AppendFileLines(text, path, true, maxLines, true, &note);
    // A cell that shows less than the file (or nothing) says why first.
    if (!note.isEmpty())
        item(out, "<I>(" + ascii(EscapeHtml(note)) + ")</I><BR>");
    out += text;
    out += "\r\n";
    item(out, "</td></tr></TABLE>");
}

// One file of the content sections: the name it has in the folder, and where it is read.
struct Shown {
    QString path;
    QString contentPath;
};

void folderSection(QByteArray &out, const ReportJob &job, const ReportFolder &folder, int number,
                   QStringList *lastFiles) {
    // number is the folder's position among all folders, ticked or not (i + 1 in BuildReport), so
    // these anchors match the links in the folder list.
    const QByteArray x = "files" + ascii(folderNumber(number));
    item(out, "<HR>");
    item(out, "<a name=" + x + "><H1>" + ascii(EscapeHtml(folder.path)) + "</H1>");
    item(out, "<a href=#ini" + x + ">Contents of Config Files</a><BR>");
    item(out, "<a href=#log" + x + ">Contents of Log Files</a><BR>");
    item(out, "<a href=#dat" + x + ">Contents of Data Files</a><BR><BR>");

    // A linked folder that leads out of the tree it was found in is named, never looked into.
    QList<FileEntry> files;
    if (folder.linkTarget.isEmpty())
        files = ReadFolderEntries(folder.path);
    else
        item(out, ascii(EscapeHtml(QStringLiteral("link -> ") + folder.linkTarget +
                                   QStringLiteral(" (leads out of the folder it is in: not examined)"))) +
                      "<BR>");
    // Cleared for every folder, so after BuildReport it holds only the last ticked folder's paths,
    // and nothing when that folder was a link not examined.
    if (lastFiles) {
        lastFiles->clear();
        for (const FileEntry &f : files)
            lastFiles->append(f.path);
    }
    const QString canonical = CanonicalFolder(folder.path);
    // contentPaths lines up with files by index; an empty entry marks a file that cannot be read
    // and is skipped below.
    QStringList contentPaths;
    contentPaths.reserve(files.size());
    for (const FileEntry &f : files)
        contentPaths.append(ContentPath(canonical, f));
    // Each folder saves to the same scratch name in outputFolder, so that file ends up with the
    // last folder's table.
    out += WriteFileTable(files, QDir(job.outputFolder).filePath(QLatin1String(kFilesScratchName)),
                          contentPaths);
    out += "\r\n";
    item(out, "<BR>");

    // Each file is classified once; the three sections then keep the table's order. What cannot be
    // read (a FIFO, a link out of the folder) is in the table only.
    QList<Shown> config, logs, data;
    // The year comes from job.now, not the clock, so one job classifies the same way whenever it
    // is built.
    const int year = job.now.date().year();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileEntry &f = files.at(i);
        if (contentPaths.at(i).isEmpty())
            continue;
        const Shown shown{f.path, contentPaths.at(i)};
        // The three flags are independent, so one file can appear in more than one section.
        const FileSections s = ClassifyFile(f.path, f.name, f.modified, year);
        if (s.config)
            config.append(shown);
        if (s.log)
            logs.append(shown);
        if (s.data)
            data.append(shown);
    }

    item(out, "<a href=#top>back to Top</a><a name=ini" + x + ">");
    item(out, "<H2>Contents of Config Files</H2>");
    for (const Shown &f : config)
        contentBlock(out, f.path, f.contentPath,
                     "<TABLE width=100% border=2 valign=top align=center><tr><td bgcolor=#FFFFCC>", 0);
    item(out, "<a href=#top>back to Top</a>");
    item(out, "<BR>");
    item(out, "<a href=#top>back to Top</a><a name=log" + x + ">");
    item(out, "<H2>Contents of Log Files</H2>");
    for (const Shown &f : logs)
        contentBlock(out, f.path, f.contentPath,
                     "<TABLE width=100% border=2 valign=top align=center><tr><td bgcolor=#F4F4F4>",
                     job.lineLimit, Part::Tail);
    item(out, "<a href=#top>back to Top</a>");
    item(out, "<BR>");
    item(out, "<a href=#top>back to Top</a><a name=dat" + x + ">");
    item(out, "<H2>Contents of Data Files</H2>");
    for (const Shown &f : data)
        contentBlock(out, f.path, f.contentPath,
                     "<TABLE width=100% border=2 valign=top align=center><tr><td bgcolor=#E2E4E7>",
                     job.lineLimit);
}
} // namespace

MachineFacts GatherMachineFacts() {
    // Every figure is read at call time. BuildReport only formats job.machine, so a report shows
    // the facts of when this ran.
    MachineFacts m;
    m.userName = UserName();
    m.computerName = ComputerName();
    m.windowsFolder = WindowsFolder();
    m.platformFamily = PlatformFamily();
    m.ramBlock = RamReport(QStringLiteral("<BR>"));
    m.processes = RunningProcesses();
    for (const QString &drive : ListFixedDrives())
        m.drives.append({drive, GetDriveFreeMB(drive)});
    return m;
}

QString ReportPath(const QString &outputFolder) {
    return JoinPath(outputFolder, QLatin1String(kReportFileName));
}

QString BuildMailLink(const QString &reportPath) {
    // The report's path goes into the mail body so the reader knows which file to attach; the
    // subject is the program name and version joined by "_".
    const QString body = QStringLiteral("NOTE - please attach the report file ") + reportPath +
                         QStringLiteral(" to this email before sending");
    return QStringLiteral("mailto:") + QLatin1String(kSupportMailAddress) + QStringLiteral("?subject=") +
           EncodeLinkTarget(AppInfo::programName() + QLatin1Char('_') + VersionNumber()) +
           QStringLiteral("&body=") + EncodeForHtml(body);
}

QString GetStyleBlock(const QString &outputFolder) {
    const QString path = QDir(outputFolder).filePath(QLatin1String(kStyleFileName));
    const QString kind = RegularFile::kindAt(path);
    QByteArray text;
    // Only a regular file or a link is read. Any other kind, or nothing at all, falls through to
    // writing the default sheet.
    if (kind == QLatin1String("file") || kind == QLatin1String("link")) {
        // A link is read only when the sheet it leads to is in the same folder.
        FileEntry entry;
        entry.path = path;
        entry.kind = kind;
        const QString from = ContentPath(CanonicalFolder(outputFolder), entry);
        // A readable sheet returns its decoded text. One that fails to read returns the default
        // without writing, so the existing file stays. An empty path (a link leading out of the
        // folder) falls through and the default is saved over the name.
        if (!from.isEmpty() && AppendFileLines(text, from, false, 0, false))
            return TextLines::decode(text);
        if (!from.isEmpty())
            return DefaultStyleBlock();
    }
    // A link, pipe or device in its place is replaced; the name is this program's own.
    const QString block = DefaultStyleBlock();
    WriteLog(QStringLiteral("Creating deafult style.css file, because none existed. = ") + path, 0);
    // A failed save is not checked here; the default block is returned either way.
    SaveStringToFile(path, block);
    return block;
}

QByteArray WriteFileTable(const QList<FileEntry> &files, const QString &scratchPath,
                          const QStringList &contentPaths) {
    static const QString sep = QStringLiteral("</td><td>");
    FileInfoParts parts;
    parts.size = true;
    parts.time = true;
    QByteArray table;
    // A rough estimate of 64 bytes for the frame and 96 per row, to save regrowth.
    table.reserve(64 + files.size() * 96);
    item(table, "<TABLE border=2 valign=top align=center bgcolor=#CCFFFF>");
    item(table, "<TR><TH>Name</TH><TH>Size (bytes)</TH><TH>Modified</TH><TH>Kind or version</TH></TR>");
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileEntry &f = files.at(i);
        const QByteArray row = ascii(EscapeHtml(f.name) + sep + FileInfoRow(f, sep, parts));
        // When contentPaths is shorter than files, or not given, the entry's own path is used.
        const QString readAt = i < contentPaths.size() ? contentPaths.at(i) : f.path;
        if (f.kind != QLatin1String("file"))
            item(table, "<TR><TD>" + row + ascii(EscapeHtml(kindText(f))) + "</td></tr>");
        else if (f.path.right(3).toUpper() != QLatin1String("EXE") || readAt.isEmpty())
            item(table, "<TR><TD>" + row + "</td></tr>");
        else
            item(table, "<TR><TD><B> " + row + "  VERSION " + ascii(EscapeHtml(GetExeVersion(readAt))) +
                            " </td></tr>");
    }
    item(table, "</TABLE>");
    if (!scratchPath.isEmpty())
        ReplaceOwnFile(scratchPath, table, false);
    return table;
}

QByteArray BuildReport(const ReportJob &job, QStringList *lastFiles) {
    const QString r = ReportPath(job.outputFolder);
    QByteArray out;
    // 1 MiB is reserved up front, since the page holds whole files and grows in many small
    // appends.
    out.reserve(1 << 20);

    item(out, "<a name=top>");
    item(out,
         ascii(HtmlHeader(QStringLiteral("Report - ") + job.programFolder, GetStyleBlock(job.outputFolder))));
    item(out, "<BR>");
    item(out, "<table width=80% align=center bgcolor=lightsteelblue ><TR><TD><center>");
    item(out, "If you are having problems with your application, you can email this report <a href=" +
                  ascii(EncodeLinkTarget(r)) + ">" + ascii(EscapeHtml(r)) + "</a> ");
    item(out, " to <a href=" + ascii(BuildMailLink(r)) + "><B>" + kSupportMailAddress + "</B></a> ");
    item(out, "    (or to send via the browser - go to the File Menu - Send - Page by "
              "Email)<BR></TD></TR></table></center>");
    item(out, "<HR>");
    item(out, "<a href=#sysinfo>Basic System Info</a><BR>");
    item(out, "<a href=#proc>List of Running Processes</a><BR>");
    item(out, "<BR>");
    item(out, "<a href=#top>back to Top</a><a name=sysinfo>");
    item(out, "<H3>List of Folders to Examine</H3>");
    // Links use i + 1 over all folders, the same number folderSection gets. An unticked folder is
    // greyed and has no link.
    for (int i = 0; i < job.folders.size(); ++i) {
        const ReportFolder &f = job.folders.at(i);
        const QByteArray text = ascii(EscapeHtml(f.path));
        if (f.ticked)
            item(out, "<a href=#files" + ascii(folderNumber(i + 1)) + ">" + text + "</a><BR>");
        else
            item(out, "<font color=#C0C0C0>" + text + "</font><BR>");
    }

    const MachineFacts &m = job.machine;
    item(out, "<H1>Basic System Info</H1>");
    // Formatted in the system locale, so day and month names and AM/PM follow the machine's
    // language.
    const QString when = QLocale::system().toString(job.now, QStringLiteral("ddd, dd-MMM-yyyy hh:mm:ss AP"));
    item(out, " Report created on " + ascii(EscapeHtml(when)) + "<BR>");
    item(out, "userName = " + ascii(EscapeHtml(m.userName)) + "<BR>");
    QString windows = m.windowsFolder;
    // A trailing slash is added when missing, so "/" stays "/" and an empty folder prints "/".
    if (!windows.endsWith(QLatin1Char('/')))
        windows += QLatin1Char('/');
    item(out, "Windows Directory = " + ascii(EscapeHtml(windows)) + "<BR>");
    item(out, "GetWinComputerName = " + ascii(EscapeHtml(m.computerName)) + "<BR>");
    // No <BR> here: the next item opens with its own <BR> or a heading.
    item(out, "version = " + QByteArray::number(m.platformFamily) + " (1=95/98, 2=NT based)");
    // An installed program reads its shipped files from one folder and writes in another.
    if (!job.dataFolder.isEmpty() && QDir::cleanPath(job.dataFolder) != QDir::cleanPath(job.programFolder)) {
        item(out, "<BR>Program Folder (shipped files) = " + ascii(EscapeHtml(job.programFolder)));
        item(out, "<BR>Data Folder (settings, logs, timers, records) = " + ascii(EscapeHtml(job.dataFolder)));
    }
    item(out, "<H3>RAM Report</H3>");
    // The block's own separators stay tags; the figures between them are text.
    QStringList ram = m.ramBlock.split(QStringLiteral("<BR>"));
    for (QString &piece : ram)
        piece = EscapeHtml(piece);
    item(out, ascii(ram.join(QStringLiteral("<BR>"))));
    item(out, "<H2>List of Free Space on Hard Drives</h2>");
    for (const MachineFacts::Drive &d : m.drives)
        item(out, "Free Space on " + ascii(EscapeHtml(d.mountPoint)) + " = " +
                      ascii(EscapeHtml(FormatNumberPattern(double(d.freeMB)))) + " MB<BR>");

    item(out, "<a href=#top>back to Top</a><a name=proc>");
    item(out, "<H1>List of Running Processes</H1>");
    item(out, "<BR>");
    // The whole list, straight from the lister: the scratch copy is never read back.
    for (const QString &p : m.processes)
        item(out, ascii(EscapeHtml(p)) + "<BR>");
    out += "\r\n";
    item(out, "<BR>");

    item(out, "<a href=#top>back to Top</a><a name=files>");
    item(out, "<H1>List of Kestrix Folders Found</H1>");
    // Ticked folders are counted first so progress can report "done of total".
    int tickedCount = 0;
    for (const ReportFolder &f : job.folders)
        tickedCount += f.ticked ? 1 : 0;
    int done = 0;
    for (int i = 0; i < job.folders.size(); ++i) {
        const ReportFolder &f = job.folders.at(i);
        if (!f.ticked)
            continue;
        // Progress is reported before the folder is examined, so a slow folder shows its name
        // while it is read.
        if (job.progress)
            job.progress(++done, tickedCount, f.path);
        folderSection(out, job, f, i + 1, lastFiles);
    }
    item(out, "<a href=#top>back to Top</a>");
    item(out, "<BR>");
    item(out, "</BODY></HTML>");
    return out;
}

bool WriteReport(const ReportJob &job, QStringList *lastFiles, QString *error) {
    // The whole page is built before anything is written, so a failure while building leaves the
    // old report. lastFiles is filled even when the write then fails.
    const QByteArray page = BuildReport(job, lastFiles);
    // Written beside and renamed over the name: a link planted there is replaced, not followed.
    return ReplaceOwnFile(ReportPath(job.outputFolder), page, true, error);
}
