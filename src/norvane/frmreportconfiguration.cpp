/*
 * Builds and runs the report tool's single window: a fixed-size layout placed in twips, a ticked
 * list of folders from BuildFolderList, and Create Report, which gathers the machine facts, writes
 * the report through WriteReport and then opens it. The output and log folder is chosen in the
 * constructor and chosen again at each Create Report, so each run uses whichever folder can be
 * written at that moment. m_settingTicks is raised around every tick change made by code, so
 * onItemChanged prompts only for ticks the user altered. Each folder item keeps its link target
 * under a user data role, and folders() passes it on with the path and tick to the report job.
 */
#include "norvane/frmreportconfiguration.h"

#include "norvane/info/savefiles.h"
#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clog.h"
#include "support/launch.h"
#include "support/launcher.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/twips.h"
#include "support/userdata.h"
#include "support/widgets/readablecolours.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// Converts a rectangle given in twips, the unit used by all the geometry below, into pixels.
QRect twips(int left, int top, int width, int height) {
    return TwipsToPixels(QRect(left, top, width, height));
}

// The data folders of the diary program stand out from the install folders.
const QColor kDataPathColour(Qt::blue);

// The target of a linked folder that leads out of its tree, kept with its entry.
constexpr int kLinkTargetRole = Qt::UserRole + 1;
} // namespace

// The facts source starts as GatherMachineFacts; setFactsSource can replace it at any time before
// CreateReport runs.
frmReportConfiguration::frmReportConfiguration(const FolderCandidates &candidates, QWidget *parent)
    : QWidget(parent), m_candidates(candidates), m_facts(&GatherMachineFacts) {
    setObjectName(QStringLiteral("frmReportConfiguration"));
    setWindowTitle(QStringLiteral("Configuration Report"));
    // Must come first: ShowStartingView and FillFolderList below use txtInfo, lvFolders and the
    // lists that buildControls creates.
    buildControls();

    m_lineLimit = 500;
    // Sets up Log with its files before the first view is shown and before anything is logged.
    chooseOutputFolder();
    ShowStartingView();
    FillFolderList();
    setWindowTitle(QStringLiteral("Configuration Report - ") + Log::shared().getAppVersionString());
}

// Every child has this window as parent, so Qt deletes them with it. The window is fixed in size
// and the process and file lists lie over the folder list, so the layout works only because
// ShowStartingView and CreateReport show one set at a time.
void frmReportConfiguration::buildControls() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    SetBackgroundWithText(pal, QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(TwipsToPixels(QSize(7350, 5820)));

    txtInfo = new QTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setAcceptRichText(false);
    // Ends just above the folder list, which would otherwise cover its lower border.
    txtInfo->setGeometry(twips(90, 90, 5145, 1770));

    cmdGather = new QPushButton(QStringLiteral("Create Report"), this);
    cmdGather->setObjectName(QStringLiteral("cmdGather"));
    cmdGather->setGeometry(twips(5310, 90, 1815, 375));
    connect(cmdGather, &QPushButton::clicked, this, &frmReportConfiguration::CreateReport);

    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setGeometry(twips(5310, 630, 825, 375));
    // Right presses on Reset are handled in eventFilter, which toggles every tick instead of
    // resetting the view.
    cmdReset->installEventFilter(this);
    connect(cmdReset, &QPushButton::clicked, this, &frmReportConfiguration::ShowStartingView);

    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(twips(6300, 630, 825, 375));
    // Exit ends the application's event loop with code 0, not only this window.
    connect(cmdExit, &QPushButton::clicked, qApp, [] { QApplication::exit(0); });

    lvFolders = new QTreeWidget(this);
    lvFolders->setObjectName(QStringLiteral("lvFolders"));
    lvFolders->setGeometry(twips(180, 1890, 5145, 3525));
    lvFolders->setColumnCount(1);
    lvFolders->setHeaderLabels({QStringLiteral("List of Folders to Examine")});
    lvFolders->setRootIsDecorated(false);
    // itemChanged also fires for check-state changes, including those made by code; onItemChanged
    // skips those through m_settingTicks.
    connect(lvFolders, &QTreeWidget::itemChanged, this, &frmReportConfiguration::onItemChanged);

    lblApps = new QLabel(QStringLiteral("List of Applications and Processes running"), this);
    lblApps->setObjectName(QStringLiteral("Label1(0)"));
    lblApps->setGeometry(twips(180, 3150, 7035, 195));
    lstApps = new QListWidget(this);
    lstApps->setObjectName(QStringLiteral("lstApps"));
    lstApps->setGeometry(twips(180, 3330, 7035, 1035));
    lblFiles = new QLabel(QStringLiteral("List of Files"), this);
    lblFiles->setObjectName(QStringLiteral("Label1(1)"));
    lblFiles->setGeometry(twips(180, 4500, 7035, 195));
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setGeometry(twips(180, 4680, 7035, 1035));
    lstDrives = new QListWidget(this);
    lstDrives->setObjectName(QStringLiteral("lstDrives"));
    lstDrives->setGeometry(twips(5400, 1530, 1725, 1425));
    lstDrives->setFlow(QListView::TopToBottom);
    lstDrives->setWrapping(true); // two columns when the first is full
    lstDrives->setResizeMode(QListView::Adjust);
}

// Uses \r\n line breaks like the other texts of this window; ShowStartingView shows it, so Reset
// brings it back.
QString frmReportConfiguration::IntroductionText() {
    return QStringLiteral("This program gathers information ") +
           QStringLiteral("from your Kestrix Software installations ") +
           QStringLiteral("in order to assist with fault finding.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("You can analyse this report yourself, or ") +
           QStringLiteral("you can email it to our support ") +
           QStringLiteral("section to resolve the problem for you.") + QStringLiteral("\r\n\r\n\r\n\r\n");
}

void frmReportConfiguration::chooseOutputFolder() {
    const QString programFolder = AppInfo::programFolder();
    // Empty when neither the program folder nor the per-user folder can be written, the case
    // CreateReport reports and stops on.
    m_outputFolder = WritableFolderFor(programFolder);
    const QString logFolder = m_outputFolder.isEmpty() ? programFolder : m_outputFolder;
    Log::setFolder(logFolder);
    QString logFile = QDir(logFolder).filePath(AppInfo::programName() + QStringLiteral(".log"));
    QString errorFile = QDir(logFolder).filePath(QStringLiteral("error.log"));
    QString tempFile = QDir(logFolder).filePath(QStringLiteral("temp.log"));
    // The log is appended to by name: a link or a FIFO planted there would be written through or
    // waited on for good. They are this program's own names, so whatever is no file goes.
    for (const QString &own : {logFile, errorFile, tempFile})
        ClearOwnFileName(own);
    // With no folder to write in, the one message about it is Create Report's, not a box per line.
    if (m_outputFolder.isEmpty())
        Log::noteOutcome(logFile, false);
    Log::shared().init(logFile, errorFile, tempFile, false, 0);
    // Log is still initialised with the fallback paths, then its log file name is cleared, leaving
    // it no file to append to.
    if (m_outputFolder.isEmpty())
        Log::shared().setLogFile(QString());
}

// Hides the report-time widgets and shows the folder list and introduction again. Only lstApps is
// cleared: lstFiles and lstDrives keep the last run's contents while hidden, and the folder items
// keep their ticks.
void frmReportConfiguration::ShowStartingView() {
    lstApps->clear();
    cmdGather->setEnabled(true);
    lblApps->hide();
    lblFiles->hide();
    lstFiles->hide();
    lstApps->hide();
    lstDrives->hide();
    lvFolders->show();
    txtInfo->setPlainText(IntroductionText());
    txtInfo->show();
}

// Rebuilds the list from m_candidates on each call. The flag covers the whole loop because the
// items already belong to the tree, so each change of flags, colour, data or check state below
// emits itemChanged.
void frmReportConfiguration::FillFolderList() {
    m_settingTicks = true;
    lvFolders->clear();
    for (const FolderEntry &entry : BuildFolderList(m_candidates)) {
        auto *item = new QTreeWidgetItem(lvFolders, {entry.path});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        if (entry.isDataPath()) {
            item->setForeground(0, kDataPathColour);
            item->setToolTip(0, QStringLiteral("Datapath from ") + entry.dataPathFrom);
        }
        if (!entry.linkTarget.isEmpty()) {
            // Kept under kLinkTargetRole so that folders() can hand it to the report, which lists
            // such a folder but does not examine it.
            item->setData(0, kLinkTargetRole, entry.linkTarget);
            item->setToolTip(0, QStringLiteral("link -> ") + entry.linkTarget +
                                    QStringLiteral(" (leads out of the folder it is in: not examined)"));
        }
        // Every item starts ticked, as onItemChanged asks the user to keep them.
        item->setCheckState(0, Qt::Checked);
    }
    m_settingTicks = false;
}

// Raises the flag so that changing many items at once does not bring up the prompt once per item.
void frmReportConfiguration::SetAllChecked(bool tick) {
    m_settingTicks = true;
    for (int i = 0; i < lvFolders->topLevelItemCount(); ++i)
        lvFolders->topLevelItem(i)->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
}

// One ReportFolder per top-level item, in list order. An item without kLinkTargetRole data yields
// an empty target, because an invalid QVariant converts to an empty string.
QList<ReportFolder> frmReportConfiguration::folders() const {
    QList<ReportFolder> list;
    for (int i = 0; i < lvFolders->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvFolders->topLevelItem(i);
        list.append(
            {item->text(0), item->checkState(0) == Qt::Checked, item->data(0, kLinkTargetRole).toString()});
    }
    return list;
}

// Any tick the user changes, unticking or ticking again, brings up the question. Yes ticks
// everything again; No keeps the user's choice. The QPointer stops SetAllChecked from running if
// the window has been destroyed while the question was open.
void frmReportConfiguration::onItemChanged(QTreeWidgetItem *, int) {
    if (m_settingTicks)
        return;
    QPointer<frmReportConfiguration> self(this);
    const Prompter::Answer answer = Platform::prompter().ask(
        QStringLiteral("All Paths should be Ticked"),
        QStringLiteral("Please leave all checkboxes ticked in order to get") + QStringLiteral("\r\n") +
            QStringLiteral("an accurate picture of what the problem may be.") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("Do you want to leave all items ticked?"),
        Prompter::Buttons::YesNo);
    if (self && answer == Prompter::Answer::Yes)
        SetAllChecked(true);
}

// A right press on Reset sets every item to the opposite of the first item's tick. For example, if
// the first item is unticked, all become ticked. With an empty list firstTicked is false and
// nothing changes. Returning true keeps the press from reaching the button.
bool frmReportConfiguration::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cmdReset && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        const bool firstTicked =
            lvFolders->topLevelItemCount() > 0 && lvFolders->topLevelItem(0)->checkState(0) == Qt::Checked;
        SetAllChecked(!firstTicked);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Called through the job's progress callback while WriteReport runs; with index 3 and count 12 it
// shows "Examining folder 3 of 12:" with the path on its own line.
void frmReportConfiguration::showProgress(int index, int count, const QString &folder) {
    txtInfo->setPlainText(QStringLiteral("Please Wait...\r\n\r\nExamining folder %1 of %2:\r\n%3")
                              .arg(index)
                              .arg(count)
                              .arg(folder));
    // Paint now: the report is written in this handler, without a nested event loop.
    txtInfo->repaint();
}

void frmReportConfiguration::CreateReport() {
    // 1. The hourglass, painted before the work starts.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The work below runs inside this handler without returning to the event loop, so the cursor
    // and window are painted now.
    repaint();

    // 2. Where the report goes: the program folder, or the user's own folder when that is read-only.
    chooseOutputFolder();
    const QString programFolder = AppInfo::programFolder();
    // Cleared at the start so reportPath() stays empty if this run fails.
    m_reportPath.clear();

    // 3.
    txtInfo->setPlainText(QStringLiteral("Please Wait..."));
    cmdGather->setEnabled(false);
    lblApps->show();
    lblFiles->show();
    lstFiles->show();
    lstApps->show();
    lstDrives->show();
    lvFolders->hide();
    repaint();

    // 4. and 6. The machine's facts, processes and disks.
    const MachineFacts facts = m_facts ? m_facts() : MachineFacts();
    lstApps->clear();
    lstApps->addItems(facts.processes);
    lstDrives->clear();
    for (const MachineFacts::Drive &d : facts.drives)
        lstDrives->addItem(d.mountPoint);

    // The lists are already shown and filled at this point, so the processes and drives stay
    // visible even when nothing can be written. The cursor is restored before the box is queued.
    if (m_outputFolder.isEmpty()) {
        const QString text = QStringLiteral("The report cannot be written: neither the program folder ") +
                             programFolder + QStringLiteral(" nor the folder ") + PerUserDataFolder() +
                             QStringLiteral(" can be written to.");
        WriteLog(text, 0);
        txtInfo->setPlainText(text);
        QApplication::restoreOverrideCursor();
        Platform::prompter().enqueue(QString(), text, Prompter::Buttons::Ok, Prompter::Icon::Critical);
        return;
    }

    // 5. The scratch copy of the process list.
    int count = 0;
    // Writes the process list into the output folder under kAppsScratchName; this runs only once
    // an output folder is known.
    SaveListboxToFile(facts.processes, QDir(m_outputFolder).filePath(QLatin1String(kAppsScratchName)), &count,
                      0);

    // 7. The report.
    ReportJob job;
    // The job takes everything at this moment: the ticks and link targets from folders(), the
    // facts gathered above, and the clock's current time.
    job.programFolder = programFolder;
    job.dataFolder = AppInfo::dataFolder();
    job.outputFolder = m_outputFolder;
    job.folders = folders();
    job.machine = facts;
    job.now = Platform::clock().now();
    job.lineLimit = m_lineLimit;
    // Runs inside WriteReport, on this thread, before WriteReport returns.
    job.progress = [this](int index, int n, const QString &folder) { showProgress(index, n, folder); };
    QStringList lastFiles;
    QString error;
    const bool written = WriteReport(job, &lastFiles, &error);
    lstFiles->clear();
    // The files WriteReport lists are shown whether or not the report was written.
    lstFiles->addItems(lastFiles);

    // 8. and 9. Name the report and open it; a report that was not written is not opened.
    const QString path = ReportPath(m_outputFolder);
    if (written) {
        m_reportPath = path;
        txtInfo->setPlainText(QStringLiteral("The report has been written to\r\n") + path);
        // Reached only when the report was written; a failure to show it is handled by
        // reportCannotBeShown.
        openReport(path);
    } else {
        const QString text = QStringLiteral("Cant Save the file ") + path + QStringLiteral("\r\n") + error;
        WriteLog(text, 0);
        txtInfo->setPlainText(text);
        Platform::prompter().enqueue(QString(), text, Prompter::Buttons::Ok, Prompter::Icon::Critical);
    }

    // 10.
    QApplication::restoreOverrideCursor();
}

// A helper QObject, child of this window, is the context of the failedLater connection, so
// deleting it disconnects the handler. The handler ignores other targets and removes the helper at
// its first match.
void frmReportConfiguration::openReport(const QString &path) {
    Launcher &launcher = Platform::launcher();
    // The desktop's handler may fail a moment after it started: the answer comes then.
    const QPointer<frmReportConfiguration> self(this);
    auto *late = new QObject(this);
    connect(&launcher, &Launcher::failedLater, late, [self, late, path](const QString &target, int code) {
        if (target != path)
            return;
        late->deleteLater();
        if (self)
            self->reportCannotBeShown(path, code);
    });
    const int code = launcher.openDocument(path, QDir::homePath());
    if (code == Launcher::Ok)
        return;
    // openDocument failed at once: the helper is deleted here so that no late signal reports the
    // same path a second time.
    delete late;
    reportCannotBeShown(path, code);
}

// The log gets the full failure text, the box only its first line.
void frmReportConfiguration::reportCannotBeShown(const QString &path, int code) {
    const QString crlf = QStringLiteral("\r\n");
    WriteLog(QStringLiteral("Cant open the report ") + path + QStringLiteral(" ") +
                 LaunchFailureText(code, path),
             0);
    Prompter::Box box;
    box.title = QStringLiteral("The report cannot be shown");
    box.text = QStringLiteral("The report has been written to") + crlf + path + crlf + crlf +
               QStringLiteral("but no browser could be started to show it (") +
               LaunchFailureText(code, path).section(crlf, 0, 0) + QStringLiteral(").") + crlf + crlf +
               QStringLiteral("Open its folder, or copy its path and open it in a browser yourself.");
    box.buttons = Prompter::Buttons::YesNoCancel;
    box.icon = Prompter::Icon::Warning;
    // Relabels the three buttons: Yes opens the report's folder, No copies the path, Cancel
    // closes; Yes is the default.
    box.buttonTexts = {QStringLiteral("Open Folder"), QStringLiteral("Copy Path"), QStringLiteral("Close")};
    box.defaultAnswer = Prompter::Answer::Yes;
    // path is captured by value, since the answer may come after this method has returned.
    Platform::prompter().enqueue(box, [path](Prompter::Answer answer) {
        if (answer == Prompter::Answer::Yes) {
            const QString folder = QFileInfo(path).absolutePath();
            if (Platform::launcher().openDocument(folder, QDir::homePath()) != Launcher::Ok)
                WriteLog(QStringLiteral("Cant open the folder ") + folder, 0);
        } else if (answer == Prompter::Answer::No) {
            QGuiApplication::clipboard()->setText(path);
        }
    });
}
