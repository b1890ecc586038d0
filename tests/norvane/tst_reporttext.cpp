/*
 * Tests the parts that build the report page: how a file is sorted into the config, log and data
 * sections, how text is escaped for HTML, links and the mail body, and how a file's lines are
 * copied into the page under line, byte and per-file limits. Each reading test makes its files
 * under a FakePlatform folder and calls AppendFileLines or AppendFileTail. It then compares the
 * appended bytes, the warning at the end and the note that says why nothing was read. The path
 * tests build links, FIFOs and folders to check that ContentPath returns a canonical file path
 * only for a regular file inside the listed folder, and an empty string otherwise.
 */
#include "fakes.h"

#include "norvane/fileclass.h"
#include "norvane/filecontent.h"
#include "norvane/htmltext.h"
#include "norvane/reportwriter.h"
#include "support/appinfo.h"
#include "support/textload.h"

#include <QDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The pieces of the report page: which section shows a file, how texts are escaped and encoded,
// and how a file's lines are copied in.
class tst_ReportText : public QObject {
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
    void escapeHtml_data();
    void escapeHtml();
    void linkTarget_data();
    void linkTarget();
    void mailLink();
    void fileLines_data();
    void fileLines();
    void longLineIsCut();
    void fileShareIsCapped();
    void onlyRegularFilesAreRead();
    void readStopsAtOneMegabyte_data();
    void readStopsAtOneMegabyte();
    void kernelFilesAreNeverRead_data();
    void kernelFilesAreNeverRead();
    void contentPathStaysInside_data();
    void contentPathStaysInside();
    void fileText_data();
    void fileText();
    void unreadableFileSaysWhy_data();
    void unreadableFileSaysWhy();
    void unreadableReason_data();
    void unreadableReason();
    void logTail_data();
    void logTail();
    void logTailOfALongLog();
};

// A name may fall in several sections or in none. For example, D_task.txt is both config and data,
// while app.exe is in no section.
void tst_ReportText::classify_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("yearsAgo"); // of the modification time; -1: it cannot be read
    QTest::addColumn<bool>("config");
    QTest::addColumn<bool>("log");
    QTest::addColumn<bool>("data");

    QTest::newRow("notes.txt") << "notes.txt" << 0 << true << false << false;
    QTest::newRow("timer.ini") << "timer.ini" << 0 << true << false << false;
    QTest::newRow("alarms.lis") << "alarms.lis" << 0 << true << false << false;
    QTest::newRow("Tea.TMR") << "Tea.TMR" << 0 << true << false << false;
    QTest::newRow("x.pth") << "x.pth" << 0 << true << false << false;
    QTest::newRow("setup.ok") << "setup.ok" << 0 << true << false << false;
    QTest::newRow("change") << "x.change" << 0 << true << false << false;
    QTest::newRow("startup, any case") << "Tea.startup" << 0 << true << false << false;
    QTest::newRow("STARTUP.TXT") << "STARTUP.TXT" << 0 << true << false << false;
    // The _tmp prefix is matched in exact case. It takes _tmpApps.txt out of config, but _TMPx.txt
    // stays in config, and _tmp.log is still a log.
    QTest::newRow("_tmpApps.txt is scratch") << "_tmpApps.txt" << 0 << false << false << false;
    QTest::newRow("_TMP rule is exact case") << "_TMPx.txt" << 0 << true << false << false;
    QTest::newRow("_tmp.log is still a log") << "_tmp.log" << 0 << false << true << false;
    QTest::newRow("timer.log") << "timer.log" << 0 << false << true << false;
    // CATALOG has no dot and timer.log is lower case, yet both are logs, so the log rule looks at
    // the name's last letters regardless of case.
    QTest::newRow("ends in LOG without dot") << "CATALOG" << 0 << false << true << false;
    // .dat counts as data only when the time falls in the year given as current. A time from the
    // year before, or a time that cannot be read, leaves the file out.
    QTest::newRow("Dyear.dat this year") << "Dyear.dat" << 0 << false << false << true;
    QTest::newRow("Dold.dat last year") << "Dold.dat" << 1 << false << false << false;
    QTest::newRow("dat, unreadable time") << "Dx.dat" << -1 << false << false << false;
    QTest::newRow("lower-case d") << "dlower.dat" << 0 << false << false << true;
    // D followed by the current year's digits makes a file data whatever its extension. Another
    // year's digits or a lower-case d do not, though dlower.dat still counts through the .dat
    // rule.
    QTest::newRow("D + year, any extension") << "D2026backup.bin" << 0 << false << false << true;
    QTest::newRow("D + last year's number") << "D2025backup.bin" << 0 << false << false << false;
    QTest::newRow("d + year is exact case") << "d2026backup.bin" << 0 << false << false << false;
    QTest::newRow("D_task.txt both") << "D_task.txt" << 0 << true << false << true;
    QTest::newRow("D_task last year") << "D_task.txt" << 1 << true << false << false;
    // Pages ending in .htm or .html are not data, even when they start with D or hold the year's
    // digits.
    QTest::newRow("Dsummary.htm") << "Dsummary.htm" << 0 << false << false << false;
    QTest::newRow("D2026.html") << "D2026.html" << 0 << false << false << false;
    QTest::newRow("not D") << "year.dat" << 0 << false << false << false;
    QTest::newRow("app.exe") << "app.exe" << 0 << false << false << false;
}

void tst_ReportText::classify() {
    QFETCH(QString, name);
    QFETCH(int, yearsAgo);
    QFETCH(bool, config);
    QFETCH(bool, log);
    QFETCH(bool, data);
    // The first second of the chosen year puts the time just inside that year. A negative yearsAgo
    // gives an invalid QDateTime.
    const QDateTime modified =
        yearsAgo < 0 ? QDateTime() : QDateTime(QDate(2026 - yearsAgo, 1, 1), QTime(0, 0, 1));
    // The year counted as current is passed as an argument, so a row's outcome depends only on its
    // name and time.
    const FileSections s = ClassifyFile(QStringLiteral("/opt/kestrix/") + name, name, modified, 2026);
    QCOMPARE(s.config, config);
    QCOMPARE(s.log, log);
    QCOMPARE(s.data, data);
}

// Only <, > and & become named entities; quotes, #, ? and % pass through. Each character from 0x7F
// up becomes a decimal reference to its code point, and a surrogate pair gives one reference, so
// U+1F600 becomes &#128512;. Controls other than tab, CR and LF become a question mark.
void tst_ReportText::escapeHtml_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "C:/a b.txt"
                           << "C:/a b.txt";
    QTest::newRow("script") << "<script>alert('x')</script>"
                            << "&lt;script&gt;alert('x')&lt;/script&gt;";
    // An entity already in the text is escaped again, so the input is always treated as plain
    // text.
    QTest::newRow("ampersand before entity") << "&amp; & <B>"
                                             << "&amp;amp; &amp; &lt;B&gt;";
    QTest::newRow("#?%") << "#?%\"="
                         << "#?%\"=";
    QTest::newRow("Latin-1") << QString::fromUtf8("Müller") << "M&#252;ller";
    QTest::newRow("outside the BMP") << QString::fromUtf8("a\xF0\x9F\x98\x80z") << "a&#128512;z";
    QTest::newRow("DEL") << QString(QChar(0x7F)) << "&#127;";
    QTest::newRow("NUL and other controls")
        << QStringLiteral("A=1") + QChar(0) + QStringLiteral("B=2\x1b[31m") << "A=1?B=2?[31m";
    QTest::newRow("tab and line ends") << "a\tb\r\nc"
                                       << "a\tb\r\nc";
}

void tst_ReportText::escapeHtml() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeHtml(text), escaped);
}

// EncodeLinkTarget percent-encodes the UTF-8 bytes of characters that would end a URL part or an
// attribute, and leaves / and letters as they are. EncodeForHtml, used for the mail body, does the
// same except that a space becomes &nbsp; and CR and LF are dropped while a tab stays %09.
void tst_ReportText::linkTarget_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("mailBody");
    QTest::newRow("plain path") << "/opt/kestrix/r.htm"
                                << "/opt/kestrix/r.htm"
                                << "/opt/kestrix/r.htm";
    QTest::newRow("spaces") << "/my files/r.htm"
                            << "/my%20files/r.htm"
                            << "/my&nbsp;files/r.htm";
    QTest::newRow("#?%&") << "/a#b?c%d&e"
                          << "/a%23b%3Fc%25d%26e"
                          << "/a%23b%3Fc%25d%26e";
    QTest::newRow("attribute breakers") << "a>b<c\"d'e=f`g"
                                        << "a%3Eb%3Cc%22d%27e%3Df%60g"
                                        << "a%3Eb%3Cc%22d%27e%3Df%60g";
    QTest::newRow("line ends dropped in the body") << "a\r\nb\tc"
                                                   << "a%0D%0Ab%09c"
                                                   << "ab%09c";
    // ü is C3 BC and ß is C3 9F in UTF-8, and each byte is encoded on its own.
    QTest::newRow("non-ASCII as UTF-8")
        << QString::fromUtf8("/Dokumente/Grüße") << "/Dokumente/Gr%C3%BC%C3%9Fe"
        << "/Dokumente/Gr%C3%BC%C3%9Fe";
}

void tst_ReportText::linkTarget() {
    QFETCH(QString, text);
    QFETCH(QString, link);
    QFETCH(QString, mailBody);
    QCOMPARE(EncodeLinkTarget(text), link);
    QCOMPARE(EncodeForHtml(text), mailBody);
}

// The subject joins the program name, an underscore and the version. The body is a fixed sentence
// around the report path whose spaces all become &nbsp;, which the final check confirms by finding
// no raw space.
void tst_ReportText::mailLink() {
    AppInfo::setProgramName(QStringLiteral("norvane"));
    const QString link = BuildMailLink(QStringLiteral("/opt/kestrix/vozidovirezizor_norvane.htm"));
    // The program name is cleared right after the link is built, so later tests start from an
    // empty name, and the expected string spells the name out.
    AppInfo::setProgramName(QString());
    QCOMPARE(link, QStringLiteral("mailto:support@kestrix.com?subject=norvane_") + AppInfo::versionNumber() +
                       QStringLiteral("&body=NOTE&nbsp;-&nbsp;please&nbsp;attach&nbsp;the&nbsp;report&nbsp;"
                                      "file&nbsp;/opt/kestrix/vozidovirezizor_norvane.htm&nbsp;to&nbsp;"
                                      "this&nbsp;email&nbsp;before&nbsp;sending"));
    QVERIFY(!link.contains(QLatin1Char(' ')));
}

// A maxLines of 0 uses the default of 500, and 1 means no limit. Past the limit, one more line is
// copied before the warning, so 501 and 502 lines both give 501 copied lines. Empty lines count, a
// last line without an end gets one, LF becomes CR LF, and an empty file copies nothing.
void tst_ReportText::fileLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("lines");       // lines copied
    QTest::addColumn<bool>("cutWarning"); // ends with the "not fully loaded" warning

    auto numbered = [](int n, const char *end) {
        QByteArray b;
        for (int i = 1; i <= n; ++i)
            b += "line " + QByteArray::number(i) + end;
        return b;
    };
    QTest::newRow("500 lines") << numbered(500, "\r\n") << 500 << true << 500 << false;
    QTest::newRow("501 lines") << numbered(501, "\r\n") << 500 << true << 501 << true;
    QTest::newRow("502 lines") << numbered(502, "\r\n") << 500 << true << 501 << true;
    QTest::newRow("default limit") << numbered(502, "\r\n") << 0 << false << 501 << true;
    QTest::newRow("no limit") << numbered(700, "\r\n") << 1 << true << 700 << false;
    QTest::newRow("LF only") << numbered(3, "\n") << 500 << true << 3 << false;
    QTest::newRow("no final line end") << QByteArray("a\r\nb\r\nlast") << 500 << true << 3 << false;
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << 500 << false << 3 << false;
    QTest::newRow("empty file") << QByteArray() << 500 << true << 0 << false;
}

// The same lines as the text viewer's loader gives, for every case it can take.
void tst_ReportText::fileLines() {
    QFETCH(QByteArray, content);
    QFETCH(int, maxLines);
    QFETCH(bool, html);
    QFETCH(int, lines);
    QFETCH(bool, cutWarning);
    FakePlatform platform;
    const QString path = platform.path(QStringLiteral("f.txt"));
    QVERIFY(writeAll(path, content));

    // The prefix shows that the call appends rather than replaces; it is removed before the
    // comparison.
    QByteArray out = "head";
    QVERIFY(AppendFileLines(out, path, html, maxLines, true));
    QVERIFY(out.startsWith("head"));
    out.remove(0, 4);
    // The copied part must equal the viewer loader's output for the same arguments, taken as
    // Latin-1 bytes.
    QCOMPARE(out, LoadTextFile(path, true, html, maxLines).toLatin1());
    QCOMPARE(int(out.count("\r\n")), lines);
    // In HTML mode every copied line ends in <BR> before its CR LF; in plain mode no <BR> appears.
    QCOMPARE(out.count("<BR>"), html ? lines : 0);
    // The warning names the limit in force, which is 500 when maxLines is 0.
    const QByteArray warning =
        "WARNING - FILE NOT FULLY LOADED (maxLines = " + QByteArray::number(maxLines == 0 ? 500 : maxLines);
    QCOMPARE(out.endsWith(warning), cutWarning);
}

void tst_ReportText::longLineIsCut() {
    FakePlatform platform;
    const QString path = platform.path(QStringLiteral("big.log"));
    // Well past the line's share, short of the most read of a file.
    QByteArray content(ContentLimits::kMaxReadBytes / 2, 'x');
    content += "\r\n<second>\r\n";
    QVERIFY(writeAll(path, content));
    QByteArray out;
    // The first line is cut to exactly kMaxLineBytes, followed by the cut marker, and copying goes
    // on with the next line.
    QVERIFY(AppendFileLines(out, path, true, 500, true));
    const QList<QByteArray> lines = out.split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the rest after the last line end
    QVERIFY(lines.at(0).startsWith(QByteArray(ContentLimits::kMaxLineBytes, 'x') + " [LINE CUT]<BR>"));
    // The size bound shows that the rest of the long line is dropped rather than kept after the
    // marker.
    QVERIFY(lines.at(0).size() < ContentLimits::kMaxLineBytes + 32);
    // The second line is escaped and keeps its CR, because only the LF was split on.
    QCOMPARE(lines.at(1), QByteArray("&lt;second&gt;<BR>\r"));
}

// Escaped text is longer than the bytes read ("<" is four bytes on the page): the report's share of
// one file has a limit of its own, reached before the most that is read of a file.
void tst_ReportText::fileShareIsCapped() {
    FakePlatform platform;
    const QString path = platform.path(QStringLiteral("many.log"));
    // Each line is 40 KB of '<', which escapes to 160 KB. The file's 1 MB read alone would
    // therefore pass 2 MB on the page, so the per-file share stops the copy first.
    QByteArray line(40 * 1024, '<');
    line += '\n';
    QByteArray content;
    for (int i = 0; i < 200; ++i)
        content += line;
    QVERIFY(writeAll(path, content));
    QByteArray out;
    QVERIFY(AppendFileLines(out, path, true, 500, true));
    // The bound allows up to four escaped lines and 100 bytes past kMaxFileBytes, so the cap need
    // not fall inside a line.
    QVERIFY(out.size() <= ContentLimits::kMaxFileBytes + 4 * line.size() + 100);
    QVERIFY(out.endsWith("WARNING - FILE NOT FULLY LOADED (more than 2 MB)"));
}

void tst_ReportText::onlyRegularFilesAreRead() {
    FakePlatform platform;
    const QString fifo = platform.path(QStringLiteral("pipe.log"));
    // Opening a FIFO for reading waits for a writer, so the test would hang if the call opened it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QDir(platform.folder()).mkdir(QStringLiteral("folder.log")));
    QByteArray out = "x";
    // Neither blocks on the pipe nor reads the folder.
    QVERIFY(!AppendFileLines(out, fifo, true, 500, true));
    QVERIFY(!AppendFileLines(out, platform.path(QStringLiteral("folder.log")), true, 500, true));
    QVERIFY(!AppendFileLines(out, platform.path(QStringLiteral("missing.log")), true, 500, true));
    // Each failing call leaves the buffer exactly as it was.
    QCOMPARE(out, QByteArray("x"));
}

// At most 1 MB of a file is read, whatever it holds: what lies beyond never shows, and a file cut
// there says so. A sparse file of 64 MB without a line end is read no further either.
void tst_ReportText::readStopsAtOneMegabyte_data() {
    QTest::addColumn<QByteArray>("tail");   // after 1 MB less 16 bytes of 15-byte lines
    QTest::addColumn<qint64>("sparseSize"); // grown to this size afterwards (0: not grown)
    QTest::addColumn<QByteArray>("lastShown");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    // filler is the number of 15-byte lines in 1 MB less 16 bytes: 1,048,560 / 15 = 69,904
    // exactly. The tail therefore starts 16 bytes before the limit, as the size check in the test
    // confirms.
    const int filler = int((ContentLimits::kMaxReadBytes - 16) / 15);
    // A 16-byte tail ends exactly at the limit, so nothing is cut and the last line gets CR LF.
    QTest::newRow("exactly 1 MB") << QByteArray("LAST-LINE-ABCDE\n") << qint64(0)
                                  << QByteArray("LAST-LINE-ABCDE\r\n") << filler + 1 << false;
    // One byte past the limit makes a cut: the Z never shows and no part line is added.
    QTest::newRow("one byte more") << QByteArray("LAST-LINE-ABCDE\nZ") << qint64(0)
                                   << QByteArray("LAST-LINE-ABCDE\r\n") << filler + 1 << true;
    // The tail's sixteenth byte, F, is the last one read. The line is shown up to it and given a
    // line end, and then the warning follows.
    QTest::newRow("the line at the limit is kept up to it")
        << QByteArray("LAST-LINE-ABCDEFGHZ\n") << qint64(0) << QByteArray("LAST-LINE-ABCDEF\r\n")
        << filler + 1 << true;
    // A sparse file reads as zero bytes with no line end. Its single line is cut at the line limit
    // and counted once, with no more than 1 MB read.
    QTest::newRow("sparse, no line end")
        << QByteArray() << qint64(64) * 1024 * 1024 << QByteArray(" [LINE CUT]\r\n") << 1 << true;
}

void tst_ReportText::readStopsAtOneMegabyte() {
    QFETCH(QByteArray, tail);
    QFETCH(qint64, sparseSize);
    QFETCH(QByteArray, lastShown);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    FakePlatform platform;
    const QString path = platform.path(QStringLiteral("big.log"));
    QByteArray content;
    if (sparseSize == 0) {
        content.reserve(ContentLimits::kMaxReadBytes + tail.size());
        while (content.size() < ContentLimits::kMaxReadBytes - 16)
            content += "0123456789abcd\n";
        QCOMPARE(content.size(), ContentLimits::kMaxReadBytes - 16);
        content += tail;
    }
    QVERIFY(writeAll(path, content));
    if (sparseSize > 0)
        QVERIFY(QFile::resize(path, sparseSize));

    QByteArray out;
    // Plain mode with maxLines 1 removes the line limit, so only the byte limit can stop the copy.
    QVERIFY(AppendFileLines(out, path, false, 1, true));
    const QByteArray warning = "WARNING - FILE NOT FULLY LOADED (more than 1 MB)";
    QCOMPARE(out.endsWith(warning), cut);
    if (cut)
        out.chop(warning.size());
    QVERIFY2(out.endsWith(lastShown), out.right(40).constData());
    QVERIFY(!out.contains('Z'));
    // Each copied line, the cut one included, ends in exactly one LF.
    QCOMPARE(int(out.count('\n')), lines);
}

// What the kernel's file systems hold is never copied: a process's environment among it.
void tst_ReportText::kernelFilesAreNeverRead_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("environment") << QStringLiteral("/proc/self/environ");
    QTest::newRow("process status") << QStringLiteral("/proc/self/status");
    QTest::newRow("machine's memory") << QStringLiteral("/proc/meminfo");
    QTest::newRow("a kernel setting") << QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
}

void tst_ReportText::kernelFilesAreNeverRead() {
    QFETCH(QString, path);
    // A path missing on this machine is skipped rather than failed.
    if (!QFileInfo(path).isFile())
        QSKIP("not on this machine");
    FakePlatform platform;
    QByteArray out = "x";
    QVERIFY(!AppendFileLines(out, path, true, 500, true));
    QCOMPARE(out, QByteArray("x"));
    FileEntry entry;
    entry.path = path;
    // ContentPath refuses the file even when the folder passed is the file's own parent, so the
    // refusal does not come from the file lying outside the folder.
    QCOMPARE(ContentPath(CanonicalFolder(QFileInfo(path).path()), entry), QString());
}

// Where an entry of the folder "inst" may be read: only what lies inside it, after every link and
// ".." on the way is resolved.
void tst_ReportText::contentPathStaysInside_data() {
    QTest::addColumn<QString>("name");     // in inst
    QTest::addColumn<QString>("target");   // a link's target ("" for what is no link)
    QTest::addColumn<QString>("readFrom"); // relative to the base; "" for nowhere
    QTest::newRow("regular file") << "plain.txt"
                                  << ""
                                  << "inst/plain.txt";
    QTest::newRow("link to a file beside it") << "near.txt"
                                              << "plain.txt"
                                              << "inst/plain.txt";
    QTest::newRow("link into a subfolder") << "deep.txt"
                                           << "sub/deeper.txt"
                                           << "inst/sub/deeper.txt";
    // A target that leaves the folder and comes back in is read from where it resolves.
    QTest::newRow("out and back in") << "back.txt"
                                     << "../inst/plain.txt"
                                     << "inst/plain.txt";
    QTest::newRow("link to a file outside") << "out.txt"
                                            << "../outside/secret.txt"
                                            << "";
    QTest::newRow("absolute link outside") << "abs.txt"
                                           << "<base>/outside/secret.txt"
                                           << "";
    // inst2 starts with the same letters as inst but is a different folder, and this row expects
    // no path.
    QTest::newRow("a folder whose name begins alike") << "twin.txt"
                                                      << "../inst2/secret.txt"
                                                      << "";
    QTest::newRow("link to the folder above") << "up.txt"
                                              << "../.."
                                              << "";
    // Links to folders, the listed folder included, give no path, because only regular files are
    // read.
    QTest::newRow("link to the folder itself") << "self.txt"
                                               << "."
                                               << "";
    QTest::newRow("link to a subfolder") << "subdir.txt"
                                         << "sub"
                                         << "";
    QTest::newRow("link to a FIFO beside it") << "pipe-link.log"
                                              << "pipe"
                                              << "";
    // escape is a link to ../outside made by the test, so this path looks inside inst until it is
    // resolved.
    QTest::newRow("through a linked subfolder out") << "via.txt"
                                                    << "escape/secret.txt"
                                                    << "";
    // loop.txt and loop2.txt point at each other, so the path never resolves.
    QTest::newRow("loop") << "loop.txt"
                          << "loop2.txt"
                          << "";
    QTest::newRow("dangling") << "gone.txt"
                              << "missing.txt"
                              << "";
    QTest::newRow("FIFO") << "pipe"
                          << ""
                          << "";
    // A link inside the folder to a kernel file is refused just as the file itself is.
    QTest::newRow("kernel file") << "env.txt"
                                 << "/proc/self/environ"
                                 << "";
}

void tst_ReportText::contentPathStaysInside() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, readFrom);
    FakePlatform platform;
    const QDir base(platform.folder());
    for (const char *dir : {"inst/sub", "outside", "inst2"})
        QVERIFY(base.mkpath(QLatin1String(dir)));
    for (const char *file :
         {"inst/plain.txt", "inst/sub/deeper.txt", "outside/secret.txt", "inst2/secret.txt"})
        QVERIFY(writeAll(base.filePath(QLatin1String(file)), "x"));
    QCOMPARE(::mkfifo(QFile::encodeName(base.filePath(QStringLiteral("inst/pipe"))).constData(), 0600), 0);
    const std::pair<const char *, const char *> links[] = {
        {"inst/escape", "../outside"}, {"inst/loop.txt", "loop2.txt"}, {"inst/loop2.txt", "loop.txt"}};
    for (const auto &[link, to] : links)
        QCOMPARE(::symlink(to, QFile::encodeName(base.filePath(QLatin1String(link))).constData()), 0);
    const QString at = base.filePath(QStringLiteral("inst/") + name);
    // Names already made as links above, such as loop.txt, keep their link. For any other name,
    // the row's target is linked, with <base> replaced by the absolute base folder.
    if (!target.isEmpty() && !QFileInfo(at).isSymLink()) {
        target.replace(QStringLiteral("<base>"), base.path());
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
    }

    const QString inst = base.filePath(QStringLiteral("inst"));
    // The entry comes from ReadFolderEntries, so ContentPath gets an entry as the listing builds
    // it.
    const QList<FileEntry> entries = ReadFolderEntries(inst);
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const FileEntry &e) { return e.name == name; });
    QVERIFY(found != entries.end());
    // The expected path is canonical, so a link row expects its resolved target.
    const QString expected =
        readFrom.isEmpty() ? QString() : QFileInfo(base.filePath(readFrom)).canonicalFilePath();
    // A readFrom that names no existing file would give an empty expected path and make the row
    // pass for the wrong reason.
    QVERIFY(readFrom.isEmpty() || !expected.isEmpty());
    // The folder is found by any of its names.
    QCOMPARE(ContentPath(CanonicalFolder(inst), *found), expected);
    QCOMPARE(ContentPath(CanonicalFolder(inst + QStringLiteral("/sub/..")), *found), expected);
}

// A line of a file as the page shows it: the diary's fields apart, NULs and controls visible.
void tst_ReportText::fileText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Character 31 separates the diary's fields, and each becomes " | ", a trailing one included.
    const QChar us(31);
    QTest::newRow("diary fields") << QStringLiteral("A0001") + us + QStringLiteral("20261212") + us +
                                         QStringLiteral("Tea") + us
                                  << "A0001 | 20261212 | Tea | ";
    QTest::newRow("one NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "a\\x00b";
    // A run of more than one NUL is shown once, followed by " x " and the run's length.
    QTest::newRow("a run of NULs") << QStringLiteral("a") + QString(5, QChar(0)) + QStringLiteral("b")
                                   << "a\\x00 x 5b";
    QTest::newRow("two runs") << QString(QChar(0)) + QStringLiteral("-") + QString(2, QChar(0))
                              << "\\x00-\\x00 x 2";
    // ESC and other controls become \x followed by two upper-case hex digits, unlike EscapeHtml,
    // which turns them into a question mark.
    QTest::newRow("escape sequence") << QStringLiteral("B=2\x1b[31m") << "B=2\\x1B[31m";
    QTest::newRow("other controls") << QString(QChar(1)) + QChar(0x1e) << "\\x01\\x1E";
    QTest::newRow("tab and CR kept") << "a\tb\rc"
                                     << "a\tb\rc";
    // The field separator rule and HTML escaping apply together.
    QTest::newRow("markup still escaped")
        << QStringLiteral("<b>") + us + QStringLiteral("&") << "&lt;b&gt; | &amp;";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Müller") << "M&#252;ller";
}

void tst_ReportText::fileText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(EscapeFileText(text), shown);
}

// A file that cannot be read adds nothing, and the note says why.
void tst_ReportText::unreadableFileSaysWhy_data() {
    QTest::addColumn<QString>("name"); // "name/": a folder; "name|": a FIFO; "plain/x": under a file
    QTest::addColumn<QString>("note");
    QTest::newRow("a folder") << "folder.log/"
                              << "not a regular file";
    QTest::newRow("a FIFO") << "pipe.log|"
                            << "not a regular file";
    QTest::newRow("missing") << "missing.log"
                             << "no longer there";
    // A path under a regular file fails with ENOTDIR, which counts as "no longer there".
    QTest::newRow("under a regular file") << "plain/x.log"
                                          << "no longer there";
}

void tst_ReportText::unreadableFileSaysWhy() {
    QFETCH(QString, name);
    QFETCH(QString, note);
    FakePlatform platform;
    QVERIFY(writeAll(platform.path(QStringLiteral("plain")), "x"));
    QString path = platform.path(name);
    // The trailing / or | only marks what kind of entry to make, and it is chopped off before use.
    if (name.endsWith(QLatin1Char('/'))) {
        path.chop(1);
        QVERIFY(QDir().mkpath(path));
    } else if (name.endsWith(QLatin1Char('|'))) {
        path.chop(1);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // The head reader and the tail reader must both refuse the path and give the same note.
    for (const bool tail : {false, true}) {
        QByteArray out = "x";
        // The note starts as "unset" so the comparison proves the call wrote it.
        QString got = QStringLiteral("unset");
        QVERIFY(!(tail ? AppendFileTail(out, path, true, 500, true, &got)
                       : AppendFileLines(out, path, true, 500, true, &got)));
        QCOMPARE(out, QByteArray("x"));
        QCOMPARE(got, note);
    }
    // A file that is read whole has no note.
    QVERIFY(writeAll(platform.path(QStringLiteral("fine.log")), "a\r\n"));
    QByteArray out;
    QString got = QStringLiteral("unset");
    QVERIFY(AppendFileLines(out, platform.path(QStringLiteral("fine.log")), true, 500, true, &got));
    // A successful read sets the note to an empty string.
    QCOMPARE(got, QString());
}

// The words for what stopped the open (a file the user may not read cannot be made here: tests
// run as root).
void tst_ReportText::unreadableReason_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    // EINVAL, ELOOP and EISDIR all read as "not a regular file". ENOENT and ENOTDIR both mean the
    // path is gone, and EIO has words of its own.
    QTest::newRow("EACCES") << EACCES << "permission denied";
    QTest::newRow("EPERM") << EPERM << "permission denied";
    QTest::newRow("EINVAL (special file)") << EINVAL << "not a regular file";
    QTest::newRow("ELOOP (a link)") << ELOOP << "not a regular file";
    QTest::newRow("EISDIR") << EISDIR << "not a regular file";
    QTest::newRow("ENOENT") << ENOENT << "no longer there";
    QTest::newRow("ENOTDIR") << ENOTDIR << "no longer there";
    QTest::newRow("EIO") << EIO << "input/output error";
}

void tst_ReportText::unreadableReason() {
    QFETCH(int, code);
    QFETCH(QString, reason);
    QCOMPARE(UnreadableReason(code), reason);
}

// A log shows its newest lines, after a line that counts the ones before them.
void tst_ReportText::logTail_data() {
    QTest::addColumn<int>("lineCount"); // "line 1" ... in the file, CR LF after each
    QTest::addColumn<bool>("finalLineEnd");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("earlier"); // the count line's number; 0: no count line
    QTest::addColumn<int>("first");   // the lines shown
    QTest::addColumn<int>("last");
    QTest::newRow("fewer than the limit") << 3 << true << 500 << 0 << 1 << 3;
    QTest::newRow("exactly the limit") << 500 << true << 500 << 0 << 1 << 500;
    QTest::newRow("one more") << 501 << true << 500 << 1 << 2 << 501;
    QTest::newRow("many more") << 1234 << true << 500 << 734 << 735 << 1234;
    QTest::newRow("last line without end") << 600 << false << 500 << 100 << 101 << 600;
    // maxLines 0 means 500, so 502 - 500 = 2 earlier lines.
    QTest::newRow("default limit") << 502 << true << 0 << 2 << 3 << 502;
    // maxLines 1 removes the limit, so all 700 lines show with no count line.
    QTest::newRow("no limit") << 700 << true << 1 << 0 << 1 << 700;
    // A first of 1 and a last of 0 make the loop below empty, so only the prefix is expected.
    QTest::newRow("empty file") << 0 << true << 500 << 0 << 1 << 0;
}

void tst_ReportText::logTail() {
    QFETCH(int, lineCount);
    QFETCH(bool, finalLineEnd);
    QFETCH(int, maxLines);
    QFETCH(int, earlier);
    QFETCH(int, first);
    QFETCH(int, last);
    FakePlatform platform;
    const QString path = platform.path(QStringLiteral("timer.log"));
    QByteArray content;
    for (int i = 1; i <= lineCount; ++i)
        content += "line " + QByteArray::number(i) + "\r\n";
    if (!finalLineEnd)
        content.chop(2);
    QVERIFY(writeAll(path, content));

    // The expected output is the prefix, a count line when lines were skipped, then each shown
    // line ending in <BR> and CR LF.
    QByteArray want = "head";
    if (earlier > 0)
        want += "(" + QByteArray::number(earlier) + " earlier lines not shown)<BR>\r\n";
    for (int i = first; i <= last; ++i)
        want += "line " + QByteArray::number(i) + "<BR>\r\n";
    QByteArray out = "head";
    QString note = QStringLiteral("unset");
    QVERIFY(AppendFileTail(out, path, true, maxLines, true, &note));
    QCOMPARE(out, want);
    // A tail read that needed no cut leaves the note empty.
    QCOMPARE(note, QString());
}

// Of a log longer than what is read, the newest lines of its last megabyte, with every line before
// them counted; the line the megabyte begins in counts among them.
void tst_ReportText::logTailOfALongLog() {
    FakePlatform platform;
    const QString path = platform.path(QStringLiteral("big.log"));
    QByteArray content;
    int lines = 0;
    // Each line is 19 bytes ("entry ", seven digits, " <x>", CR LF), and the file grows to at
    // least three read limits, so the last megabyte begins partway through a line.
    while (content.size() < 3 * ContentLimits::kMaxReadBytes) {
        ++lines;
        content += "entry " + QByteArray::number(lines).rightJustified(7, '0') + " <x>\r\n";
    }
    QVERIFY(writeAll(path, content));
    QByteArray out;
    QString note;
    QVERIFY(AppendFileTail(out, path, true, 500, true, &note));
    // Only the note tells of the 1 MB cut; the page carries no WARNING line, as the last check
    // confirms.
    QCOMPARE(note, QStringLiteral("cut at 1 MB"));
    const QList<QByteArray> shown = out.split('\n');
    QCOMPARE(shown.size(), 502); // the count line, 500 lines and what follows the last line end
    // The count is lines - 500, so it covers the lines before the last megabyte even though those
    // were never read.
    QCOMPARE(shown.at(0), "(" + QByteArray::number(lines - 500) + " earlier lines not shown)<BR>\r");
    // The first shown line is number lines - 499, zero-padded to seven digits, with its markup
    // escaped.
    QCOMPARE(shown.at(1),
             "entry " + QByteArray::number(lines - 499).rightJustified(7, '0') + " &lt;x&gt;<BR>\r");
    QCOMPARE(shown.at(500), "entry " + QByteArray::number(lines).rightJustified(7, '0') + " &lt;x&gt;<BR>\r");
    QVERIFY(!out.contains("WARNING"));
}

QTEST_GUILESS_MAIN(tst_ReportText)
#include "tst_reporttext.moc"
