/*
 * Drives the configuration report window frmReportConfiguration under a FakePlatform, whose
 * prompter records boxes (asked, with answers queued through answer()) and whose launcher records
 * launches instead of acting. WindowFixture lays out a program folder with settings, a log, timer
 * files, a diary ini naming a data folder, and an install tree, and supplies FolderCandidates. The
 * tests cover the starting layout, the question on unticking a folder, bulk ticking, writing and
 * opening the report, the box shown when it cannot be opened, falling back to a per-user folder,
 * progress painting, and replacing links and FIFOs that sit where the window's own files go. One
 * test installs the real ProcessLauncher and restores the fake afterwards.
 */
#include "fakes.h"
#include "readability.h"

#include "norvane/frmreportconfiguration.h"
#include "support/appinfo.h"
#include "support/platform.h"
#include "support/processlauncher.h"
#include "support/regularfile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
using Answer = Prompter::Answer;

// Fixed MachineFacts, handed to setFactsSource as a function pointer, so the report's content does
// not depend on the host. ramBlock matches what RamReport gives for an all-zero status, and 5000
// MB free shows as "5,000 MB".
MachineFacts fixedFacts() {
    MachineFacts m;
    m.userName = QStringLiteral("tester");
    m.computerName = QStringLiteral("testbox");
    m.windowsFolder = QStringLiteral("/etc/");
    m.platformFamily = 2;
    m.ramBlock = QStringLiteral(" % used<BR>");
    m.processes = {QStringLiteral("/usr/bin/alpha"), QStringLiteral("/usr/lib/beta")};
    m.drives = {{QStringLiteral("/"), 5000}};
    return m;
}

// A prepared program folder: settings, a log, a timer file and the diary program's settings that
// name a data folder; an install tree beside it.
class WindowFixture : public FakePlatform {
public:
    // The program name fixes the window's own file names (norvane.log,
    // vozidovirezizor_norvane.htm). The fixed clock keeps report times stable. The diary folder is
    // not a candidate: it enters the folder list only through datapath=diary in orlith.ini.
    WindowFixture() {
        AppInfo::setProgramName(QStringLiteral("norvane"));
        const QDir base(folder());
        base.mkpath(QStringLiteral("MyTimers"));
        base.mkpath(QStringLiteral("install/sub"));
        base.mkpath(QStringLiteral("diary"));
        writeAll(path(QStringLiteral("timer.ini")), "[General]\r\nLoadAtStartup=1\r\n");
        writeAll(path(QStringLiteral("timer.log")), "20261212,10:00:00,timer,started\r\n");
        writeAll(path(QStringLiteral("orlith.ini")), "[diary]\r\ndatapath=diary\r\n");
        writeAll(path(QStringLiteral("install/sub/Tea.TMR")), "Title=Tea\r\n");
        writeAll(path(QStringLiteral("MyTimers/Green tea.TMR")), "Title=Green tea\r\nStop=10:10:00\r\n");
        writeAll(path(QStringLiteral("MyTimers/Green tea.STARTUP.TMR")), "Title=Green tea\r\nRunning=1\r\n");
        writeAll(path(QStringLiteral("diary/D2026data.dat")), "DIARY-LINE\r\n");
        clock.setNow(QStringLiteral("2026-12-12T14:00:00"));
        candidates.programFolder = folder();
        candidates.installTrees = {path(QStringLiteral("install"))};
    }
    // Holds only the program folder and one install tree, with no documents tree and no per-user
    // data folder.
    FolderCandidates candidates;
};

// Looks the list up by object name. Callers dereference the result, so a renamed control would
// crash the test rather than fail it.
QTreeWidget *folderList(QWidget &w) {
    return w.findChild<QTreeWidget *>(QStringLiteral("lvFolders"));
}
QTextEdit *info(QWidget &w) {
    return w.findChild<QTextEdit *>(QStringLiteral("txtInfo"));
}
// One mark per top-level row in list order: "x" for checked, "-" for anything else.
QStringList ticks(QWidget &w) {
    QStringList t;
    QTreeWidget *lv = folderList(w);
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        t << (lv->topLevelItem(i)->checkState(0) == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
    return t;
}
QStringList itemsOf(QListWidget *list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}
// Records the text of a text box each time it is painted.
class PaintRecorder : public QObject {
public:
    // The filter goes on the viewport because a QTextEdit paints there, not on the widget itself.
    explicit PaintRecorder(QTextEdit *box) : m_box(box) { box->viewport()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        // A text is recorded only when it differs from the last one recorded, so repeated paints
        // of the same text add one entry.
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_box->toPlainText()))
            texts << m_box->toPlainText();
        // Returning false lets the paint go ahead.
        return false;
    }
    QStringList texts;

private:
    QTextEdit *m_box;
};
} // namespace

class tst_FrmReport : public QObject {
    Q_OBJECT
private slots:
    void startingView();
    void tickingQuestion();
    void rightClickOnResetTicksOrUnticksAll();
    void createReportWritesAndOpensIt();
    void readableUnderADarkPalette();
    void noBrowserNamesTheReportAndOffersItsFolder_data();
    void noBrowserNamesTheReportAndOffersItsFolder();
    void readOnlyProgramFolderUsesTheUsersFolder();
    void nothingWritableIsNamedAndNothingOpened();
    void realOpenerIsStartedWithoutWaiting();
    void progressIsPaintedWhileTheReportIsWritten();
    void ownFilesAreNeverWrittenThroughWhatIsInTheirPlace_data();
    void ownFilesAreNeverWrittenThroughWhatIsInTheirPlace();
};

// Rows are the program folder, the install tree and its subfolder, the timers folder, and the
// diary data folder from the datapath. All rows start ticked and no question is asked. The
// introduction is compared with CRLF turned into LF, because QTextEdit's plain text uses "\n".
void tst_FrmReport::startingView() {
    WindowFixture fx;
    frmReportConfiguration w(fx.candidates);
    QCOMPARE(w.windowTitle(), QStringLiteral("Configuration Report - ") + AppInfo::versionText());
    QCOMPARE(w.size(), QSize(490, 388));
    // The labels and lists that are hidden at start are the ones shown once a report exists.
    const struct {
        const char *name;
        QRect place;
        bool hidden;
    } controls[] = {
        {"txtInfo", {6, 6, 343, 118}, false},      {"cmdGather", {354, 6, 121, 25}, false},
        {"cmdReset", {354, 42, 55, 25}, false},    {"cmdExit", {420, 42, 55, 25}, false},
        {"lvFolders", {12, 126, 343, 235}, false}, {"Label1(0)", {12, 210, 469, 13}, true},
        {"lstApps", {12, 222, 469, 69}, true},     {"Label1(1)", {12, 300, 469, 13}, true},
        {"lstFiles", {12, 312, 469, 69}, true},    {"lstDrives", {360, 102, 115, 95}, true},
    };
    for (const auto &c : controls) {
        QWidget *widget = w.findChild<QWidget *>(QLatin1String(c.name));
        QVERIFY2(widget, c.name);
        QCOMPARE(widget->geometry(), c.place);
        QCOMPARE(widget->isHidden(), c.hidden);
    }
    QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("cmdExit"))->text(), QStringLiteral("E&xit"));
    QCOMPARE(info(w)->toPlainText(), frmReportConfiguration::IntroductionText().replace(
                                         QStringLiteral("\r\n"), QStringLiteral("\n")));

    QTreeWidget *lv = folderList(w);
    QCOMPARE(lv->headerItem()->text(0), QStringLiteral("List of Folders to Examine"));
    QStringList texts;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        texts << lv->topLevelItem(i)->text(0);
    QCOMPARE(texts, QStringList({fx.folder(), fx.path(QStringLiteral("install")),
                                 fx.path(QStringLiteral("install/sub")), fx.path(QStringLiteral("MyTimers")),
                                 fx.path(QStringLiteral("diary"))}));
    QCOMPARE(ticks(w), QStringList({"x", "x", "x", "x", "x"}));
    QTreeWidgetItem *data = lv->topLevelItem(4);
    QCOMPARE(data->foreground(0).color(), QColor(Qt::blue));
    QCOMPARE(data->toolTip(0), QStringLiteral("Datapath from ") + fx.folder());
    QCOMPARE(lv->topLevelItem(0)->toolTip(0), QString());
    QVERIFY(fx.prompter.asked.isEmpty());
}

// The answer is queued before the change because the question is asked from within the check-state
// change itself. "No" keeps the untick and "Yes" ticks the row again.
void tst_FrmReport::tickingQuestion() {
    WindowFixture fx;
    frmReportConfiguration w(fx.candidates);
    fx.prompter.answer(Answer::No);
    folderList(w)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(fx.prompter.asked.size(), 1);
    QCOMPARE(fx.prompter.asked.at(0).title, QStringLiteral("All Paths should be Ticked"));
    QCOMPARE(
        fx.prompter.asked.at(0).text,
        QStringLiteral("Please leave all checkboxes ticked in order to get\r\nan accurate picture of what "
                       "the problem may be.\r\n\r\nDo you want to leave all items ticked?"));
    QCOMPARE(fx.prompter.asked.at(0).buttons, Prompter::Buttons::YesNo);
    QCOMPARE(ticks(w), QStringList({"x", "-", "x", "x", "x"}));

    fx.prompter.answer(Answer::Yes);
    folderList(w)->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(fx.prompter.asked.size(), 2);
    QCOMPARE(ticks(w), QStringList({"x", "x", "x", "x", "x"}));

    // Reset leaves the ticks alone.
    fx.prompter.answer(Answer::No);
    folderList(w)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // A left click on Reset neither re-ticks the row nor asks anything further, so the count stays
    // at three.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
    QCOMPARE(ticks(w), QStringList({"-", "x", "x", "x", "x"}));
    QCOMPARE(fx.prompter.asked.size(), 3);
}

// Each right-button press toggles every row at once, first unticking all and then ticking all.
void tst_FrmReport::rightClickOnResetTicksOrUnticksAll() {
    WindowFixture fx;
    frmReportConfiguration w(fx.candidates);
    auto *reset = w.findChild<QPushButton *>(QStringLiteral("cmdReset"));
    QTest::mousePress(reset, Qt::RightButton);
    QCOMPARE(ticks(w), QStringList({"-", "-", "-", "-", "-"}));
    QTest::mousePress(reset, Qt::RightButton);
    QCOMPARE(ticks(w), QStringList({"x", "x", "x", "x", "x"}));
    QVERIFY(fx.prompter.asked.isEmpty()); // the user's own bulk change is not questioned
}

// Row 1 (the install tree) is unticked. The report still names it, in grey and without an anchor,
// and its subfolder keeps its own section. Sections are numbered by list position: files001 is the
// program folder, files002 (the unticked row) is absent, files003 is install/sub, files004 is
// MyTimers and files005 is the diary.
void tst_FrmReport::createReportWritesAndOpensIt() {
    WindowFixture fx;
    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    fx.prompter.answer(Answer::No);
    folderList(w)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdGather")), Qt::LeftButton);

    const QString report = fx.path(QStringLiteral("vozidovirezizor_norvane.htm"));
    QCOMPARE(w.reportPath(), report);
    QCOMPARE(fx.launcher.launches.size(), 1);
    QCOMPARE(fx.launcher.launches.at(0).kind, FakeLauncher::Launch::Document);
    QCOMPARE(fx.launcher.launches.at(0).target, report);
    // The window is never shown, so the text box may be invisible while its parent is.
    QVERIFY(info(w)->isVisible() || !w.isVisible());
    QVERIFY(info(w)->toPlainText().contains(report));
    QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("cmdGather"))->isEnabled());
    QVERIFY(folderList(w)->isHidden());
    QCOMPARE(itemsOf(w.findChild<QListWidget *>(QStringLiteral("lstApps"))), fixedFacts().processes);
    QCOMPARE(itemsOf(w.findChild<QListWidget *>(QStringLiteral("lstDrives"))), QStringList{"/"});
    // The files of the last folder reported: the data folder.
    QCOMPARE(itemsOf(w.findChild<QListWidget *>(QStringLiteral("lstFiles"))),
             QStringList{fx.path(QStringLiteral("diary/D2026data.dat"))});
    // The process list's copy has CRLF line ends.
    QCOMPARE(readAll(fx.path(QStringLiteral("_tmpApps.txt"))),
             QByteArray("/usr/bin/alpha\r\n/usr/lib/beta\r\n"));

    const QByteArray page = readAll(report);
    const QByteArray install = fx.path(QStringLiteral("install")).toLatin1();
    QVERIFY(page.contains("<font color=#C0C0C0>" + install + "</font><BR>"));
    QVERIFY(page.contains("<a href=#files003>" + install + "/sub</a><BR>"));
    QVERIFY(page.contains("<a name=files001><H1>" + fx.folder().toLatin1() + "</H1>"));
    QVERIFY(!page.contains("name=files002"));
    QVERIFY(
        page.contains("<a name=files004><H1>" + fx.path(QStringLiteral("MyTimers")).toLatin1() + "</H1>"));
    QVERIFY(page.contains("<a name=files005><H1>" + fx.path(QStringLiteral("diary")).toLatin1() + "</H1>"));
    // The saved timers and the timers of the last run, with what they hold.
    for (const char *name : {"MyTimers/Green tea.TMR", "MyTimers/Green tea.STARTUP.TMR"})
        QVERIFY2(page.contains("<H3>" + fx.path(QLatin1String(name)).toLatin1() + "</H3>"), name);
    QVERIFY(page.contains("<TR><TD>Green tea.TMR</td><td>"));
    QVERIFY(page.contains("Title=Green tea<BR>\r\nStop=10:10:00<BR>"));
    QVERIFY(page.contains("Title=Green tea<BR>\r\nRunning=1<BR>"));
    QVERIFY(page.contains("<TR><TD>timer.ini</td><td>"));
    QVERIFY(page.contains("<H3>" + fx.path(QStringLiteral("install/sub/Tea.TMR")).toLatin1() + "</H3>"));
    QVERIFY(page.contains("[General]<BR>\r\nLoadAtStartup=1<BR>"));
    QVERIFY(page.contains("20261212,10:00:00,timer,started<BR>"));
    QVERIFY(page.contains("DIARY-LINE<BR>"));
    QVERIFY(page.contains("/usr/bin/alpha<BR>\r\n/usr/lib/beta<BR>\r\n"));
    QVERIFY(page.contains("Free Space on / = 5,000 MB<BR>"));
    QVERIFY(page.endsWith("</BODY></HTML>\r\n"));
    QVERIFY(QFile::exists(fx.path(QStringLiteral("style.css"))));

    // Reset and once more: a fresh report with every process once.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
    QVERIFY(w.findChild<QPushButton *>(QStringLiteral("cmdGather"))->isEnabled());
    QVERIFY(!folderList(w)->isHidden());
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdGather")), Qt::LeftButton);
    QCOMPARE(readAll(report).count("/usr/bin/alpha<BR>"), 1);
    QCOMPARE(itemsOf(w.findChild<QListWidget *>(QStringLiteral("lstApps"))).size(), 2);
    QCOMPARE(fx.launcher.launches.size(), 2);
}

// With no browser to show it, whether the desktop says so at once or a moment later, a box names
// the report's path and the reason, and offers the report's folder or a copy of the path.
void tst_FrmReport::noBrowserNamesTheReportAndOffersItsFolder_data() {
    // "later" makes the launcher first report success and then emit failedLater, while the other
    // rows fail at once with NoAssociation.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("later");
    QTest::newRow("open the folder") << int(Answer::Yes) << false;
    QTest::newRow("copy the path, failure told later") << int(Answer::No) << true;
    QTest::newRow("close") << int(Answer::Cancel) << false;
}
void tst_FrmReport::noBrowserNamesTheReportAndOffersItsFolder() {
    QFETCH(int, answer);
    QFETCH(bool, later);
    WindowFixture fx;
    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    // Seeded so that only the Copy Path answer changes the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    fx.prompter.answer(Answer(answer));
    if (!later)
        fx.launcher.result = Launcher::NoAssociation;
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdGather")), Qt::LeftButton);
    const QString report = fx.path(QStringLiteral("vozidovirezizor_norvane.htm"));
    if (later)
        Q_EMIT fx.launcher.failedLater(report, Launcher::NoAssociation);
    // drain runs boxes that were queued rather than shown at once, so the box from failedLater is
    // shown too.
    fx.prompter.drain();

    const Prompter::Box box = fx.prompter.asked.last();
    QCOMPARE(box.title, QStringLiteral("The report cannot be shown"));
    QVERIFY2(box.text.contains("\r\n" + report + "\r\n") &&
                 box.text.contains(QStringLiteral("(No association for file extension)")),
             qPrintable(box.text));
    QCOMPARE(box.buttonTexts, (QStringList{"Open Folder", "Copy Path", "Close"}));
    QCOMPARE(fx.launcher.launches.first().target, report);
    // Open Folder is a second launch, of the program folder as a Document.
    const bool opened = fx.launcher.launches.size() == 2 &&
                        fx.launcher.launches.last().kind == FakeLauncher::Launch::Document &&
                        fx.launcher.launches.last().target == fx.folder();
    QCOMPARE(opened, Answer(answer) == Answer::Yes);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             Answer(answer) == Answer::No ? report : QStringLiteral("before"));
}

// The window paints itself white: its words come with it under a dark desktop palette.
void tst_FrmReport::readableUnderADarkPalette() {
    // The window is made and closed inside the block, so it is destroyed before the desktop
    // palette is restored.
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(DarkDesktopPalette());
    QStringList bad;
    {
        WindowFixture fx;
        frmReportConfiguration w(fx.candidates);
        w.show();
        bad = UnreadableControls(&w);
    }
    QApplication::setPalette(desktop);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
}

void tst_FrmReport::readOnlyProgramFolderUsesTheUsersFolder() {
    WindowFixture fx;
    // A program folder nothing can be written in (root writes anywhere on a disk, so a path that
    // cannot be a folder stands in for a read-only one).
    QVERIFY(writeAll(fx.path(QStringLiteral("plain")), "x"));
    // The report and the fallback folder name are read back as files, so this ordinary file under
    // the fixture must stand in the way of "plain/prog".
    AppInfo::setProgramFolder(fx.path(QStringLiteral("plain/prog")));
    // The fallback folder lies under XDG_DATA_HOME, so pointing it into the fixture keeps the
    // user's real folder untouched.
    qputenv("XDG_DATA_HOME", fx.path(QStringLiteral("xdg")).toUtf8());
    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    w.CreateReport();
    qunsetenv("XDG_DATA_HOME");

    // Every own file (both copies, the style sheet and the log) goes here, and no box is shown.
    const QString own = fx.path(QStringLiteral("xdg/kestrix"));
    const QString report = own + QStringLiteral("/vozidovirezizor_norvane.htm");
    QCOMPARE(w.reportPath(), report);
    QVERIFY(readAll(report).startsWith("<a name=top>"));
    // Both folders are named: support needs to know where the shipped files and the user's are.
    QVERIFY(readAll(report).contains(
        ("<BR>Program Folder (shipped files) = " + fx.path(QStringLiteral("plain/prog"))).toUtf8()));
    QVERIFY(
        readAll(report).contains(("<BR>Data Folder (settings, logs, timers, records) = " + own).toUtf8()));
    QVERIFY(QFile::exists(own + QStringLiteral("/_tmpApps.txt")));
    QVERIFY(QFile::exists(own + QStringLiteral("/_tmpFiles.txt")));
    QVERIFY(QFile::exists(own + QStringLiteral("/style.css")));
    QVERIFY(readAll(own + QStringLiteral("/norvane.log")).contains("Creating deafult style.css"));
    QCOMPARE(fx.launcher.launches.size(), 1);
    QCOMPARE(fx.launcher.launches.at(0).target, report);
    fx.prompter.drain();
    QVERIFY(fx.prompter.asked.isEmpty());
}

void tst_FrmReport::nothingWritableIsNamedAndNothingOpened() {
    WindowFixture fx;
    QVERIFY(writeAll(fx.path(QStringLiteral("plain")), "x"));
    AppInfo::setProgramFolder(fx.path(QStringLiteral("plain/prog")));
    // XDG_DATA_HOME also sits under the ordinary file, so the fallback cannot be created either.
    qputenv("XDG_DATA_HOME", fx.path(QStringLiteral("plain/xdg")).toUtf8());
    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    w.CreateReport();
    fx.prompter.drain();
    qunsetenv("XDG_DATA_HOME");

    // With nowhere to write, there is no report path and no launch, and one box names both folders
    // tried.
    QCOMPARE(w.reportPath(), QString());
    QVERIFY(fx.launcher.launches.isEmpty());
    QCOMPARE(fx.prompter.asked.size(), 1);
    const QString text = fx.prompter.asked.at(0).text;
    QVERIFY2(text.contains(fx.path(QStringLiteral("plain/prog"))) &&
                 text.contains(fx.path(QStringLiteral("plain/xdg/kestrix"))),
             qPrintable(text));
}

// With the real launcher: xdg-open (a stub on the search path here) gets the report's path and
// is not waited for.
void tst_FrmReport::realOpenerIsStartedWithoutWaiting() {
    WindowFixture fx;
    ProcessLauncher real;
    Platform::setLauncher(&real);
    const QString bin = fx.path(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString opened = fx.path(QStringLiteral("opened.txt"));
    const QString stub = bin + QStringLiteral("/xdg-open");
    const QString pidFile = fx.path(QStringLiteral("stub.pid"));
    // The stub writes its pid and first argument, then execs sleep, so the recorded pid is the
    // still-sleeping process.
    QVERIFY(writeAll(stub, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nprintf '%s' \"$1\" > '" +
                               opened.toUtf8() + "'\nexec sleep 30\n"));
    QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    // Prepending puts the stub ahead of any real xdg-open, and the old PATH is restored right
    // after the report.
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);

    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    QElapsedTimer timer;
    timer.start();
    w.CreateReport();
    QVERIFY(timer.elapsed() < 10000); // the stub runs for 30 s
    qputenv("PATH", oldPath);

    // Polls because the stub writes its argument on its own schedule, after CreateReport has
    // returned.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(opened),
                              fx.path(QStringLiteral("vozidovirezizor_norvane.htm")).toUtf8(), 10000);
    // Puts the fake back before returning, since real is a local object.
    Platform::setLauncher(&fx.launcher);
    // The stub is still running: it was not waited for. End it (this test started it).
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    QVERIFY(pid > 1);
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
}

// The report is written inside the click's handler; the window still shows which folder of how
// many it is examining, because it paints the text at once.
void tst_FrmReport::progressIsPaintedWhileTheReportIsWritten() {
    WindowFixture fx;
    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    fx.prompter.answer(Answer::No);
    // With install/sub unticked, four folders are examined and the count says "of 4".
    folderList(w)->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Recording starts only once the window is exposed, so each progress text must come from a
    // real paint during CreateReport.
    PaintRecorder recorder(info(w));
    w.CreateReport();
    const QStringList examining = recorder.texts.filter(QStringLiteral("Examining folder"));
    QCOMPARE(examining,
             QStringList({QStringLiteral("Please Wait...\n\nExamining folder 1 of 4:\n") + fx.folder(),
                          QStringLiteral("Please Wait...\n\nExamining folder 2 of 4:\n") +
                              fx.path(QStringLiteral("install")),
                          QStringLiteral("Please Wait...\n\nExamining folder 3 of 4:\n") +
                              fx.path(QStringLiteral("MyTimers")),
                          QStringLiteral("Please Wait...\n\nExamining folder 4 of 4:\n") +
                              fx.path(QStringLiteral("diary"))}));
    QVERIFY(recorder.texts.first().startsWith(QStringLiteral("Please Wait...")));
    // Polls because the final text, naming the report, may be painted after CreateReport returns.
    QTRY_VERIFY(info(w)->toPlainText().endsWith(fx.path(QStringLiteral("vozidovirezizor_norvane.htm"))));
}

// Its log from the start on, the process list's copy, the file table's copy, the report and the
// style sheet: a link planted by one of those names is replaced and what it led to stays as it was;
// a FIFO is replaced too, and nothing is written into it (a reader is kept open, so that a write
// would not wait but show).
void tst_FrmReport::ownFilesAreNeverWrittenThroughWhatIsInTheirPlace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fifo");
    // Each own file gets two rows: a link to an outside file, and a FIFO.
    for (const char *name :
         {"norvane.log", "_tmpApps.txt", "_tmpFiles.txt", "vozidovirezizor_norvane.htm", "style.css"}) {
        QTest::addRow("%s, link to a file outside", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, FIFO", name) << QString::fromLatin1(name) << true;
    }
}

void tst_FrmReport::ownFilesAreNeverWrittenThroughWhatIsInTheirPlace() {
    QFETCH(QString, name);
    QFETCH(bool, fifo);
    WindowFixture fx;
    // Outside the program folder, which is examined and written in.
    const QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("kept.txt"));
    QVERIFY(writeAll(outside, "KEPT-TEXT\r\n"));
    // An old modification time, compared afterwards, shows that the outside file was not written
    // even with its old content.
    const QDateTime then(QDate(2020, 2, 3), QTime(4, 5, 6));
    {
        // The file is closed at the end of the block, before anything else opens it.
        QFile f(outside);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(then, QFileDevice::FileModificationTime));
    }
    const QString own = fx.path(name);
    const QByteArray ownName = QFile::encodeName(own);
    int reader = -1;
    if (fifo) {
        QCOMPARE(::mkfifo(ownName.constData(), 0600), 0);
        // O_NONBLOCK keeps this open from waiting for a writer. With a reader present, a writer's
        // open would not wait, so a write would land in the FIFO and be readable.
        reader = ::open(ownName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
    } else {
        QCOMPARE(::symlink(QFile::encodeName(outside).constData(), ownName.constData()), 0);
    }

    frmReportConfiguration w(fx.candidates);
    w.setFactsSource(&fixedFacts);
    w.CreateReport();
    if (reader >= 0) {
        char byte = 0;
        // Returns 0 or -1 with nothing written, and 1 if a byte arrived.
        const ssize_t got = ::read(reader, &byte, 1);
        ::close(reader);
        QVERIFY2(got <= 0, "written into the FIFO");
    }

    QCOMPARE(w.reportPath(), fx.path(QStringLiteral("vozidovirezizor_norvane.htm")));
    // A regular file must now stand where the link or FIFO was.
    QCOMPARE(RegularFile::kindAt(own), QStringLiteral("file"));
    QCOMPARE(readAll(outside), QByteArray("KEPT-TEXT\r\n"));
    QCOMPARE(QFileInfo(outside).lastModified(), then);
    QVERIFY(!readAll(w.reportPath()).contains("KEPT-TEXT"));
    QVERIFY(readAll(w.reportPath()).endsWith("</BODY></HTML>\r\n"));
    // The log must hold the line of 54 dashes, so it was written into the new file from its first
    // entry onwards.
    if (name == QLatin1String("norvane.log"))
        QVERIFY(readAll(own).contains(QByteArray(54, '-')));
    fx.prompter.drain();
    QVERIFY(fx.prompter.asked.isEmpty());
}

// Needs a QApplication, not a QCoreApplication, for the widgets, palette and clipboard.
QTEST_MAIN(tst_FrmReport)
#include "tst_frmreport.moc"
