/*
 * Writes a report into a temporary folder whose file names, file contents and process list hold
 * markup, then has a headless browser load the page and print its DOM. The test checks the
 * browser's log and the dumped DOM. The report must be written before the browser starts, because
 * the browser loads the file at the path ReportPath gives for the output folder. A missing browser
 * skips the test before any file is made.
 */
#include "fakes.h"

#include "norvane/reportwriter.h"
#include "support/appinfo.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The report as a browser sees it: headless Chromium loads it without a console error, the file
// table keeps its rows, and what the files hold stays text. Skipped where Chromium is missing.
class tst_ReportRender : public QObject {
    Q_OBJECT
private slots:
    void loadsInABrowser();
};

void tst_ReportRender::loadsInABrowser() {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed");
    FakePlatform platform;
    AppInfo::setProgramName(QStringLiteral("norvane"));
    const QDir base(platform.folder());
    QVERIFY(base.mkpath(QStringLiteral("inst")));
    QVERIFY(base.mkpath(QStringLiteral("out")));
    // The content holds a script, an image with an error handler and closing table tags. Had any
    // of it become markup, the DOM would gain the data-pwned attribute or a changed title, or the
    // file table would close early.
    QVERIFY(writeAll(base.filePath(QStringLiteral("inst/evil.txt")),
                     "<script>document.body.setAttribute('data-pwned','yes')</script>\r\n"
                     "<img src=x onerror=\"document.title='pwned'\">\r\n</td></tr></TABLE><H1>fake\r\n"));
    // The file name itself holds markup and an ampersand, so name escaping is checked as well as
    // content escaping. The content is UTF-8 and checks that the encoding survives.
    QVERIFY(writeAll(base.filePath(QStringLiteral("inst/<b>name & more.log")), "\xC3\xA9t\xC3\xA9\r\n"));
    // Thirty one-byte files plus the two above make 32 file rows. With the header row, that gives
    // the 33 rows counted below.
    for (int i = 0; i < 30; ++i)
        QVERIFY(writeAll(base.filePath(QStringLiteral("inst/f%1.bin").arg(i)), "x"));

    ReportJob job;
    job.programFolder = platform.folder();
    job.outputFolder = base.filePath(QStringLiteral("out"));
    // One folder is created and one is not, each paired with its flag, so the report lists a
    // folder that exists and one that does not.
    job.folders = {{base.filePath(QStringLiteral("inst")), true},
                   {base.filePath(QStringLiteral("gone")), false}};
    job.now = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    job.machine.processes = {QStringLiteral("/usr/bin/<x>")};
    QVERIFY(WriteReport(job));

    QProcess browser;
    browser.setProgram(chromium);
    // --dump-dom prints the DOM after load to standard output, and stderr logging carries console
    // messages for the log check. The profile folder lies inside the temporary folder.
    browser.setArguments(
        {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
         QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
         QStringLiteral("--user-data-dir=") + base.filePath(QStringLiteral("profile")),
         QStringLiteral("--dump-dom"), QUrl::fromLocalFile(ReportPath(job.outputFolder)).toString()});
    browser.start();
    // A browser that runs past 90 seconds fails the test.
    QVERIFY(browser.waitForFinished(90000));
    QCOMPARE(browser.exitStatus(), QProcess::NormalExit);
    QCOMPARE(browser.exitCode(), 0);
    const QByteArray dom = browser.readAllStandardOutput();
    const QByteArray log = browser.readAllStandardError();
    // Any console line or uncaught error fails the test, and the message shows the log.
    QVERIFY2(!log.contains("CONSOLE") && !log.contains("Uncaught"), log.constData());

    QVERIFY(dom.contains("List of Kestrix Folders Found"));
    QVERIFY(!dom.contains("data-pwned=\"yes\""));
    QVERIFY(!dom.contains("<title>pwned"));
    QVERIFY(!dom.contains("<script"));
    QVERIFY(!dom.contains("<img"));
    QVERIFY(!dom.contains("<b>name"));
    QVERIFY(dom.contains("&lt;b&gt;name &amp; more.log"));
    QVERIFY(dom.contains(QString::fromUtf8("été").toUtf8()));
    // The header row and one table row per file, and the content sections still after the table.
    const qsizetype table = dom.indexOf("bgcolor=\"#CCFFFF\"");
    const qsizetype end = dom.indexOf("</table>", table);
    QVERIFY(table > 0 && end > table);
    // Rows are counted only between the table's marker colour and its first closing tag. If a
    // closing tag from the file were injected, the table would end early and this count would
    // drop.
    QCOMPARE(dom.mid(table, end - table).count("<tr>"), 33);
    QVERIFY(dom.mid(table, end - table).contains("<tr><th>Name</th><th>Size (bytes)</th>"));
    QVERIFY(dom.indexOf("Contents of Log Files</h2>") > end);
    // The dump writes tags in lower case, so an H1 from the file that had become an element would
    // show up here as <h1>fake.
    QCOMPARE(dom.count("<h1>fake"), 0);
}

QTEST_GUILESS_MAIN(tst_ReportRender)
#include "tst_reportrender.moc"
