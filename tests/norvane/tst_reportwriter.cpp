/*
 * Tests the report writer by building real folders on disk, running BuildReport or WriteReport on
 * them, and reading back the HTML. ReportFixture supplies a fixed job with set machine data and a
 * fixed time, plus an output folder. The free helpers cut the report into sections and file-table
 * rows, and makeEntry lays out files, links, FIFOs and sockets from short specs. Outside keeps a
 * dated secret file beside the examined folders and checks after each run that it is unchanged and
 * that neither it nor the process environment reached the report. Tests that make FIFOs keep their
 * descriptors open until the report is built, then close them.
 */
#include "fakes.h"

#include "norvane/filecontent.h"
#include "norvane/folderlist.h"
#include "norvane/htmltext.h"
#include "norvane/reportwriter.h"
#include "support/appinfo.h"
#include "support/regularfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// kNow is the job's "now". kThisYear falls in the same year as kNow and kLastYear in the year
// before it. sevenFilesGoToTheirSections depends on that split: a data file dated kLastYear is
// listed in the table but its text is not shown.
const QDateTime kNow(QDate(2026, 12, 12), QTime(14, 5, 6));
const QDateTime kThisYear(QDate(2026, 3, 4), QTime(5, 6, 7));
const QDateTime kLastYear(QDate(2025, 11, 30), QTime(23, 59, 58));

// A program folder (the doubles installed) with a separate folder for the report, and folders to
// examine laid out in it.
class ReportFixture : public FakePlatform {
public:
    // The program name is set before any job is built, so the mailto subject and the log file name
    // used by the tests start with it. The "out" folder under the fixture's tree is where every
    // report, scratch file and style sheet goes.
    ReportFixture() {
        AppInfo::setProgramName(QStringLiteral("norvane"));
        out = path(QStringLiteral("out"));
        QDir().mkpath(out);
    }
    // mkpath makes any missing parents and accepts a folder that already exists, so the same name
    // can be added twice.
    QString addFolder(const QString &name) {
        const QString folder = path(name);
        QDir().mkpath(folder);
        return folder;
    }
    // The file time is set after the bytes are written, because writing would move the
    // modification time to the present. Every row then shows a known date, for example 2026/03/04
    // 05:06:07 for the default.
    static void addFile(const QString &folder, const QString &name, const QByteArray &bytes,
                        const QDateTime &modified = kThisYear) {
        const QString p = QDir(folder).filePath(name);
        QVERIFY(writeAll(p, bytes));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The machine data gives fixed lines in the layout test. platformFamily 2 is printed as
    // "version = 2 (1=95/98, 2=NT based)". The folder "/etc" gains a trailing slash. Drive space
    // 1234567 is printed as "1,234,567 MB", and 0 leaves the number empty ("/home =  MB").
    ReportJob job(const QList<ReportFolder> &folders) const {
        ReportJob j;
        j.programFolder = folder();
        j.outputFolder = out;
        j.folders = folders;
        j.now = kNow;
        j.machine.userName = QStringLiteral("tester");
        j.machine.computerName = QStringLiteral("testbox");
        j.machine.windowsFolder = QStringLiteral("/etc");
        j.machine.platformFamily = 2;
        j.machine.ramBlock = QStringLiteral("12 % used<BR>TotalPhys     = 1,024 Kbyte<BR>");
        j.machine.processes = {QStringLiteral("/usr/bin/a"), QStringLiteral("/usr/bin/b")};
        j.machine.drives = {{QStringLiteral("/"), 1234567}, {QStringLiteral("/home"), 0}};
        return j;
    }
    QString out;
};

// The lines of a report, without their CR LF (every line of it has one, except none).
QList<QByteArray> linesOf(const QByteArray &report) {
    // For "a\r\nb\r\n" the split gives "a\r", "b\r" and "". The empty last piece is dropped, then
    // each CR is chopped, leaving "a" and "b".
    QList<QByteArray> lines = report.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// The slice runs from the start of `from` up to, but not including, the first `to` found after it.
// If either marker is absent the result is empty. A test counting rows in an empty slice therefore
// sees 0, not an error.
QByteArray section(const QByteArray &report, const QByteArray &from, const QByteArray &to) {
    const qsizetype a = report.indexOf(from);
    const qsizetype b = report.indexOf(to, a + 1);
    if (a < 0 || b < 0)
        return {};
    return report.mid(a, b - a);
}

// The file table's row of `name`, without its line end; empty when there is none.
QByteArray rowOf(const QByteArray &table, const QByteArray &name) {
    // A row starts at its name cell and ends just before the next CR LF, so checks can use
    // endsWith on its last cell.
    const QByteArray start = "<TR><TD>" + name + "</td>";
    const qsizetype a = table.indexOf(start);
    return a < 0 ? QByteArray() : table.mid(a, table.indexOf("\r\n", a) - a);
}

// Makes "name=text" (a file), "name->target" (a link), "name|FIFO" (a pipe, with a line already
// waiting in it, its descriptor added to `fds`) or "name|socket" in `folder`.
bool makeEntry(const QString &folder, const QString &spec, QList<int> *fds) {
    // The separators are tried in a fixed order: '=' first, then "->", then '|'. So "a.txt=x"
    // makes a file, "l->t" makes a link, and "p|FIFO" makes a pipe. The name is whatever comes
    // before the chosen separator.
    const qsizetype eq = spec.indexOf(QLatin1Char('='));
    const qsizetype arrow = spec.indexOf(QStringLiteral("->"));
    const qsizetype bar = spec.indexOf(QLatin1Char('|'));
    const qsizetype cut = eq >= 0 ? eq : arrow >= 0 ? arrow : bar;
    // The name is converted to local 8-bit bytes because the POSIX calls below take char paths.
    const QByteArray name = QFile::encodeName(QDir(folder).filePath(spec.left(cut)));
    if (eq >= 0)
        return writeAll(QFile::decodeName(name), spec.mid(eq + 1).toLatin1());
    // The link target is passed exactly as written, so a relative target such as
    // "../outside/secret.txt" resolves against the link's own folder.
    if (arrow >= 0)
        return ::symlink(QFile::encodeName(spec.mid(arrow + 2)).constData(), name.constData()) == 0;
    // Any text after '|' other than "FIFO" falls through to the socket branch.
    if (spec.mid(bar + 1) == QLatin1String("FIFO")) {
        if (::mkfifo(name.constData(), 0600) != 0)
            return false;
        // Open at both ends, so that a read would get the line instead of waiting.
        const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        // The descriptor goes to the caller, which closes it only after the report is built. That
        // keeps the line waiting in the pipe for the whole run.
        fds->append(fd);
        // All 17 bytes of the line must be written in one call. Because the descriptor is
        // non-blocking, a pipe that could not take them would fail instead of waiting.
        return ::write(fd, "FIFO-SECRET-5c1d\n", 17) == 17;
    }
    // Binding a UNIX socket creates a socket entry at the path. That entry stays in the folder
    // after the descriptor is closed, which is all the tests need.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size that includes the terminating NUL. A path of that length or longer
    // cannot be bound, so the socket is closed and the entry reported as not made.
    if (sock < 0 || size_t(name.size()) >= sizeof address.sun_path) {
        if (sock >= 0)
            ::close(sock);
        return false;
    }
    // qstrcpy cannot overrun here, since the length check above left room for the NUL.
    qstrcpy(address.sun_path, name.constData());
    const bool bound = ::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(sock);
    return bound;
}

// A folder beside the examined ones with a secret in it, dated in the past: after the report, it
// is as it was, and none of it (nor this process's environment) is in the report.
struct Outside {
    // The secret is written with the old time kThen, so any rewrite or touch shows up as a changed
    // time. missing.txt is never created; verifyUntouched fails if a run creates it, for example
    // through a link that points at it.
    explicit Outside(const ReportFixture &fx)
        : folder(fx.path(QStringLiteral("outside"))), secret(folder + QStringLiteral("/secret.txt")),
          missing(folder + QStringLiteral("/missing.txt")) {
        QDir().mkpath(folder);
        ReportFixture::addFile(folder, QStringLiteral("secret.txt"), kSecret, kThen);
    }
    // The folder must still hold exactly one entry, the secret, with its text and time as they
    // were. The report must hold neither secret line nor a table row for the secret. Only
    // environment variables of eight bytes or more that contain '=' are searched for, so a short
    // one such as "X=1" cannot match ordinary report text.
    void verifyUntouched(const QByteArray &report) const {
        QCOMPARE(readAll(secret), kSecret);
        QCOMPARE(QFileInfo(secret).lastModified(), kThen);
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("secret.txt")});
        QVERIFY(!report.contains("OUTSIDE-SECRET"));
        QVERIFY(!report.contains("FIFO-SECRET"));
        QVERIFY(!report.contains("<TR><TD>secret.txt</td>"));
        for (const QByteArray &variable : readAll(QStringLiteral("/proc/self/environ")).split('\0'))
            if (variable.size() >= 8 && variable.contains('='))
                QVERIFY2(!report.contains(variable), variable.constData());
    }
    // Both secrets start with a word that appears nowhere else, so searching for it finds any copy
    // of the file or of the FIFO's line.
    static inline const QByteArray kSecret = "OUTSIDE-SECRET-5c1d\r\n";
    static inline const QDateTime kThen{QDate(2020, 2, 3), QTime(4, 5, 6)};
    QString folder;
    QString secret;
    QString missing;
};
} // namespace

// Each private slot is one test. A slot ending in _data fills the table that QtTest passes, row by
// row, to the slot of the same name without that suffix.
class tst_ReportWriter : public QObject {
    Q_OBJECT
private slots:
    void asciiFolderGivesTheLayoutByteForByte();
    void sevenFilesGoToTheirSections();
    void untickedFoldersKeepTheNumbering();
    void everyRowOfALargeFolderIsKept();
    void markupInFilesIsShownAsText();
    void newReportReplacesTheOld();
    void staleScratchFilesNeverShow();
    void styleSheetIsCreatedOnceAndThenRead();
    void progressNamesEachFolder();
    void tableKeepsEveryFileAndNamesTheOthers();
    void hostileEntriesStayOutOfTheReport_data();
    void hostileEntriesStayOutOfTheReport();
    void ownFilesReplaceWhatIsInTheirPlace_data();
    void ownFilesReplaceWhatIsInTheirPlace();
    void hostileFolderIsReportedQuickly();
    void contentsAsSupportReadsThem();
};

// The whole written file is compared with an expected text. It is built from the real paths, with
// the locale-dependent date masked. The second, unticked folder does not exist: it appears only as
// a grey entry in the list and gets no section.
void tst_ReportWriter::asciiFolderGivesTheLayoutByteForByte() {
    ReportFixture fx;
    const QString p = fx.addFolder(QStringLiteral("inst"));
    ReportFixture::addFile(p, QStringLiteral("a.txt"), "hello\r\nworld\r\n");
    ReportFixture::addFile(p, QStringLiteral("B.bin"), "12345");
    ReportFixture::addFile(p, QStringLiteral("c.log"), "one\ntwo");
    // The report path is the output folder plus a fixed file name. The same path appears twice in
    // the mail text, as link and as label.
    const QString r = QDir(fx.out).filePath(QStringLiteral("vozidovirezizor_norvane.htm"));
    const QString missing = fx.path(QStringLiteral("gone"));

    QVERIFY(WriteReport(fx.job({{p, true}, {missing, false}})));
    QByteArray report = readAll(r);

    // The date line is the only one that depends on the locale.
    const qsizetype dateAt = report.indexOf(" Report created on ");
    QVERIFY(dateAt > 0);
    // The replacement stops just before "<BR>", so that tag and the line end after it stay in the
    // compared text.
    report.replace(dateAt, report.indexOf("<BR>", dateAt) - dateAt, " Report created on DATE");

    // Plain Latin-1 conversion is enough here because every path in this test is ASCII.
    const QByteArray P = p.toLatin1();
    const QByteArray R = r.toLatin1();
    const QByteArray style =
        "<STYLE>\r\n"
        "BODY {  font-size:8pt; FONT-FAMILY:Verdana;  }\r\n"
        "NORMAL {    font-size:8pt; FONT-FAMILY:Verdana;  }\r\n"
        "A:link {        font-size:8pt; COLOR: blue;TEXT-DECORATION:none}\r\n"
        "A:visited { color: #003399; font-size:8pt;TEXT-DECORATION:none }\r\n"
        "A:hover {   color:#FF3300;TEXT-DECORATION:underline}\r\n"
        "TD {    font-size:8pt; valign=top; FONT-FAMILY:Verdana;  }\r\n"
        "H1 {    font-size:220%; FONT-WEIGHT:NORMAL; padding: 10px 0px 0px 0px; margin:0px; }\r\n"
        "H2 {    font-size:160%; FONT-WEIGHT:NORMAL; margin:0px 0px 0px 0px; padding:0px; }\r\n"
        "H3 {    font-size:120%; FONT-WEIGHT:BOLD; margin:0px 0px 0px 0px; padding:1px; "
        "letter-spacing:0.05em; }\r\n"
        "H4 {    font-size:140%; FONT-WEIGHT:NORMAL; margin:0px 0px 0px 0px; padding:1px; }\r\n"
        "H5 {    font-size:7pt; FONT-FAMILY:Arial; color:#00008B ; FONT-WEIGHT:NORMAL; "
        "margin:0px 0px 0px 0px; padding: 0px 0px 0px 0px; }\r\n"
        "</STYLE>\r\n";
    // The mail body puts &nbsp; between words and embeds the report path R, so the link stays one
    // unbroken attribute value.
    const QByteArray body = "NOTE&nbsp;-&nbsp;please&nbsp;attach&nbsp;the&nbsp;report&nbsp;file&nbsp;" + R +
                            "&nbsp;to&nbsp;this&nbsp;email&nbsp;before&nbsp;sending";
    // Each examined folder's anchors use "files" plus its index padded to three digits. The first
    // folder gets "files001", and its content sections are "ini", "log" and "dat" plus that
    // suffix.
    const QByteArray X = "files001";
    // The expected table lists a.txt, B.bin, c.log, an order that ignores letter case. a.txt is 14
    // bytes (5+2+5+2 for "hello\r\nworld\r\n"). a.txt goes under Config, c.log under Log, and
    // B.bin only in the table. c.log has no final newline, yet its last line still ends
    // "two<BR>\r\n". The Data section has a heading but no files.
    QByteArray expected =
        "<a name=top>\r\n"
        "<HTML><head>\r\n<title>Report - " +
        fx.folder().toLatin1() + "</title>\r\n" + style + "</head>\r\n<BODY>\r\n\r\n<H2>Report - " +
        fx.folder().toLatin1() +
        "</h2>\r\n\r\n"
        "<BR>\r\n"
        "<table width=80% align=center bgcolor=lightsteelblue ><TR><TD><center>\r\n"
        "If you are having problems with your application, you can email this report <a href=" +
        R + ">" + R +
        "</a> \r\n"
        " to <a href=mailto:support@kestrix.com?subject=norvane_" +
        AppInfo::versionNumber().toLatin1() + "&body=" + body +
        "><B>support@kestrix.com</B></a> \r\n"
        "    (or to send via the browser - go to the File Menu - Send - Page by Email)<BR></TD></TR></table>"
        "</center>\r\n"
        "<HR>\r\n"
        "<a href=#sysinfo>Basic System Info</a><BR>\r\n"
        "<a href=#proc>List of Running Processes</a><BR>\r\n"
        "<BR>\r\n"
        "<a href=#top>back to Top</a><a name=sysinfo>\r\n"
        "<H3>List of Folders to Examine</H3>\r\n"
        "<a href=#files001>" +
        P +
        "</a><BR>\r\n"
        "<font color=#C0C0C0>" +
        missing.toLatin1() +
        "</font><BR>\r\n"
        "<H1>Basic System Info</H1>\r\n"
        " Report created on DATE<BR>\r\n"
        "userName = tester<BR>\r\n"
        "Windows Directory = /etc/<BR>\r\n"
        "GetWinComputerName = testbox<BR>\r\n"
        "version = 2 (1=95/98, 2=NT based)\r\n"
        "<H3>RAM Report</H3>\r\n"
        "12 % used<BR>TotalPhys     = 1,024 Kbyte<BR>\r\n"
        "<H2>List of Free Space on Hard Drives</h2>\r\n"
        "Free Space on / = 1,234,567 MB<BR>\r\n"
        "Free Space on /home =  MB<BR>\r\n"
        "<a href=#top>back to Top</a><a name=proc>\r\n"
        "<H1>List of Running Processes</H1>\r\n"
        "<BR>\r\n"
        "/usr/bin/a<BR>\r\n/usr/bin/b<BR>\r\n\r\n"
        "<BR>\r\n"
        "<a href=#top>back to Top</a><a name=files>\r\n"
        "<H1>List of Kestrix Folders Found</H1>\r\n"
        "<HR>\r\n"
        "<a name=" +
        X + "><H1>" + P +
        "</H1>\r\n"
        "<a href=#ini" +
        X +
        ">Contents of Config Files</a><BR>\r\n"
        "<a href=#log" +
        X +
        ">Contents of Log Files</a><BR>\r\n"
        "<a href=#dat" +
        X +
        ">Contents of Data Files</a><BR><BR>\r\n"
        "<TABLE border=2 valign=top align=center bgcolor=#CCFFFF>\r\n"
        "<TR><TH>Name</TH><TH>Size (bytes)</TH><TH>Modified</TH><TH>Kind or version</TH></TR>\r\n"
        "<TR><TD>a.txt</td><td>14</td><td>2026/03/04 05:06:07</td><td></td></tr>\r\n"
        "<TR><TD>B.bin</td><td>5</td><td>2026/03/04 05:06:07</td><td></td></tr>\r\n"
        "<TR><TD>c.log</td><td>7</td><td>2026/03/04 05:06:07</td><td></td></tr>\r\n"
        "</TABLE>\r\n"
        "\r\n"
        "<BR>\r\n"
        "<a href=#top>back to Top</a><a name=ini" +
        X +
        ">\r\n"
        "<H2>Contents of Config Files</H2>\r\n"
        "<H3>" +
        P +
        "/a.txt</H3>\r\n"
        "<TABLE width=100% border=2 valign=top align=center><tr><td bgcolor=#FFFFCC>\r\n"
        "hello<BR>\r\nworld<BR>\r\n\r\n"
        "</td></tr></TABLE>\r\n"
        "<a href=#top>back to Top</a>\r\n"
        "<BR>\r\n"
        "<a href=#top>back to Top</a><a name=log" +
        X +
        ">\r\n"
        "<H2>Contents of Log Files</H2>\r\n"
        "<H3>" +
        P +
        "/c.log</H3>\r\n"
        "<TABLE width=100% border=2 valign=top align=center><tr><td bgcolor=#F4F4F4>\r\n"
        "one<BR>\r\ntwo<BR>\r\n\r\n"
        "</td></tr></TABLE>\r\n"
        "<a href=#top>back to Top</a>\r\n"
        "<BR>\r\n"
        "<a href=#top>back to Top</a><a name=dat" +
        X +
        ">\r\n"
        "<H2>Contents of Data Files</H2>\r\n"
        "<a href=#top>back to Top</a>\r\n"
        "<BR>\r\n"
        "</BODY></HTML>\r\n";
    // linesOf strips CRs and the loop stops at the shorter list. The whole-file comparison after
    // it catches extra or missing lines and any difference in line ends.
    const QList<QByteArray> got = linesOf(report);
    const QList<QByteArray> want = linesOf(expected);
    for (int i = 0; i < qMin(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i)); // names the first line that differs
    QCOMPARE(report, expected);
}

// Each of the seven files gets a row, but only three have their text shown, one per content
// section. app.exe is 2 bytes ("MZ"); its name is bold and its last cell says VERSION. Dold.dat is
// 10 bytes; it is dated the year before kNow, so it is listed but not shown. The scratch-named
// _tmpApps.txt and Dsummary.htm are listed and never shown.
void tst_ReportWriter::sevenFilesGoToTheirSections() {
    ReportFixture fx;
    const QString p = fx.addFolder(QStringLiteral("seven"));
    ReportFixture::addFile(p, QStringLiteral("notes.txt"), "NOTES-BODY\r\n");
    ReportFixture::addFile(p, QStringLiteral("timer.log"), "LOG-BODY\r\n");
    ReportFixture::addFile(p, QStringLiteral("Dyear.dat"), "YEAR-BODY\r\n");
    ReportFixture::addFile(p, QStringLiteral("Dold.dat"), "OLD-BODY\r\n", kLastYear);
    ReportFixture::addFile(p, QStringLiteral("Dsummary.htm"), "SUMMARY-BODY\r\n");
    ReportFixture::addFile(p, QStringLiteral("app.exe"), "MZ");
    ReportFixture::addFile(p, QStringLiteral("_tmpApps.txt"), "APPS-BODY\r\n");

    // BuildReport returns the report's bytes, so the tests below can inspect them without reading
    // a file.
    const QByteArray report = BuildReport(fx.job({{p, true}}));
    const QByteArray table = section(report, "<TABLE border=2", "</TABLE>");
    QCOMPARE(table.count("<TR><TD>"), 7);
    QVERIFY(table.contains(
        "<TR><TD><B> app.exe</td><td>2</td><td>2026/03/04 05:06:07</td><td>  VERSION  </td></tr>"));
    QVERIFY(table.contains("<TR><TD>Dold.dat</td><td>10</td><td>2025/11/30 23:59:58</td><td></td></tr>"));

    // Each slice runs from one content heading to the next. Counting "<H3>" in it counts the files
    // whose text that section shows.
    const QByteArray config =
        section(report, "<H2>Contents of Config Files</H2>", "<H2>Contents of Log Files</H2>");
    const QByteArray logs =
        section(report, "<H2>Contents of Log Files</H2>", "<H2>Contents of Data Files</H2>");
    const QByteArray data = section(report, "<H2>Contents of Data Files</H2>", "</BODY>");
    QCOMPARE(config.count("<H3>"), 1);
    QVERIFY(config.contains("NOTES-BODY<BR>"));
    QCOMPARE(logs.count("<H3>"), 1);
    QVERIFY(logs.contains("LOG-BODY<BR>"));
    QCOMPARE(data.count("<H3>"), 1);
    QVERIFY(data.contains("YEAR-BODY<BR>"));
    for (const char *absent : {"APPS-BODY", "OLD-BODY", "SUMMARY-BODY"})
        QVERIFY2(!report.contains(absent), absent);
}

// Folder numbers count every folder in the job, ticked or not. The unticked b uses up number 2: c
// becomes files003 and no files002 anchor exists.
void tst_ReportWriter::untickedFoldersKeepTheNumbering() {
    ReportFixture fx;
    const QString a = fx.addFolder(QStringLiteral("a"));
    const QString b = fx.addFolder(QStringLiteral("b"));
    const QString c = fx.addFolder(QStringLiteral("c"));
    const QByteArray report = BuildReport(fx.job({{a, true}, {b, false}, {c, true}}));
    QVERIFY(report.contains("<a href=#files001>" + a.toLatin1() + "</a><BR>\r\n<font color=#C0C0C0>" +
                            b.toLatin1() + "</font><BR>\r\n<a href=#files003>" + c.toLatin1() +
                            "</a><BR>\r\n"));
    QVERIFY(report.contains("<a name=files001><H1>" + a.toLatin1() + "</H1>"));
    QVERIFY(report.contains("<a name=files003><H1>" + c.toLatin1() + "</H1>"));
    QVERIFY(!report.contains("files002"));
    QCOMPARE(report.count("<HR>"), 3); // the head's and two sections

    // With no folder ticked, both are listed in grey. The folders heading is followed straight by
    // "back to Top" and the end of the page, with no section between.
    const QByteArray none = BuildReport(fx.job({{a, false}, {b, false}}));
    QCOMPARE(none.count("<font color=#C0C0C0>"), 2);
    QVERIFY(none.contains("<H1>List of Kestrix Folders Found</H1>\r\n<a href=#top>back to Top</a>\r\n<BR>\r\n"
                          "</BODY></HTML>\r\n"));
}

// The 620 names are padded to four digits, so f0619.bin is the last. The check is that no row is
// dropped and no WARNING is written, however many files there are.
void tst_ReportWriter::everyRowOfALargeFolderIsKept() {
    ReportFixture fx;
    const QString p = fx.addFolder(QStringLiteral("big"));
    for (int i = 0; i < 620; ++i)
        ReportFixture::addFile(p, QStringLiteral("f%1.bin").arg(i, 4, 10, QLatin1Char('0')), "x");
    const QByteArray report = BuildReport(fx.job({{p, true}}));
    const QByteArray table = section(report, "<TABLE border=2", "</TABLE>\r\n");
    QCOMPARE(table.count("<TR><TD>"), 620);
    QVERIFY(table.contains("f0619.bin"));
    QVERIFY(!report.contains("WARNING"));
    // The scratch copy holds the same table.
    QCOMPARE(readAll(QDir(fx.out).filePath(QStringLiteral("_tmpFiles.txt"))).count("<TR><TD>"), 620);
}

// Markup can come from the folder name, a file name, file text, the user name and a process path.
// None of it may appear as live markup. Non-ASCII text must come out as numeric references, for
// example é as &#233;, ü as &#252; and ß as &#223;.
void tst_ReportWriter::markupInFilesIsShownAsText() {
    ReportFixture fx;
    const QString p = fx.addFolder(QString::fromUtf8("Grüße & <b>"));
    ReportFixture::addFile(p, QStringLiteral("<img src=x onerror=alert(1)>.txt"),
                           "<script>alert('x')</script>\r\n\xC3\xA9t\xC3\xA9 &\r\n\xE9t\xE9\r\n");
    ReportJob job = fx.job({{p, true}});
    job.machine.userName = QStringLiteral("<u>");
    job.machine.processes = {QStringLiteral("/tmp/<evil>")};
    const QByteArray report = BuildReport(job);
    QVERIFY(!report.contains("<script"));
    QVERIFY(!report.contains("<img"));
    QVERIFY(!report.contains("<u>"));
    QVERIFY(!report.contains("<evil>"));
    QVERIFY(!report.contains("<b>"));
    QVERIFY(report.contains("&lt;script&gt;alert('x')&lt;/script&gt;<BR>"));
    // Valid UTF-8 and a Latin-1 line both become character references.
    QVERIFY(report.contains("&#233;t&#233; &amp;<BR>\r\n&#233;t&#233;<BR>"));
    // The heading holds the folder path passed through EscapeHtml, the same function the expected
    // cells below use.
    QVERIFY(report.contains("<H1>" + EscapeHtml(p).toLatin1() + "</H1>"));
    QVERIFY(report.contains("Gr&#252;&#223;e &amp; &lt;b&gt;"));
    // Every byte of the report must be below 0x80. That proves non-ASCII text from names and file
    // contents all became references.
    for (const char c : report)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
}

// A stale 300000-byte run of 'O' is put at the report path first. Afterwards the file must start
// and end like a report and hold no run of 11 'O's, so none of the old bytes remain. A second run
// must leave exactly one report, not two appended.
void tst_ReportWriter::newReportReplacesTheOld() {
    ReportFixture fx;
    const QString r = ReportPath(fx.out);
    QVERIFY(writeAll(r, QByteArray(300000, 'O')));
    QVERIFY(WriteReport(fx.job({})));
    const QByteArray first = readAll(r);
    QVERIFY(first.startsWith("<a name=top>\r\n"));
    QVERIFY(!first.contains('O' + QByteArray(10, 'O')));
    QVERIFY(first.endsWith("</BODY></HTML>\r\n"));
    QVERIFY(WriteReport(fx.job({})));
    QCOMPARE(readAll(r).count("<a name=top>"), 1);

    // A report that cannot be written says so and leaves nothing half written.
    QVERIFY(QFile::remove(r));
    // A folder at the report's path makes the write fail. WriteReport must then return false and
    // set the error text.
    QVERIFY(QDir().mkpath(r));
    QString error;
    QVERIFY(!WriteReport(fx.job({}), nullptr, &error));
    QVERIFY(!error.isEmpty());
}

// Scratch files left in the output folder from an earlier run must not reach the report. It shows
// only rows and processes from this run.
void tst_ReportWriter::staleScratchFilesNeverShow() {
    ReportFixture fx;
    const QString p = fx.addFolder(QStringLiteral("p"));
    ReportFixture::addFile(p, QStringLiteral("only.bin"), "1");
    QVERIFY(
        writeAll(QDir(fx.out).filePath(QStringLiteral("_tmpFiles.txt")), "<TR><TD>STALE-ROW</td></tr>\r\n"));
    QVERIFY(writeAll(QDir(fx.out).filePath(QStringLiteral("_tmpApps.txt")), "/STALE/PROCESS\r\n"));
    const QByteArray report = BuildReport(fx.job({{p, true}}));
    QVERIFY(!report.contains("STALE"));
    QVERIFY(report.contains("only.bin"));
}

// The first call finds no style.css. It returns the default block and saves it with a CR LF added,
// logging the path. A hand-written file with bare LF endings is then read back as lines ending CR
// LF, including the last line, which had no newline, and that text is what the report's head uses.
void tst_ReportWriter::styleSheetIsCreatedOnceAndThenRead() {
    ReportFixture fx;
    const QString css = QDir(fx.out).filePath(QStringLiteral("style.css"));
    QCOMPARE(GetStyleBlock(fx.out), DefaultStyleBlock());
    QCOMPARE(readAll(css), DefaultStyleBlock().toLatin1() + "\r\n");
    QVERIFY(readAll(fx.path(QStringLiteral("norvane.log")))
                .contains("Creating deafult style.css file, because none existed. = " + css.toLatin1()));

    QVERIFY(writeAll(css, "<STYLE>\nBODY { color: red }\n</STYLE>"));
    QCOMPARE(GetStyleBlock(fx.out), QStringLiteral("<STYLE>\r\nBODY { color: red }\r\n</STYLE>\r\n"));
    QVERIFY(BuildReport(fx.job({}))
                .contains("<title>Report - " + fx.folder().toLatin1() +
                          "</title>\r\n<STYLE>\r\nBODY { color: red }\r\n</STYLE>\r\n</head>"));

    // A folder where the style sheet should be: the default block is used, and the failure named.
    QVERIFY(QFile::remove(css));
    QVERIFY(QDir().mkpath(css));
    // When style.css cannot be read or created, the default block is still returned. The failure
    // is reported through the fixture's prompter, whose collected texts are read after drain().
    QCOMPARE(GetStyleBlock(fx.out), DefaultStyleBlock());
    fx.prompter.drain();
    QVERIFY(fx.prompter.texts().join(QLatin1Char('|')).contains(QStringLiteral("Cant Save the file ") + css));
}

// Progress is called once per ticked folder only. Its index and count are over the ticked folders:
// c is reported as 2/2 even though its anchor number is 3.
void tst_ReportWriter::progressNamesEachFolder() {
    ReportFixture fx;
    const QString a = fx.addFolder(QStringLiteral("a"));
    const QString b = fx.addFolder(QStringLiteral("b"));
    const QString c = fx.addFolder(QStringLiteral("c"));
    ReportJob job = fx.job({{a, true}, {b, false}, {c, true}});
    QStringList seen;
    job.progress = [&](int index, int count, const QString &folder) {
        seen << QStringLiteral("%1/%2 %3").arg(index).arg(count).arg(folder);
    };
    BuildReport(job);
    QCOMPARE(seen, QStringList({QStringLiteral("1/2 ") + a, QStringLiteral("2/2 ") + c}));
}

// Any date, a pipe that nobody writes to, a subfolder and a link to a folder: the files are listed
// and shown, the pipe and the link are listed as what they are and never read, and the subfolder is
// no file.
void tst_ReportWriter::tableKeepsEveryFileAndNamesTheOthers() {
    // The table has four rows: the two text files, the FIFO and the link. The subfolder has none.
    // ANCIENT\r\n is 9 bytes and FUTURE\r\n is 8. Both out-of-range years are printed as they are.
    ReportFixture fx;
    const QString p = fx.addFolder(QStringLiteral("odd"));
    ReportFixture::addFile(p, QStringLiteral("future.txt"), "FUTURE\r\n",
                           QDateTime(QDate(2150, 1, 1), QTime(1, 2, 3)));
    ReportFixture::addFile(p, QStringLiteral("ancient.txt"), "ANCIENT\r\n",
                           QDateTime(QDate(1971, 1, 1), QTime(1, 2, 3)));
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(p).filePath(QStringLiteral("pipe.log"))).constData(), 0600), 0);
    QVERIFY(QDir(p).mkdir(QStringLiteral("sub.txt")));
    // QFile::link makes a symbolic link, so self.ini points back at the folder that holds it.
    QVERIFY(QFile::link(p, QDir(p).filePath(QStringLiteral("self.ini"))));
    const QByteArray report = BuildReport(fx.job({{p, true}}));
    const QByteArray table = section(report, "<TABLE border=2", "</TABLE>");
    QCOMPARE(table.count("<TR><TD>"), 4);
    QVERIFY(table.indexOf("<TR><TD>ancient.txt</td><td>9</td><td>1971/01/01 01:02:03</td>") <
            table.indexOf("<TR><TD>future.txt</td><td>8</td><td>2150/01/01 01:02:03</td>"));
    QVERIFY(report.contains("FUTURE<BR>"));
    QVERIFY(report.contains("ANCIENT<BR>"));
    // The FIFO has no writer, so a read of it could wait. The report coming back at all, with only
    // "FIFO" in its row, shows it was listed and not read.
    QVERIFY(rowOf(table, "pipe.log").endsWith("</td><td>FIFO</td></tr>"));
    QVERIFY(rowOf(table, "self.ini").endsWith("</td><td>link -&gt; " + p.toLatin1() + "</td></tr>"));
    QVERIFY(!report.contains("sub.txt"));
    // A path followed by "</H3>" would be a content heading, so its absence means neither entry's
    // text was shown.
    for (const char *unread : {"/pipe.log</H3>", "/self.ini</H3>"})
        QVERIFY2(!report.contains(unread), unread);
}

// What someone else may have put in a folder that is examined: nothing outside the folder is
// copied, whatever the links say, nothing that is no regular file is read, and the table names
// each entry for what it is. A link whose file lies in the folder is read.
void tst_ReportWriter::hostileEntriesStayOutOfTheReport_data() {
    QTest::addColumn<QStringList>("entries"); // "name=text", "name->target", "name|FIFO", "name|socket"
    QTest::addColumn<QStringList>("rows");    // the table's rows in order, "name|last cell"
    QTest::addColumn<QStringList>("shown");   // in the content sections

    // "<outside>" and "<inst>" are placeholders that the test's fill lambda replaces with the real
    // folder paths before the entries are made and the rows compared.
    QTest::newRow("link to a file outside")
        << QStringList{"secret.log-><outside>/secret.txt"}
        << QStringList{"secret.log|link -> <outside>/secret.txt"} << QStringList();
    QTest::newRow("relative link to a file outside")
        << QStringList{"notes.txt->../outside/secret.txt"}
        << QStringList{"notes.txt|link -> ../outside/secret.txt"} << QStringList();
    QTest::newRow("link to a folder outside")
        << QStringList{"up.log->../.."} << QStringList{"up.log|link -> ../.."} << QStringList();
    // Two links that point at each other resolve to nothing. Each must still get a row naming its
    // own target.
    QTest::newRow("link loop") << QStringList{"loop.ini->loop2.ini", "loop2.ini->loop.ini"}
                               << QStringList{"loop.ini|link -> loop2.ini", "loop2.ini|link -> loop.ini"}
                               << QStringList();
    QTest::newRow("link to the environment")
        << QStringList{"env.txt->/proc/self/environ"} << QStringList{"env.txt|link -> /proc/self/environ"}
        << QStringList();
    // A FIFO named like a log holds a waiting line. Reading it would put FIFO-SECRET in the
    // report, which verifyUntouched catches.
    QTest::newRow("FIFO named like a log")
        << QStringList{"timer.log|FIFO"} << QStringList{"timer.log|FIFO"} << QStringList();
    QTest::newRow("socket named like settings")
        << QStringList{"timer.ini|socket"} << QStringList{"timer.ini|socket"} << QStringList();
    QTest::newRow("link to a FIFO beside it")
        << QStringList{"pipe|FIFO", "pipe.log->pipe"} << QStringList{"pipe|FIFO", "pipe.log|link -> pipe"}
        << QStringList();
    // real.bin is a .bin, so its text is not shown under its own name. It appears only under
    // inner.txt, the link in the same folder that points at it. The rows come in name order:
    // inner.txt before real.bin.
    QTest::newRow("link to a file beside it is read")
        << QStringList{"real.bin=INSIDE-TEXT", "inner.txt->real.bin"}
        << QStringList{"inner.txt|link -> real.bin", "real.bin|"}
        << QStringList{"<H3><inst>/inner.txt</H3>", "INSIDE-TEXT<BR>"};
    // The target leaves the folder through ".." and enters it again, ending at a file inside. It
    // is treated like a link to a file beside it.
    QTest::newRow("link out and back in is read")
        << QStringList{"real.bin=INSIDE-TEXT", "back.txt->../inst/real.bin"}
        << QStringList{"back.txt|link -> ../inst/real.bin", "real.bin|"} << QStringList{"INSIDE-TEXT<BR>"};
}

void tst_ReportWriter::hostileEntriesStayOutOfTheReport() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, shown);
    ReportFixture fx;
    const Outside outside(fx);
    const QString inst = fx.addFolder(QStringLiteral("inst"));
    // The lambda takes its text by value because QString::replace changes the string it is called
    // on.
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("<outside>"), outside.folder)
            .replace(QStringLiteral("<inst>"), inst);
    };
    QList<int> fifoFds;
    for (const QString &e : entries)
        QVERIFY2(makeEntry(inst, fill(e), &fifoFds), qPrintable(e));

    // The FIFO descriptors stay open until the report is built, so each FIFO holds its line
    // throughout the run.
    const QByteArray report = BuildReport(fx.job({{inst, true}}));
    for (const int fd : std::as_const(fifoFds))
        ::close(fd);

    outside.verifyUntouched(report);
    const QByteArray table = section(report, "<TABLE border=2", "</TABLE>");
    QCOMPARE(table.count("<TR><TD>"), rows.size());
    // `at` holds the previous row's position. Each expected row must be found at or after it,
    // which checks the order of the rows as well as their presence.
    qsizetype at = 0;
    for (const QString &r : rows) {
        const QStringList parts = fill(r).split(QLatin1Char('|'));
        const QByteArray row = rowOf(table, parts.at(0).toLatin1());
        QVERIFY2(table.indexOf(row) >= at, qPrintable(r)); // in the order given
        at = table.indexOf(row);
        // The expected last cell is escaped with EscapeHtml, so "->" in a link's cell is compared
        // as "-&gt;".
        QVERIFY2(row.endsWith("</td><td>" + EscapeHtml(parts.at(1)).toLatin1() + "</td></tr>"),
                 row.constData());
    }
    for (const QString &text : shown)
        QVERIFY2(report.contains(fill(text).toLatin1()), qPrintable(text));
    // When nothing should be shown, all three content sections together must hold no file heading.
    if (shown.isEmpty())
        QCOMPARE(section(report, "<H2>Contents of Config Files</H2>", "</BODY>").count("<H3>"), 0);
}

// The report, the file table's copy and the style sheet have this program's names in its own
// folder; what another put there by those names is replaced, and what a link led to stays as it was.
void tst_ReportWriter::ownFilesReplaceWhatIsInTheirPlace_data() {
    // Each of the three own file names is paired with each of four things placed at its path,
    // giving twelve rows.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inPlace");
    for (const char *name : {kReportFileName, kFilesScratchName, kStyleFileName})
        for (const char *inPlace : {"link to a file outside", "link to nothing", "link to a folder", "FIFO"})
            QTest::addRow("%s, %s", name, inPlace)
                << QString::fromLatin1(name) << QString::fromLatin1(inPlace);
}

// Before the run, a link or a FIFO sits where one of the program's own files will go. Afterwards
// the path must hold a regular file with the expected text. Nothing outside may change: the secret
// keeps its text and time, and missing.txt is not created by following the dangling link.
void tst_ReportWriter::ownFilesReplaceWhatIsInTheirPlace() {
    QFETCH(QString, name);
    QFETCH(QString, inPlace);
    ReportFixture fx;
    const Outside outside(fx);
    const QString p = fx.addFolder(QStringLiteral("inst"));
    ReportFixture::addFile(p, QStringLiteral("a.txt"), "A-TEXT\r\n");
    const QString own = QDir(fx.out).filePath(name);
    const QByteArray ownName = QFile::encodeName(own);
    int reader = -1;
    if (inPlace == QLatin1String("link to a file outside")) {
        QCOMPARE(::symlink(QFile::encodeName(outside.secret).constData(), ownName.constData()), 0);
    } else if (inPlace == QLatin1String("link to nothing")) {
        QCOMPARE(::symlink(QFile::encodeName(outside.missing).constData(), ownName.constData()), 0);
    } else if (inPlace == QLatin1String("link to a folder")) {
        QCOMPARE(::symlink(QFile::encodeName(outside.folder).constData(), ownName.constData()), 0);
    } else {
        // A non-blocking read end can be opened on a FIFO with no writer. Holding it open means a
        // write into the FIFO would succeed instead of waiting.
        QCOMPARE(::mkfifo(ownName.constData(), 0600), 0);
        // With a reader there, a write into the FIFO would not wait: it would be read below.
        reader = ::open(ownName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
    }

    QString error;
    const bool written = WriteReport(fx.job({{p, true}}), nullptr, &error);
    if (reader >= 0) {
        char byte = 0;
        // A non-blocking read returns 1 only if a byte was written into the FIFO. It returns 0 or
        // -1 when nothing was.
        const ssize_t got = ::read(reader, &byte, 1);
        ::close(reader);
        QVERIFY2(got <= 0, "written into the FIFO");
    }
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(RegularFile::kindAt(own), QStringLiteral("file"));
    outside.verifyUntouched(readAll(ReportPath(fx.out)));
    const QByteArray bytes = readAll(own);
    // The checks depend on the name. The report must be a whole page, the scratch copy must hold
    // the file table with a.txt's row, and the style sheet must equal the default block plus CR
    // LF.
    if (name == QLatin1String(kReportFileName))
        QVERIFY(bytes.startsWith("<a name=top>\r\n") && bytes.endsWith("</BODY></HTML>\r\n"));
    else if (name == QLatin1String(kFilesScratchName))
        QVERIFY(bytes.startsWith("<TABLE border=2") && bytes.contains("<TR><TD>a.txt</td>"));
    else
        QCOMPARE(bytes, DefaultStyleBlock().toLatin1() + "\r\n");
    // In every case the report still shows a.txt's text, so the run finished its normal work
    // despite what was in the way.
    QVERIFY(readAll(ReportPath(fx.out)).contains("A-TEXT<BR>"));
}

// All of it at once, with a sparse log of 64 MB without a line end, the program folder's "data" a
// link up and out, a FIFO in place of the file table's copy and a link in place of the report: the
// report is written, whole, at once.
void tst_ReportWriter::hostileFolderIsReportedQuickly() {
    ReportFixture fx;
    const Outside outside(fx);
    const QString inst = fx.addFolder(QStringLiteral("inst"));
    QList<int> fifoFds;
    for (const QString &e :
         {QStringLiteral("secret.log->") + outside.secret, QStringLiteral("up.log->../.."),
          QStringLiteral("data->../.."), QStringLiteral("loop.ini->loop2.ini"),
          QStringLiteral("loop2.ini->loop.ini"), QStringLiteral("env.txt->/proc/self/environ"),
          QStringLiteral("timer.log|FIFO"), QStringLiteral("notes.txt=NOTES-TEXT")})
        QVERIFY2(makeEntry(inst, e, &fifoFds), qPrintable(e));
    // Only the nine bytes of BIG-START are written. Resizing to 64 × 1024 × 1024 = 67108864 bytes
    // fills the rest with zero bytes, leaving one very long line with no line end.
    const QString big = QDir(inst).filePath(QStringLiteral("big.log"));
    QVERIFY(writeAll(big, "BIG-START"));
    QVERIFY(QFile::resize(big, qint64(64) * 1024 * 1024));
    // The scratch path is a FIFO with an open reader, and the report path is a link to the secret.
    // Both must be replaced by regular files.
    const QByteArray scratch = QFile::encodeName(QDir(fx.out).filePath(QLatin1String(kFilesScratchName)));
    QCOMPARE(::mkfifo(scratch.constData(), 0600), 0);
    const int reader = ::open(scratch.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    QCOMPARE(::symlink(QFile::encodeName(outside.secret).constData(),
                       QFile::encodeName(ReportPath(fx.out)).constData()),
             0);

    // With inst as the program folder, BuildFolderList yields two entries: inst itself and its
    // "data" link. The link's target "../.." is carried into the job's ReportFolder.
    FolderCandidates candidates;
    candidates.programFolder = inst;
    QList<ReportFolder> folders;
    for (const FolderEntry &e : BuildFolderList(candidates))
        folders.append({e.path, true, e.linkTarget});
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders.at(1).linkTarget, QStringLiteral("../.."));

    // Only WriteReport is timed. The whole run, including the 64 MB log, must take under 5000 ms.
    QElapsedTimer timer;
    timer.start();
    QString error;
    const bool written = WriteReport(fx.job(folders), nullptr, &error);
    const qint64 elapsed = timer.elapsed();
    char byte = 0;
    const ssize_t got = ::read(reader, &byte, 1);
    ::close(reader);
    for (const int fd : std::as_const(fifoFds))
        ::close(fd);

    QVERIFY2(written, qPrintable(error));
    QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
    QVERIFY2(got <= 0, "written into the FIFO");
    QCOMPARE(RegularFile::kindAt(ReportPath(fx.out)), QStringLiteral("file"));
    const QByteArray report = readAll(ReportPath(fx.out));
    outside.verifyUntouched(report);
    QVERIFY(report.endsWith("</BODY></HTML>\r\n"));
    QVERIFY(report.contains("NOTES-TEXT<BR>"));
    const QByteArray table = section(report, "<TABLE border=2", "</TABLE>");
    // Nine rows: the six links (secret.log, up.log, data, loop.ini, loop2.ini, env.txt), the FIFO,
    // notes.txt and big.log.
    QCOMPARE(table.count("<TR><TD>"), 9);
    QVERIFY(rowOf(table, "timer.log").endsWith("</td><td>FIFO</td></tr>"));
    QVERIFY(rowOf(table, "data").endsWith("</td><td>link -&gt; ../..</td></tr>"));
    QVERIFY(rowOf(table, "big.log").startsWith("<TR><TD>big.log</td><td>67108864</td>"));
    // The big log: its newest megabyte, the part of its one line there, cut, after the word that it
    // was cut.
    const QByteArray bigLog = section(report, "<H3>" + big.toLatin1() + "</H3>", "</TABLE>");
    // BIG-START lies at the very start of the file, well before the newest megabyte, so it is not
    // shown.
    QVERIFY(!bigLog.contains("BIG-START"));
    QVERIFY(bigLog.contains("<I>(cut at 1 MB)</I><BR>\r\n\\x00 x 65536 [LINE CUT]<BR>\r\n"));
    // The zeros are shown as one counted run, not byte by byte, so the big log's whole section
    // stays under 1024 bytes.
    QVERIFY(bigLog.size() < 1024);
    // The linked "data" folder has its section, named as a link, and nothing in it is examined.
    const QByteArray data = section(report, "<a name=files002>", "</BODY>");
    QVERIFY(data.contains("link -&gt; ../.. (leads out of the folder it is in: not examined)<BR>"));
    QCOMPARE(section(data, "<TABLE border=2", "</TABLE>").count("<TR><TD>"), 0);
    QCOMPARE(data.count("<H3>"), 0);
}

// The diary's fields apart and its NULs visible, a log's newest lines with the count of the others,
// and a data file cut at the most that is read saying so where it is shown.
void tst_ReportWriter::contentsAsSupportReadsThem() {
    // The diary uses byte 31 between fields. It must come out as " | ", and three NUL bytes as
    // "\x00 x 3", so neither control byte reaches the report.
    ReportFixture fx;
    const QString p = fx.addFolder(QStringLiteral("data"));
    const char us = 31;
    ReportFixture::addFile(p, QStringLiteral("D202612.dat"),
                           QByteArray("A0001") + us + "20261212" + us + "Tea" + us + "\r\n" +
                               QByteArray("A0002") + us + QByteArray(3, '\0') + us + "\r\n");
    QByteArray log;
    // Of the 800 lines, only the newest 500 are expected (entry 301 to entry 800), led by "(300
    // earlier lines not shown)" since 800 - 500 = 300.
    for (int i = 1; i <= 800; ++i)
        log += "entry " + QByteArray::number(i) + "\r\n";
    ReportFixture::addFile(p, QStringLiteral("timer.log"), log);
    QByteArray big;
    // Lines of 4005 bytes are added until the file exceeds ContentLimits::kMaxReadBytes. The shown
    // text must be marked as cut and warned about, and after the marker it must start at "0123",
    // the beginning of a line.
    while (big.size() <= ContentLimits::kMaxReadBytes)
        big += "0123" + QByteArray(4000, 'x') + "\n";
    ReportFixture::addFile(p, QStringLiteral("D_taskbig.dat"), big);

    const QByteArray report = BuildReport(fx.job({{p, true}}));
    const QByteArray diary = section(report, "<H3>" + QDir(p).filePath("D202612.dat").toLatin1(), "</TABLE>");
    QVERIFY2(diary.contains("\r\nA0001 | 20261212 | Tea | <BR>\r\nA0002 | \\x00 x 3 | <BR>\r\n"),
             diary.constData());
    QVERIFY(!report.contains('\0'));
    QVERIFY(!report.contains(us));

    const QByteArray logs =
        section(report, "<H2>Contents of Log Files</H2>", "<H2>Contents of Data Files</H2>");
    QVERIFY(
        logs.contains("<tr><td bgcolor=#F4F4F4>\r\n(300 earlier lines not shown)<BR>\r\nentry 301<BR>\r\n"));
    QVERIFY(logs.contains("entry 800<BR>\r\n\r\n</td></tr></TABLE>"));
    QVERIFY(!logs.contains("entry 300<BR>"));
    // Dropping earlier log lines is not a cut, so the log section has no italic cut marker.
    QVERIFY(!logs.contains("<I>("));

    const QByteArray cut = section(report, "<H3>" + QDir(p).filePath("D_taskbig.dat").toLatin1(), "</TABLE>");
    QVERIFY(cut.contains("<tr><td bgcolor=#E2E4E7>\r\n<I>(cut at 1 MB)</I><BR>\r\n0123"));
    QVERIFY(cut.contains("WARNING - FILE NOT FULLY LOADED (more than 1 MB)"));
    QVERIFY(!diary.contains("<I>("));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The .moc include is needed because
// the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ReportWriter)
#include "tst_reportwriter.moc"
