/*
 * Checks the timer editor's main window against a throwaway program folder: start-up logging,
 * menus and shortcuts, creating timer files of each kind, asking before overwriting, listing and
 * watching the timer folder, changing that folder, deleting, launching and editing entries, and
 * names that are not valid UTF-8. Each test builds a QuillonPlatform first, lays out files under
 * its folder, and only then constructs frmQuillonsMain, because the window lists its folder when
 * it is built. Answers to input boxes and message boxes are scripted on platform.prompter before
 * the action that asks. Afterwards the test reads back the prompts recorded there, the launches
 * recorded on platform.launcher and the files on disk. Most tests are data-driven: a *_data slot
 * adds rows and the matching slot reads them with QFETCH.
 */
#include "fakes.h"

#include "quillon/frmquillonsmain.h"
#include "quillon/frmtimerproperties.h"
#include "quillon/modquillon.h"
#include "quillon/quillonfiles.h"
#include "support/clog.h"
#include "support/modlog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// Registers the enum types so QTest data columns and QFETCH can hold them; addColumn needs a known
// metatype.
Q_DECLARE_METATYPE(NewTimerKind)
Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

using Answer = Prompter::Answer;

// Lines that end every newly created timer file, whatever its kind. Tests compare whole files byte
// for byte, so both the CRLF endings and the key order matter.
const QByteArray kCommonTail =
    "Countdown=0\r\nFormX=0\r\nFormY=0\r\nFormWidth=2760\r\nFormHeight=4080\r\nHidden=0\r\n";
// Body written for an Alarm. The order of keys differs from kind to kind, so each kind keeps its
// own constant rather than sharing a template.
const QByteArray kAlarmLines = "Start=09:00:00\r\nStop=10:00:00\r\nTime=0:00:00\r\nCURRENT=09:00:00\r\n"
                               "TimerType=Alarm\r\nType=ALARM\r\n";
const QByteArray kTimerLines = "Start=10:00:00\r\nTimerType=Counter\r\nStop=10:10:00\r\nCURRENT=10:00:00\r\n"
                               "Time=00:00:00\r\nType=Timer - 00:10:00\r\n";
const QByteArray kStopwatchLines = "Start=10:00:00\r\nCURRENT=10:00:01\r\nStop=0\r\nTime=00:00:01\r\n"
                                   "TimerType=Stopwatch\r\nType=Stopwatch\r\nRunning=1\r\n";

// Exact bytes expected for a new file: the Title line, the kind's lines, then the common tail. The
// title is inserted unchanged, so rows whose file name gets altered still expect the raw title,
// e.g. newFile("../Up", kTimerLines) starts "Title=../Up\r\n".
QByteArray newFile(const QByteArray &title, const QByteArray &kindLines) {
    return "Title=" + title + "\r\n" + kindLines + kCommonTail;
}

// A program folder with the doubles installed and helpers to lay out timer files in it.
class QuillonPlatform : public FakePlatform {
public:
    // With no name this gives the timer folder itself. changePath appends a file name directly to
    // it and expects a full path, so the tests rely on it ending in a separator.
    QString myTimers(const QString &name = QString()) const {
        return path(QStringLiteral("MyTimers/") + name);
    }
    // Creates `relative` (and its folders) under the program folder.
    void addFile(const QString &relative, const QByteArray &bytes = "Title=x\r\n") {
        // Creates the parent folders first so nested paths such as "MyTimers/Other/x" work. A
        // failing QVERIFY here returns only from this helper, but QTest still records the failure.
        QVERIFY(QDir(folder()).mkpath(QFileInfo(path(relative)).path()));
        QVERIFY(writeAll(path(relative), bytes));
    }
    // The program LaunchFile starts: it has to exist as an executable to be started as one.
    void addTimerProgram() {
        // A shell script is the smallest file that can be started as a program.
        addFile(QStringLiteral("timer"), "#!/bin/sh\n");
        // Without the owner execute bit the file could not be started as a program.
        QVERIFY(QFile::setPermissions(path(QStringLiteral("timer")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
};

// Found by object name, so renaming the list widget makes this null, and every helper below
// dereferences the result unchecked.
QTreeWidget *listOf(frmQuillonsMain &window) {
    return window.findChild<QTreeWidget *>(QStringLiteral("lvTimers"));
}

// Column 0 of each top-level entry in display order, so comparing with a list also checks the
// window's sorting.
QStringList names(frmQuillonsMain &window) {
    QStringList out;
    QTreeWidget *list = listOf(window);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Tests compare this with at most one name, so the order selectedItems returns does not matter.
QStringList selectedNames(frmQuillonsMain &window) {
    QStringList out;
    for (QTreeWidgetItem *item : listOf(window)->selectedItems())
        out << item->text(0);
    return out;
}

// Requires exactly one exact match. Two files whose names both show as U+FFFD would fail here,
// which is why the non-UTF-8 test selects by stored bytes instead.
void selectEntry(frmQuillonsMain &window, const QString &name) {
    const QList<QTreeWidgetItem *> found = listOf(window)->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    listOf(window)->setCurrentItem(found.first());
}

// Actions are looked up by object name. The three new-timer actions are "mnuNew(n)", where n is
// the int value of NewTimerKind, as newTimerFile builds it.
QAction *action(frmQuillonsMain &window, const QString &name) {
    return window.findChild<QAction *>(name);
}

// Only property windows parented to the main window are found. One stays listed until its deferred
// deletion runs, hence the QTRY_VERIFY after closing one.
QList<frmTimerProperties *> propertyWindows(frmQuillonsMain &window) {
    return window.findChildren<frmTimerProperties *>();
}

} // namespace

// Each private slot is one test; a slot with a matching *_data slot runs once per data row, with a
// fresh platform and window each time.
class TestQuillonMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Start-up is prepared without any window: the settings path, the error log path and log level
    // 1 all point into the program folder.
    void startUpUsesTimersLog() {
        QuillonPlatform platform;
        modQuillon::PrepareQuillon();
        QCOMPARE(modQuillon::SettingsFile(), platform.path(QStringLiteral("timer.ini")));
        QCOMPARE(Log::shared().errorFile(), platform.path(QStringLiteral("timer_err.log")));
        QCOMPARE(Log::levelInForce(), 1);
        // Silent: the only line is the separator, and the settings file is timer's to create.
        const QList<QByteArray> lines = readAll(platform.path(QStringLiteral("timer.log"))).split('\n');
        QCOMPARE(lines.size(), 2);
        // The separator is 54 dashes, and the '\r' left over from the CRLF ending follows them.
        QVERIFY(lines.first().endsWith(QByteArray(54, '-') + '\r'));
        QVERIFY(!QFileInfo::exists(modQuillon::SettingsFile()));
    }

    // Expected object name, text and shortcut of each menu action. An empty shortcut string means
    // none, since an empty QKeySequence converts to "".
    void windowAndMenus_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("alarm") << "mnuNew(0)"
                               << "Alarm Clock"
                               << "Ctrl+A";
        QTest::newRow("timer") << "mnuNew(1)"
                               << "Timer"
                               << "Ctrl+T";
        QTest::newRow("stopwatch") << "mnuNew(2)"
                                   << "Stopwatch"
                                   << "Ctrl+S";
        QTest::newRow("edit") << "mnuEdit"
                              << "&Edit Timer"
                              << "Ctrl+E";
        QTest::newRow("delete") << "mnuDelete"
                                << "&Delete Timer"
                                << "Ctrl+D";
        QTest::newRow("launch") << "mnuLaunch"
                                << "Launch Timer"
                                << "Ctrl+L";
        QTest::newRow("path") << "mnuChangePath"
                              << "Change &Path"
                              << "";
        QTest::newRow("exit") << "mnuFileExit"
                              << "E&xit"
                              << "";
        QTest::newRow("refresh") << "mnuRefresh"
                                 << "&Refresh"
                                 << "F5";
        QTest::newRow("about") << "mnuHelpAbout"
                               << "&About"
                               << "";
    }
    // Window title and list header are checked again on every row, so a wrong title fails all
    // rows.
    void windowAndMenus() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QuillonPlatform platform;
        frmQuillonsMain window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrix Ririzidur Timer Editor"));
        QCOMPARE(listOf(window)->headerItem()->text(0), QStringLiteral("Timer Name"));
        QAction *entry = action(window, name);
        QVERIFY(entry);
        QCOMPARE(entry->text(), text);
        QCOMPARE(entry->shortcut().toString(), shortcut);
    }

    // Every menu-bar entry must carry a menu, because a->menu() is dereferenced without a check.
    void menuOrder() {
        QuillonPlatform platform;
        frmQuillonsMain window;
        QStringList titles;
        for (QAction *a : window.menuBar()->actions())
            titles << a->menu()->objectName();
        QCOMPARE(titles, QStringList({"mnuFile", "mnuView", "mnuHelp"}));
        QStringList file;
        // A File-menu entry that opens a submenu is named by that submenu (mnuAdd), any other
        // entry by its own action. So the separators and the Add submenu are all checked in place.
        for (QAction *a : window.findChild<QMenu *>(QStringLiteral("mnuFile"))->actions())
            file << (a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(file, QStringList({"mnuAdd", "mnuEdit", "mnuDelete", "mnuD2", "mnuLaunch", "mnuD1",
                                    "mnuChangePath", "mnuDum", "mnuFileExit"}));
    }

    // The list must grow with the window to its full width and down to the bottom edge.
    void listFillsTheWindow() {
        QuillonPlatform platform;
        frmQuillonsMain window;
        window.show();
        window.resize(500, 420);
        // QTRY_COMPARE waits because layout and resize events are delivered after resize()
        // returns.
        QTRY_COMPARE(listOf(window)->width(), 500);
        // QRect::bottom() is top + height - 1, so equality with height - 1 means the list reaches
        // the window's last pixel row.
        QCOMPARE(listOf(window)->geometry().bottom(), window.height() - 1);
        // The column stays 500 twips short of the list's edge.
        QCOMPARE(listOf(window)->columnWidth(0), 500 - 500 / 15);
    }

    // Rows give the kind, the name typed, the file that must appear and its exact bytes. ".TMR" is
    // appended unless the name already ends in .tmr in any case. Blanks are kept. Each \r and \n
    // becomes a space in both file name and title: "Two\r\nLines\n" gives "Two  Lines .TMR". A
    // slash becomes "_" only in the file name.
    void newTimerFile_data() {
        QTest::addColumn<NewTimerKind>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("alarm") << NewTimerKind::Alarm << "Tea"
                               << "Tea.TMR" << newFile("Tea", kAlarmLines);
        QTest::newRow("timer") << NewTimerKind::Timer << "Tea"
                               << "Tea.TMR" << newFile("Tea", kTimerLines);
        QTest::newRow("stopwatch") << NewTimerKind::Stopwatch << "Tea"
                                   << "Tea.TMR" << newFile("Tea", kStopwatchLines);
        QTest::newRow("own extension") << NewTimerKind::Timer << "Tea.tmr"
                                       << "Tea.tmr" << newFile("Tea.tmr", kTimerLines);
        QTest::newRow("blanks kept") << NewTimerKind::Alarm << " Egg "
                                     << " Egg .TMR" << newFile(" Egg ", kAlarmLines);
        QTest::newRow("line breaks") << NewTimerKind::Alarm << "Two\r\nLines\n"
                                     << "Two  Lines .TMR" << newFile("Two  Lines ", kAlarmLines);
        QTest::newRow("slash") << NewTimerKind::Timer << "../Up"
                               << ".._Up.TMR" << newFile("../Up", kTimerLines);
    }
    void newTimerFile() {
        QFETCH(NewTimerKind, kind);
        QFETCH(QString, answer);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QuillonPlatform platform;
        frmQuillonsMain window;
        // MyTimers does not exist yet, so the list starts empty and creating the file must also
        // create the folder.
        QVERIFY(names(window).isEmpty());
        platform.prompter.answerInput(answer);
        action(window, QStringLiteral("mnuNew(%1)").arg(int(kind)))->trigger();
        // Only the name is asked for. With no existing file, no message box appears.
        QCOMPARE(platform.prompter.inputPrompts, QStringList("What do you want to call this timer?"));
        QVERIFY(platform.prompter.asked.isEmpty());
        // Hidden files are listed too, so no temporary or backup file may remain beside the new
        // one.
        QCOMPARE(QDir(platform.myTimers()).entryList(QDir::Files | QDir::Hidden), QStringList(fileName));
        QCOMPARE(readAll(platform.myTimers(fileName)), bytes);
        QCOMPARE(names(window), QStringList(fileName));
        // Nothing lands in the program folder itself, which holds only the MyTimers directory.
        QCOMPARE(QDir(platform.folder()).entryList(QDir::Files), QStringList());
    }

    // The three creation shortcuts, each with the body its kind must write.
    void shortcutsTypedInTheList_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QByteArray>("kindLines");
        QTest::newRow("Ctrl+A") << (Qt::CTRL | Qt::Key_A) << kAlarmLines;
        QTest::newRow("Ctrl+T") << (Qt::CTRL | Qt::Key_T) << kTimerLines;
        QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << kStopwatchLines;
    }
    // The shortcuts must work while the list has keyboard focus, not only through the menu.
    void shortcutsTypedInTheList() {
        QFETCH(QKeyCombination, key);
        QFETCH(QByteArray, kindLines);
        QuillonPlatform platform;
        // An existing entry keeps the list non-empty, so the check at the end shows the new file
        // is not selected after creation.
        platform.addFile(QStringLiteral("MyTimers/Old.TMR"));
        frmQuillonsMain window;
        window.show();
        // Key events reach shortcuts only in an active window, hence the wait before typing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        listOf(window)->setFocus();
        platform.prompter.answerInput(QStringLiteral("Tea"));
        QTest::keyClick(listOf(window), key.key(), key.keyboardModifiers());
        QCOMPARE(readAll(platform.myTimers(QStringLiteral("Tea.TMR"))), newFile("Tea", kindLines));
        QVERIFY(selectedNames(window).isEmpty());
    }

    // An empty answer and a cancelled box (no value) must behave the same.
    void noNameWritesNothing_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("cancelled") << std::optional<QString>();
    }
    void noNameWritesNothing() {
        QFETCH(std::optional<QString>, answer);
        QuillonPlatform platform;
        frmQuillonsMain window;
        platform.prompter.answerInput(answer);
        // CreateTimerFile is called directly, which skips the menu, so only the handling of the
        // answer is tested.
        window.CreateTimerFile(NewTimerKind::Timer);
        // Not even the MyTimers folder is created when no name is given.
        QVERIFY(!QFileInfo::exists(platform.myTimers()));
        QVERIFY(platform.prompter.asked.isEmpty());
    }

    // An existing file is found whatever the case of its name, and the name it already has on disk
    // is kept when it is overwritten.
    void existingFileAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("ok replaces") << "Tea.TMR" << Answer::Ok;
        QTest::newRow("cancel keeps") << "Tea.TMR" << Answer::Cancel;
        QTest::newRow("other case, ok") << "tEA.tmr" << Answer::Ok;
        QTest::newRow("other case, cancel") << "tEA.tmr" << Answer::Cancel;
    }
    void existingFileAsksBeforeReplacing() {
        QFETCH(QString, onDisk);
        QFETCH(Answer, answer);
        QuillonPlatform platform;
        const QByteArray old = "Title=Old\r\nStart=08:00:00\r\n";
        platform.addFile(QStringLiteral("MyTimers/") + onDisk, old);
        // A fixed modification time makes the date in the message predictable.
        const QDateTime saved(QDate(2026, 3, 5), QTime(7, 8, 9));
        {
            QFile file(platform.myTimers(onDisk));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(saved, QFileDevice::FileModificationTime));
        }
        frmQuillonsMain window;
        platform.prompter.answerInput(QStringLiteral("Tea"));
        platform.prompter.answer(answer);
        window.CreateTimerFile(NewTimerKind::Stopwatch);

        QCOMPARE(platform.prompter.asked.size(), 1);
        const Prompter::Box box = platform.prompter.asked.first();
        QCOMPARE(box.title, QStringLiteral("Favourite already Exists"));
        QCOMPARE(box.buttons, Prompter::Buttons::OkCancel);
        // The date shows as weekday abbreviation, day without leading zero, month abbreviation,
        // two-digit year and 24-hour time, followed by CRLF-separated lines.
        QCOMPARE(box.text, QStringLiteral("This file already exists: ") + platform.myTimers(onDisk) +
                               QStringLiteral("\r\n was last saved on Thu 5-Mar-26 07:08:09\r\n"
                                              "Do you want to overwrite it?"));
        // Only the on-disk name remains after either answer; for "tEA.tmr", Ok rewrites its
        // contents but never adds a "Tea.TMR" beside it.
        QCOMPARE(QDir(platform.myTimers()).entryList(QDir::Files), QStringList(onDisk));
        QCOMPARE(readAll(platform.myTimers(onDisk)),
                 answer == Answer::Ok ? newFile("Tea", kStopwatchLines) : old);
    }

    // New files always go to MyTimers, even while the list shows another folder. The list keeps
    // showing that folder, without the new file.
    void newFilesGoToMyTimersWhateverIsListed() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("Other/Far.TMR"));
        frmQuillonsMain window;
        platform.prompter.answerInput(platform.path(QStringLiteral("Other")));
        window.ChangePath();
        platform.prompter.answerInput(QStringLiteral("Near"));
        window.CreateTimerFile(NewTimerKind::Alarm);
        QCOMPARE(readAll(platform.myTimers(QStringLiteral("Near.TMR"))), newFile("Near", kAlarmLines));
        QVERIFY(!QFileInfo::exists(platform.path(QStringLiteral("Other/Near.TMR"))));
        QCOMPARE(names(window), QStringList("Far.TMR"));
    }

    // Rows give the files laid out in MyTimers and the names expected in the list. Only names
    // ending in .tmr, in any case, are listed, sorted without regard to case. Hidden names count
    // like any other.
    void listsTimerFiles_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty folder") << QStringList() << QStringList();
        QTest::newRow("other files ignored")
            << QStringList({"notes.txt", "Tea.TMR.bak", "TMR", "Tea.TMR"}) << QStringList("Tea.TMR");
        QTest::newRow("any letter case, sorted regardless of it")
            << QStringList({"b.TMR", "c.Tmr", "A.tmr"}) << QStringList({"A.tmr", "b.TMR", "c.Tmr"});
        QTest::newRow("hidden names")
            << QStringList({".STARTUP.TMR", "Tea.tmr"}) << QStringList({".STARTUP.TMR", "Tea.tmr"});
    }
    void listsTimerFiles() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QuillonPlatform platform;
        // A folder whose name ends in .TMR must not be listed, only regular files.
        QVERIFY(QDir(platform.folder()).mkpath(QStringLiteral("MyTimers/Folder.TMR")));
        for (const QString &name : files)
            platform.addFile(QStringLiteral("MyTimers/") + name);
        frmQuillonsMain window;
        // Before any ChangePath the window looks at MyTimers under the program folder.
        QCOMPARE(window.timerFolder(), platform.myTimers());
        QCOMPARE(names(window), expected);
        QVERIFY(selectedNames(window).isEmpty());
    }

    void missingFolderIsNotCreated() {
        QuillonPlatform platform;
        frmQuillonsMain window;
        QVERIFY(names(window).isEmpty());
        // Loading again must not create the missing folder either.
        window.LoadTimers();
        QVERIFY(!QFileInfo::exists(platform.myTimers()));
    }

    // Answers for ChangePath. Surrounding blanks and tabs are trimmed, one final "/" or "\" is
    // accepted, and "~" means HOME. Empty, blank or cancelled answers leave the folder unchanged.
    void changePath_data() {
        QTest::addColumn<std::optional<QString>>("answer"); // "%1" stands for the other folder
        QTest::addColumn<bool>("changes");
        QTest::newRow("no final separator") << std::optional<QString>("%1") << true;
        QTest::newRow("final /") << std::optional<QString>("%1/") << true;
        QTest::newRow("final \\") << std::optional<QString>("%1\\") << true;
        QTest::newRow("blanks around") << std::optional<QString>("  %1  ") << true;
        QTest::newRow("blanks around, final /") << std::optional<QString>(" \t%1/ ") << true;
        QTest::newRow("home folder") << std::optional<QString>("~/Other") << true;
        QTest::newRow("home folder, final \\") << std::optional<QString>(" ~/Other\\") << true;
        QTest::newRow("empty") << std::optional<QString>("") << false;
        QTest::newRow("blank") << std::optional<QString>("   ") << false;
        QTest::newRow("cancelled") << std::optional<QString>() << false;
    }
    void changePath() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, changes);
        QuillonPlatform platform;
        // HOME points at the program folder so that "~/Other" resolves to the Other folder made
        // here.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", platform.folder().toLocal8Bit());
        // The timer program must exist because the test ends by launching the listed entry.
        platform.addTimerProgram();
        platform.addFile(QStringLiteral("MyTimers/Near.TMR"));
        platform.addFile(QStringLiteral("Other/Far.TMR"));
        frmQuillonsMain window;
        // %1 becomes the absolute path of the Other folder; a cancelled row has no text to change.
        if (answer)
            answer->replace(QStringLiteral("%1"), platform.path(QStringLiteral("Other")));
        platform.prompter.answerInput(answer);
        window.ChangePath();
        // HOME is restored before any check, so a failing check cannot leave it changed for later
        // tests.
        qputenv("HOME", home);

        // The stored folder ends in "/" whichever form the answer used, e.g. "  …/Other\\" becomes
        // "…/Other/".
        const QString expectedFolder =
            changes ? platform.path(QStringLiteral("Other/")) : platform.myTimers();
        const QString expectedName = changes ? QStringLiteral("Far.TMR") : QStringLiteral("Near.TMR");
        QCOMPARE(platform.prompter.inputPrompts, QStringList("Enter new path to look at Timer Files"));
        QCOMPARE(window.timerFolder(), expectedFolder);
        QCOMPARE(names(window), QStringList(expectedName));
        // The file started is the folder and the name joined by exactly one "/".
        selectEntry(window, expectedName);
        window.LaunchTimer();
        QCOMPARE(platform.launcher.launches.size(), 1);
        QCOMPARE(platform.launcher.launches.first().arguments, QStringList(expectedFolder + expectedName));
    }

    void changePathOffersMyTimers() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Near.TMR"));
        platform.addFile(QStringLiteral("Other/Far.TMR"));
        frmQuillonsMain window;
        platform.prompter.answerInput(platform.path(QStringLiteral("Other")));
        window.ChangePath();
        QCOMPARE(names(window), QStringList("Far.TMR"));
        // An unscripted input box answers with what it offers.
        window.ChangePath();
        // The second, unscripted box offers MyTimers, so accepting it returns the list there.
        QCOMPARE(window.timerFolder(), platform.myTimers());
        QCOMPARE(names(window), QStringList("Near.TMR"));
    }

    // A folder that does not exist empties the list and is not created.
    void changePathToMissingFolder() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Near.TMR"));
        frmQuillonsMain window;
        platform.prompter.answerInput(platform.path(QStringLiteral("Nowhere")));
        window.ChangePath();
        QVERIFY(names(window).isEmpty());
        QVERIFY(!QFileInfo::exists(platform.path(QStringLiteral("Nowhere"))));
    }

    // Rows pick whether an entry is selected, whether Delete is pressed or the menu used, the
    // answer given and whether the file must be gone. With nothing selected neither way asks
    // anything.
    void deleteTimer_data() {
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("menu, yes") << true << false << Answer::Yes << true;
        QTest::newRow("menu, no") << true << false << Answer::No << false;
        QTest::newRow("Delete key, yes") << true << true << Answer::Yes << true;
        QTest::newRow("Delete key, no") << true << true << Answer::No << false;
        QTest::newRow("nothing selected, menu") << false << false << Answer::Yes << false;
        QTest::newRow("nothing selected, key") << false << true << Answer::Yes << false;
    }
    // A name that is not UTF-8 is listed with U+FFFD and its file deleted by its own bytes.
    void nameThatIsNotUtf8IsListedAndDeleted_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Latin-1 byte") << QByteArray("bad\xff.TMR") << QStringLiteral("bad\uFFFD.TMR");
        QTest::newRow("cut sequence") << QByteArray("Caf\xc3.tmr") << QStringLiteral("Caf\uFFFD.tmr");
        QTest::newRow("two files shown alike")
            << QByteArray("x\xfe.TMR") << QStringLiteral("x\uFFFD.TMR"); // beside "x\xff.TMR"
    }
    // Files are made with open() and write() because a QString turns invalid bytes into U+FFFD, so
    // a name built from one could not hold these exact bytes.
    void nameThatIsNotUtf8IsListedAndDeleted() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Keep.TMR"));
        const QByteArray folder = QFile::encodeName(platform.myTimers());
        const QByteArray twin = folder + "/x\xff.TMR";
        const QByteArray path = folder + "/" + bytes;
        // The twin "x\xff.TMR" is created on every row, so each row lists three entries: Keep.TMR,
        // the tested file and the twin.
        for (const QByteArray &p : {path, twin}) {
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "Title=x\r\n", 9), ssize_t(9));
            ::close(fd);
        }
        frmQuillonsMain window;
        QVERIFY(names(window).contains(shown));
        QCOMPARE(names(window).size(), 3);

        // The entry of these bytes (two entries may show alike).
        for (int i = 0; i < listOf(window)->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = listOf(window)->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toByteArray() == bytes) {
                listOf(window)->setCurrentItem(item);
                item->setSelected(true);
            }
        }
        platform.prompter.answer(Answer::Yes);
        action(window, QStringLiteral("mnuDelete"))->trigger();
        QCOMPARE(platform.prompter.asked.size(), 1);
        // The question shows the displayed name, replacement character included.
        QCOMPARE(platform.prompter.asked.first().text,
                 QStringLiteral("Delete timer ") + shown + QStringLiteral(" ?"));
        // access() returns -1 once the file is gone. The twin and Keep.TMR must survive, leaving
        // two entries.
        QCOMPARE(::access(path.constData(), F_OK), -1);
        QCOMPARE(::access(twin.constData(), F_OK), 0);
        QVERIFY(QFileInfo::exists(platform.myTimers(QStringLiteral("Keep.TMR"))));
        QCOMPARE(names(window).size(), 2);
    }

    // Such a file cannot be opened under the name shown: Edit renames it first, to the name the user
    // gives, and opens it; Cancel leaves it as it was.
    void nameThatIsNotUtf8IsRenamedToOpen_data() {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("a new name") << true;
        QTest::newRow("cancelled") << false;
    }
    // Editing a name that is not UTF-8 asks for a new name first. One input prompt appears whether
    // or not the user cancels.
    void nameThatIsNotUtf8IsRenamedToOpen() {
        QFETCH(bool, renamed);
        QuillonPlatform platform;
        QVERIFY(QDir().mkpath(platform.myTimers()));
        const QByteArray path = QFile::encodeName(platform.myTimers()) + "/bad\xff.TMR";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "Title=Tea\r\n", 11), ssize_t(11));
        ::close(fd);
        frmQuillonsMain window;
        selectEntry(window, QStringLiteral("bad\uFFFD.TMR"));
        // An empty optional scripts a cancelled input box.
        platform.prompter.answerInput(renamed ? std::optional<QString>(QStringLiteral("Fixed"))
                                              : std::optional<QString>());
        action(window, QStringLiteral("mnuEdit"))->trigger();

        QCOMPARE(platform.prompter.inputPrompts.size(), 1);
        // Renamed: the old bytes are gone and Fixed.TMR holds the same content. Cancelled: the
        // file is untouched and no properties window opens.
        QCOMPARE(::access(path.constData(), F_OK), renamed ? -1 : 0);
        const QString fixed = platform.myTimers(QStringLiteral("Fixed.TMR"));
        QCOMPARE(QFileInfo::exists(fixed), renamed);
        const QList<frmTimerProperties *> opened = propertyWindows(window);
        QCOMPARE(opened.size(), renamed ? 1 : 0);
        if (renamed) {
            QCOMPARE(readAll(fixed), QByteArray("Title=Tea\r\n"));
            // The properties window is titled with the new name, so it opened the renamed file.
            QCOMPARE(opened.first()->windowTitle(), QStringLiteral("Editing - Fixed.TMR"));
        }
    }

    // Two files make sure a deletion removes only the selected one.
    void deleteTimer() {
        QFETCH(bool, select);
        QFETCH(bool, byKey);
        QFETCH(Answer, answer);
        QFETCH(bool, deleted);
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Keep.TMR"));
        platform.addFile(QStringLiteral("MyTimers/Tea Time.tmr"));
        frmQuillonsMain window;
        if (select)
            selectEntry(window, QStringLiteral("Tea Time.tmr"));
        platform.prompter.answer(answer);
        // keyClick sends the key straight to the list, so the window need not be shown or focused.
        if (byKey)
            QTest::keyClick(listOf(window), Qt::Key_Delete);
        else
            action(window, QStringLiteral("mnuDelete"))->trigger();

        if (select) {
            QCOMPARE(platform.prompter.asked.size(), 1);
            QCOMPARE(platform.prompter.asked.first().title, QStringLiteral("Deleting Timer"));
            QCOMPARE(platform.prompter.asked.first().text, QStringLiteral("Delete timer Tea Time.tmr ?"));
            QCOMPARE(platform.prompter.asked.first().buttons, Prompter::Buttons::YesNo);
        } else {
            QVERIFY(platform.prompter.asked.isEmpty());
        }
        // Answering No, or having nothing selected, leaves both files on disk and both entries
        // listed.
        QCOMPARE(QFileInfo::exists(platform.myTimers(QStringLiteral("Tea Time.tmr"))), !deleted);
        QVERIFY(QFileInfo::exists(platform.myTimers(QStringLiteral("Keep.TMR"))));
        QCOMPARE(names(window),
                 deleted ? QStringList("Keep.TMR") : QStringList({"Keep.TMR", "Tea Time.tmr"}));
    }

    // With nothing selected Launch starts nothing. With an entry selected it starts the "timer"
    // program from the program folder, passing the full path of the file as its only argument, and
    // makes that file current.
    void launchStartsTimerWithTheFile() {
        QuillonPlatform platform;
        platform.addTimerProgram();
        platform.addFile(QStringLiteral("MyTimers/Tea.TMR"));
        frmQuillonsMain window;
        action(window, QStringLiteral("mnuLaunch"))->trigger();
        QVERIFY(platform.launcher.launches.isEmpty());

        selectEntry(window, QStringLiteral("Tea.TMR"));
        action(window, QStringLiteral("mnuLaunch"))->trigger();
        QCOMPARE(platform.launcher.launches.size(), 1);
        const FakeLauncher::Launch launch = platform.launcher.launches.first();
        QCOMPARE(launch.kind, FakeLauncher::Launch::Program);
        QCOMPARE(launch.target, platform.path(QStringLiteral("timer")));
        QCOMPARE(launch.arguments, QStringList(platform.myTimers(QStringLiteral("Tea.TMR"))));
        QCOMPARE(window.currentFile(), platform.myTimers(QStringLiteral("Tea.TMR")));
        QVERIFY(platform.prompter.asked.isEmpty());
    }

    void editWithNothingSelectedDoesNothing() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Tea.TMR"));
        frmQuillonsMain window;
        // With no selection, Edit opens nothing and leaves currentFile empty.
        action(window, QStringLiteral("mnuEdit"))->trigger();
        QVERIFY(propertyWindows(window).isEmpty());
        QVERIFY(window.currentFile().isEmpty());
    }

    // The file is removed after the list was filled, so Edit meets a listed entry that no longer
    // exists.
    void editOfAVanishedFileReloads() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Gone.TMR"));
        platform.addFile(QStringLiteral("MyTimers/Tea.TMR"));
        frmQuillonsMain window;
        selectEntry(window, QStringLiteral("Gone.TMR"));
        QVERIFY(QFile::remove(platform.myTimers(QStringLiteral("Gone.TMR"))));
        action(window, QStringLiteral("mnuEdit"))->trigger();
        // currentFile is still set to the vanished path, but no properties window opens and the
        // list is reloaded without it.
        QCOMPARE(window.currentFile(), platform.myTimers(QStringLiteral("Gone.TMR")));
        QVERIFY(propertyWindows(window).isEmpty());
        QCOMPARE(names(window), QStringList("Tea.TMR"));
    }

    void editOpensThePropertiesWindow() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Tea.TMR"), newFile("Tea", kTimerLines));
        frmQuillonsMain window;
        window.show();
        QTreeWidget *list = listOf(window);
        // Both clicks go to the viewport at the first row's centre. The single click selects the
        // row and the double click opens it.
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());

        const QList<frmTimerProperties *> opened = propertyWindows(window);
        QCOMPARE(opened.size(), 1);
        frmTimerProperties *properties = opened.first();
        QCOMPARE(properties->windowTitle(), QStringLiteral("Editing - Tea.TMR"));
        QCOMPARE(properties->currentFile(), platform.myTimers(QStringLiteral("Tea.TMR")));
        // The properties window is application modal, so the main window cannot be used while it
        // is open.
        QCOMPARE(properties->windowModality(), Qt::ApplicationModal);
        QVERIFY(properties->isVisible());

        // Closing it rebuilds the list (Rename may have changed the folder's contents).
        platform.addFile(QStringLiteral("MyTimers/Added.TMR"));
        properties->reject();
        // The list is already rebuilt when reject() returns, but the window is deleted later,
        // hence QTRY_VERIFY below.
        QCOMPARE(names(window), QStringList({"Added.TMR", "Tea.TMR"}));
        QTRY_VERIFY(propertyWindows(window).isEmpty());
    }

    // Refresh restores the selection by name. Once the selected file is gone, nothing is selected.
    void refreshKeepsTheSelection() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Tea.TMR"));
        frmQuillonsMain window;
        selectEntry(window, QStringLiteral("Tea.TMR"));
        platform.addFile(QStringLiteral("MyTimers/Coffee.TMR"));
        action(window, QStringLiteral("mnuRefresh"))->trigger();
        QCOMPARE(names(window), QStringList({"Coffee.TMR", "Tea.TMR"}));
        QCOMPARE(selectedNames(window), QStringList("Tea.TMR"));

        QVERIFY(QFile::remove(platform.myTimers(QStringLiteral("Tea.TMR"))));
        action(window, QStringLiteral("mnuRefresh"))->trigger();
        QCOMPARE(names(window), QStringList("Coffee.TMR"));
        QVERIFY(selectedNames(window).isEmpty());
    }

    // No refresh is triggered: the window watches the folder, and QTRY polls for up to 5000 ms
    // until the change shows.
    void noticesFilesAddedAndRemoved() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("MyTimers/Tea.TMR"));
        frmQuillonsMain window;
        platform.addFile(QStringLiteral("MyTimers/Coffee.TMR"));
        QTRY_COMPARE_WITH_TIMEOUT(names(window), QStringList({"Coffee.TMR", "Tea.TMR"}), 5000);
        QVERIFY(QFile::remove(platform.myTimers(QStringLiteral("Tea.TMR"))));
        QTRY_COMPARE_WITH_TIMEOUT(names(window), QStringList("Coffee.TMR"), 5000);
    }

    // MyTimers does not exist when the window is built. Creating the first file makes the folder,
    // and the watch must start from then on.
    void watchesMyTimersOnceItExists() {
        QuillonPlatform platform;
        frmQuillonsMain window;
        platform.prompter.answerInput(QStringLiteral("First"));
        window.CreateTimerFile(NewTimerKind::Timer);
        QCOMPARE(names(window), QStringList("First.TMR"));
        platform.addFile(QStringLiteral("MyTimers/Second.TMR"));
        QTRY_COMPARE_WITH_TIMEOUT(names(window), QStringList({"First.TMR", "Second.TMR"}), 5000);
    }

    // After ChangePath the watch follows the new folder; a file added there appears without a
    // refresh.
    void watchFollowsChangePath() {
        QuillonPlatform platform;
        platform.addFile(QStringLiteral("Other/Far.TMR"));
        frmQuillonsMain window;
        platform.prompter.answerInput(platform.path(QStringLiteral("Other")));
        window.ChangePath();
        platform.addFile(QStringLiteral("Other/Farther.TMR"));
        QTRY_COMPARE_WITH_TIMEOUT(names(window), QStringList({"Far.TMR", "Farther.TMR"}), 5000);
    }

    // The About box is one information box with a single Ok button, showing CRLF-separated lines
    // that include the version text.
    void about() {
        QuillonPlatform platform;
        frmQuillonsMain window;
        action(window, QStringLiteral("mnuHelpAbout"))->trigger();
        QCOMPARE(platform.prompter.asked.size(), 1);
        const Prompter::Box box = platform.prompter.asked.first();
        QCOMPARE(box.title, QStringLiteral("About Kestrix Ririzidur Timer Editor"));
        QCOMPARE(box.icon, Prompter::Icon::Information);
        QCOMPARE(box.buttons, Prompter::Buttons::Ok);
        QCOMPARE(box.text,
                 QStringLiteral("This program allows Timer users\r\nto quickly and easily change the\r\n"
                                "settings of existing timers.\r\n\r\nVersion = ") +
                     GetVersionText() + QStringLiteral("\r\n\r\n\r\n\r\n"));
        // The version text starts with a lowercase 'v'.
        QVERIFY(GetVersionText().startsWith(QLatin1Char('v')));
    }
};

// QTEST_MAIN supplies main() and the application object, which the widgets need. The moc include
// is required because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestQuillonMain)
#include "tst_quillonmain.moc"
