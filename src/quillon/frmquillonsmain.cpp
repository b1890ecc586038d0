/*
 * Shows the timer files of one folder as a single-column list and runs the menu actions on the
 * selected entry: create, edit in a properties dialog, delete, launch in the timer program, and
 * switch folder. Each entry keeps its shown name as text and the raw bytes of its name on disk as
 * item data. Actions that open a file by its text go through selectedReachableName, which renames
 * an entry whose bytes do not come back from its text; delete works from the bytes directly. Every
 * action ends in LoadTimers, which also resets the folder watch so that changes made outside
 * reload the list.
 */
#include "quillon/frmquillonsmain.h"

#include "quillon/frmtimerproperties.h"
#include "quillon/timerproperties.h"
#include "support/appinfo.h"
#include "support/clog.h"
#include "support/launch.h"
#include "support/modlog.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timerfiletext.h"
#include "support/widgets/formposition.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <unistd.h>

namespace {

// The window's inner area and the list's column margin, in twips.
constexpr int kClientWidth = 4770;
constexpr int kClientHeight = 5490;
constexpr int kColumnMargin = 500;

} // namespace

// Order matters here. The list exists before buildMenus and the event filter need it. The watcher
// exists before the first LoadTimers, because watchTimerFolder reads it. m_timerFolder is set just
// before that first load, so the first watch goes on the right folder.
frmQuillonsMain::frmQuillonsMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmQuillonsMain"));
    setWindowTitle(QStringLiteral("Kestrix Ririzidur Timer Editor"));

    lvTimers = new QTreeWidget(this);
    lvTimers->setObjectName(QStringLiteral("lvTimers"));
    lvTimers->setColumnCount(1);
    lvTimers->setHeaderLabels({QStringLiteral("Timer Name")});
    lvTimers->setRootIsDecorated(false);
    lvTimers->setUniformRowHeights(true);
    lvTimers->setSelectionMode(QAbstractItemView::SingleSelection);
    // The column keeps its margin to the list's edge instead of stretching into it.
    lvTimers->header()->setStretchLastSection(false);
    // The filter gives the list its Delete key and keeps its one column sized to the list; see
    // eventFilter.
    lvTimers->installEventFilter(this);
    setCentralWidget(lvTimers);
    // The signal's item and column arguments are dropped; EditTimer reads the selection, which the
    // double-click has just set.
    connect(lvTimers, &QTreeWidget::itemDoubleClicked, this, &frmQuillonsMain::EditTimer);

    buildMenus();

    // timer adds and removes files here too (favourites, previous timers): the list follows them.
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &frmQuillonsMain::LoadTimers);

    // The menu bar's height is added so the list keeps the full client area below it.
    resize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight) + menuBar()->sizeHint().height());

    m_timerFolder = DefaultTimerFolder();
    LoadTimers();
}

// The default empty key sequence leaves the entry with no shortcut.
QAction *frmQuillonsMain::addEntry(QMenu *menu, const QString &objectName, const QString &text,
                                   const QKeySequence &shortcut) {
    QAction *action = menu->addAction(text);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    return action;
}

void frmQuillonsMain::addSeparator(QMenu *menu, const QString &objectName) {
    menu->addSeparator()->setObjectName(objectName);
}

void frmQuillonsMain::buildMenus() {
    QMenu *mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));

    QMenu *mnuAdd = mnuFile->addMenu(QStringLiteral("&Add New Timer"));
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    const struct {
        const char *text;
        QKeySequence shortcut;
        NewTimerKind kind;
    } kinds[] = {{"Alarm Clock", QKeySequence(Qt::CTRL | Qt::Key_A), NewTimerKind::Alarm},
                 {"Timer", QKeySequence(Qt::CTRL | Qt::Key_T), NewTimerKind::Timer},
                 {"Stopwatch", QKeySequence(Qt::CTRL | Qt::Key_S), NewTimerKind::Stopwatch}};
    for (const auto &k : kinds) {
        // The object name carries the enum's integer value, so the n in mnuNew(n) follows
        // NewTimerKind's own numbering, not the row order.
        const QString name = QStringLiteral("mnuNew(%1)").arg(int(k.kind));
        // Copied out so the lambda captures the kind by value, because the kinds table is local
        // and gone by the time the slot runs.
        const NewTimerKind kind = k.kind;
        connect(addEntry(mnuAdd, name, QString::fromLatin1(k.text), k.shortcut), &QAction::triggered, this,
                [this, kind] { CreateTimerFile(kind); });
    }

    connect(addEntry(mnuFile, QStringLiteral("mnuEdit"), QStringLiteral("&Edit Timer"),
                     QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &frmQuillonsMain::EditTimer);
    connect(addEntry(mnuFile, QStringLiteral("mnuDelete"), QStringLiteral("&Delete Timer"),
                     QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &frmQuillonsMain::DeleteTimer);
    addSeparator(mnuFile, QStringLiteral("mnuD2"));
    connect(addEntry(mnuFile, QStringLiteral("mnuLaunch"), QStringLiteral("Launch Timer"),
                     QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, &frmQuillonsMain::LaunchTimer);
    addSeparator(mnuFile, QStringLiteral("mnuD1"));
    connect(addEntry(mnuFile, QStringLiteral("mnuChangePath"), QStringLiteral("Change &Path")),
            &QAction::triggered, this, &frmQuillonsMain::ChangePath);
    addSeparator(mnuFile, QStringLiteral("mnuDum"));
    // Ends the application's event loop with code 0, not just this window.
    connect(addEntry(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit")), &QAction::triggered,
            this, [] { QCoreApplication::exit(0); });

    QMenu *mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    // F5 runs the same reload that the folder watcher triggers.
    connect(
        addEntry(mnuView, QStringLiteral("mnuRefresh"), QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5)),
        &QAction::triggered, this, &frmQuillonsMain::LoadTimers);

    QMenu *mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(addEntry(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About")), &QAction::triggered,
            this, &frmQuillonsMain::About);
}

bool frmQuillonsMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lvTimers) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The Delete key of the keypad counts too.
            if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                DeleteTimer();
                // Returning true keeps the list from handling the same key press itself.
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // The column is the list's width less the margin, floored at zero. For example, if the
            // margin converts to 33 px, a 400 px list gets a 367 px column. A list narrower than
            // the margin gets 0 rather than a negative width. The resize still goes on to the base
            // filter.
            lvTimers->setColumnWidth(0, qMax(0, lvTimers->width() - TwipsToPixels(kColumnMargin)));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString frmQuillonsMain::selectedName() const {
    const QList<QTreeWidgetItem *> selected = lvTimers->selectedItems();
    // An empty string means nothing is selected, and callers treat it that way.
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

QByteArray frmQuillonsMain::selectedBytes() const {
    const QList<QTreeWidgetItem *> selected = lvTimers->selectedItems();
    // Read from the UserRole data that LoadTimers stores with each item; empty when nothing is
    // selected.
    return selected.isEmpty() ? QByteArray() : selected.first()->data(0, Qt::UserRole).toByteArray();
}

void frmQuillonsMain::watchTimerFolder() {
    const QStringList watched = m_watcher->directories();
    // Returns early when exactly this folder is already watched, so the frequent reloads do not
    // drop and re-add the same watch.
    if (watched == QStringList(m_timerFolder))
        return;
    // Every old path is removed before the new one is added, so at most one folder is watched.
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    // A missing folder cannot be watched; the reload after MyTimers is created starts watching it.
    if (QFileInfo(m_timerFolder).isDir())
        m_watcher->addPath(m_timerFolder);
}

void frmQuillonsMain::LoadTimers() {
    // The selection is remembered by its name bytes, not its text, so two undecodable names that
    // show the same text are still told apart.
    const QByteArray keep = selectedBytes();
    // The scroll position is saved before clear so that a reload, for example from the watcher,
    // does not move the view.
    const int scrolled = lvTimers->verticalScrollBar()->value();
    lvTimers->clear();
    QList<QTreeWidgetItem *> items;
    QTreeWidgetItem *kept = nullptr;
    // A name that is not UTF-8 shows with U+FFFD; its bytes go with the entry.
    for (const ListedFile &file : TimerFiles(m_timerFolder)) {
        auto *item = new QTreeWidgetItem(QStringList(file.name));
        item->setData(0, Qt::UserRole, file.bytes);
        // Only the entry whose bytes on disk equal the remembered ones is selected again.
        if (file.bytes == keep)
            kept = item;
        items.append(item);
    }
    lvTimers->addTopLevelItems(items);
    if (kept) {
        // Both current and selected are set, because selectedName and selectedBytes read the
        // selection.
        lvTimers->setCurrentItem(kept);
        kept->setSelected(true);
    }
    // Restored only once the rows are back, because the scroll bar can take only a value inside
    // the range the new rows give it.
    lvTimers->verticalScrollBar()->setValue(scrolled);
    // Done last, so a folder that has just been created or chosen gets its watch.
    watchTimerFolder();
}

void frmQuillonsMain::CreateTimerFile(NewTimerKind kind) {
    // The prompt waits for an answer, and the window could be destroyed meanwhile. The QPointer
    // turns null then, and the method stops before touching members.
    QPointer<frmQuillonsMain> self(this);
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("What do you want to call this timer?"), QStringLiteral("Creating Timer"));
    if (!self)
        return;
    // A cancelled prompt or an empty name writes nothing, but the list still reloads below.
    if (answer && !answer->isEmpty()) {
        const QString path = NewTimerPath(*answer);
        // Starts true, so a path with no file yet is written without asking; only an existing file
        // needs OK.
        bool replace = true;
        if (QFileInfo::exists(path)) {
            replace = Platform::prompter().ask(TimerFileOverwriteTitle(), TimerFileOverwriteQuestion(path),
                                               Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
            if (!self)
                return;
        }
        QString error;
        // Cancelling the overwrite leaves the old file as it was. A failed write is logged and
        // then reported to the user with the write's error text.
        if (replace && !WriteTimerLines(path, NewTimerLines(kind, *answer), &error)) {
            WriteLog(QStringLiteral("Could not write the timer file ") + path + QStringLiteral(": ") + error,
                     0);
            Platform::prompter().enqueue(QString(),
                                         QStringLiteral("Could not save the timer file ") + path +
                                             QStringLiteral("\r\n") + error,
                                         Prompter::Buttons::Ok, Prompter::Icon::Warning);
        }
    }
    // Runs on every path, so a written file, or one dropped in while the prompt was open, shows at
    // once.
    LoadTimers();
}

std::optional<QString> frmQuillonsMain::selectedReachableName() {
    const QString name = selectedName();
    const QByteArray bytes = selectedBytes();
    if (name.isEmpty())
        return std::nullopt;
    // A name whose encoded text gives back its stored bytes opens under that text as it is. For
    // example, with UTF-8 file names, a lone byte 0xE9 shows as U+FFFD, encodes back to three
    // other bytes, and so goes on to the rename.
    if (bytes.isEmpty() || QFile::encodeName(name) == bytes)
        return name;
    QString offered = name;
    // Each replacement character is offered as an underscore, so the suggestion encodes to real
    // bytes.
    offered.replace(QChar(QChar::ReplacementCharacter), QLatin1Char('_'));
    QPointer<frmQuillonsMain> self(this);
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("The name of this timer file is not readable text, so it cannot be opened under it. "
                       "Enter a new name for the file"),
        QStringLiteral("Renaming File"), offered);
    if (!self || !answer)
        return std::nullopt;
    // An empty result from RenameTargetName stops here, with nothing renamed.
    const QString newName = RenameTargetName(*answer);
    if (newName.isEmpty())
        return std::nullopt;
    // Never over an existing file; by the bytes of the old name, which the shown one does not reach.
    const QByteArray from = FilePathBytes(m_timerFolder, bytes);
    const QByteArray to = QFile::encodeName(JoinPath(m_timerFolder, newName));
    // RENAME_NOREPLACE makes the existence check and the move a single system call, so no file can
    // appear at the target between them. On a clash, errno is EEXIST.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // errno is copied at once, before the prompt's own calls can change it.
        const int err = errno;
        Platform::prompter().ask(QStringLiteral("Error renaming File"),
                                 QStringLiteral("Problem renaming file from ") + name +
                                     QStringLiteral(" to ") + newName + QStringLiteral("\r\n") +
                                     qt_error_string(err),
                                 Prompter::Buttons::Ok, Prompter::Icon::Critical);
        // The list reloads even after a failure, in case the folder changed, but only if the
        // window outlived the prompt.
        if (self)
            LoadTimers();
        return std::nullopt;
    }
    if (self)
        LoadTimers();
    // The new plain name, which callers join to the timer folder.
    return newName;
}

void frmQuillonsMain::EditTimer() {
    const std::optional<QString> reachable = selectedReachableName();
    if (!reachable)
        return;
    const QString name = *reachable;
    m_currentFile = JoinPath(m_timerFolder, name);
    // Parented to this window and deleted on close, so nothing else has to free it.
    auto *window = new frmTimerProperties(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Editing - ") + name);
    window->setCurrentFile(m_currentFile);
    if (!window->LoadTimerProperties()) {
        // The file went away or cannot be read since the list was made: show what is there now.
        delete window;
        LoadTimers();
        return;
    }
    // Shown modal without an event loop of its own; the list is rebuilt when it closes.
    window->setWindowModality(Qt::ApplicationModal);
    // finished fires for both OK and Cancel, so the list reloads either way and shows a rename or
    // rewrite made in the dialog. show returns at once, and EditTimer returns before the dialog
    // closes.
    connect(window, &QDialog::finished, this, &frmQuillonsMain::LoadTimers);
    window->show();
}

void frmQuillonsMain::DeleteTimer() {
    const QString name = selectedName();
    const QByteArray bytes = selectedBytes();
    // The shown name is used only in the question; the file itself is found by its bytes.
    if (name.isEmpty())
        return;
    QPointer<frmQuillonsMain> self(this);
    const Prompter::Answer answer = Platform::prompter().ask(
        QStringLiteral("Deleting Timer"), QStringLiteral("Delete timer ") + name + QStringLiteral(" ?"),
        Prompter::Buttons::YesNo);
    if (!self)
        return;
    // By the bytes of the name on disk: the shown name may not lead there.
    if (answer == Prompter::Answer::Yes)
        ::unlink(FilePathBytes(m_timerFolder, bytes).constData());
    // Reloads whatever the answer, so the list matches the folder after a refused or failed delete
    // too.
    LoadTimers();
}

void frmQuillonsMain::LaunchTimer() {
    // As in EditTimer, a name that is not valid text is renamed first, so the path passed on opens
    // under its text.
    const std::optional<QString> reachable = selectedReachableName();
    if (!reachable)
        return;
    const QString name = *reachable;
    m_currentFile = JoinPath(m_timerFolder, name);
    LaunchFile(AppInfo::inProgramFolder(QStringLiteral("timer")), false, m_currentFile);
}

void frmQuillonsMain::ChangePath() {
    QPointer<frmQuillonsMain> self(this);
    const std::optional<QString> answer =
        Platform::prompter().input(QStringLiteral("Enter new path to look at Timer Files"),
                                   QStringLiteral("Changing Path for Timers"), DefaultTimerFolder());
    if (!self || !answer)
        return;
    const std::optional<QString> folder = TimerFolderFromAnswer(*answer);
    // An answer that gives no folder leaves the current folder and list as they are.
    if (!folder)
        return;
    m_timerFolder = *folder;
    // The reload also moves the watch to the new folder.
    LoadTimers();
}

void frmQuillonsMain::About() {
    // The CRLF breaks and trailing blank lines lay out the message box text around the shared
    // log's version string.
    const QString text = QStringLiteral("This program allows Timer users\r\n"
                                        "to quickly and easily change the\r\n"
                                        "settings of existing timers.\r\n"
                                        "\r\n"
                                        "Version = ") +
                         Log::shared().getAppVersionString() + QStringLiteral("\r\n\r\n\r\n\r\n");
    Platform::prompter().ask(QStringLiteral("About Kestrix Ririzidur Timer Editor"), text,
                             Prompter::Buttons::Ok, Prompter::Icon::Information);
}
