/*
 * Qt Test checks of two dialogs: frmTextView, a text viewer with Close, Copy Text and a home-page
 * link, and frmChooseFile, a folder and file chooser. Choose stores the chooser's result under a
 * settings-file key. init gives each test a FakePlatform whose folder holds files that differ in
 * case, dots and backslashes, plus the folders folder.wav and Sub. The platform records launches,
 * sound plays and boxes, so the tests check those records instead of real effects. Choose is
 * modal, so zero-delay timer callbacks work the window from inside its event loop. choose() wraps
 * this and rejects any chooser an answer left open. cleanup also clears the clipboard.
 */
#include "fakes.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "support/widgets/frmchoosefile.h"
#include "support/widgets/frmtextview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Returns nullptr when no child of that type and name exists, so callers either check the result
// or fail on it.
template <typename T> T *child(QWidget *window, const char *name) {
    return window->findChild<T *>(QString::fromLatin1(name));
}

// Keeps the list's own order. The expected lists below are in case-insensitive alphabetical order,
// so each comparison also checks the chooser's sorting.
QStringList itemTexts(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Clicks the one entry of `list` called `name`, as the user would.
bool clickItem(QListWidget *list, const QString &name) {
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    // Exactly one match is required. A missing or doubled name returns false, which the callers'
    // QVERIFY reports.
    if (items.size() != 1)
        return false;
    // Scrolls first so that the item's rectangle lies in the viewport; a click on a rectangle out
    // of view would miss the item.
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    return true;
}

// The title and text of the box the Test button shows when it has no existing file to play.
const char *const kNoFileTitle = "No File Selected";
const char *const kNoFileText = "Click on a file to test, or type in the full path and filename";

} // namespace

class TestCommonWindows : public QObject {
    Q_OBJECT

private:
    // Recreated for every test function, so records of launches, plays and boxes never carry over.
    FakePlatform *m_platform = nullptr;

    // The default settings file for Choose lies in the platform folder, so no test writes to any
    // other settings file.
    QString iniPath() const { return m_platform->path(QStringLiteral("timer.ini")); }

    // Runs frmChooseFile::Choose for the timer's sound slot and lets `answer` work the modal window
    // once it is up. A window the answer leaves open is cancelled, so a fault cannot hang the run.
    QString choose(const std::function<void(frmChooseFile *)> &answer, const QString &ini = QString()) {
        // Set only when a chooser was the modal window. It is reset if a chooser is still visible
        // afterwards, so an answer that leaves the window open fails even though rejecting it lets
        // Choose return.
        bool answered = false;
        // A zero-delay timer fires inside the modal loop that Choose runs, so the chooser is by
        // then the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *chooser = qobject_cast<frmChooseFile *>(QApplication::activeModalWidget());
            if (chooser) {
                answered = true;
                answer(chooser);
            }
            const QWidgetList windows = QApplication::topLevelWidgets();
            // Any visible chooser left after the answer is rejected, so Choose returns and a
            // faulty answer cannot hang the run.
            for (QWidget *window : windows) {
                if (auto *open = qobject_cast<frmChooseFile *>(window); open && open->isVisible()) {
                    answered = false;
                    open->reject();
                }
            }
        });
        // The arguments are the settings file, section "sound", key "wavefile", the file pattern,
        // the heading and the window caption.
        const QString result = frmChooseFile::Choose(
            nullptr, ini.isEmpty() ? iniPath() : ini, QStringLiteral("sound"), QStringLiteral("wavefile"),
            QStringLiteral("*.WAV"), QStringLiteral("Looking for Sound Files (WAV)"),
            QStringLiteral("Choose Sound File to play when Timer finishes"));
        // QFAIL returns without a value, which a QString function cannot do, so qFail records the
        // failure directly and the result is still returned.
        if (!answered)
            QTest::qFail("the chooser was not modal or the answer left it open", __FILE__, __LINE__);
        return result;
    }

    // Clearing first makes the typed text replace the field. keyClicks sends real key events, so
    // the field's change handling runs as it would for a user.
    static void typeFullName(frmChooseFile *chooser, const QString &text) {
        auto *fullName = child<QLineEdit>(chooser, "txtFullName");
        fullName->clear();
        QTest::keyClicks(fullName, text);
    }

    // Clicks the button with that object name; a wrong name gives a null widget.
    static void press(frmChooseFile *chooser, const char *button) {
        QTest::mouseClick(child<QPushButton>(chooser, button), Qt::LeftButton);
    }

    // How the user leaves the chooser without a choice.
    static void cancelBy(frmChooseFile *chooser, const QString &how) {
        // "button" presses Cancel and "escape" sends Escape. Any other value closes the window as
        // its close box would.
        if (how == QLatin1String("button"))
            press(chooser, "cmbCancel");
        else if (how == QLatin1String("escape"))
            QTest::keyClick(chooser, Qt::Key_Escape);
        else
            chooser->close();
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        QDir folder(m_platform->folder());
        // Each name tests a case of the pattern filter: upper, lower and mixed extension case, a
        // backslash as a plain character, a dot-file, and files that do not match.
        for (const char *name : {"ring.WAV", "bell.wav", "Alarm.Wav", "back\\slash.wav", ".hidden.wav",
                                 "notes.txt", "prog.sh", "README"})
            QVERIFY(writeAll(folder.filePath(QString::fromLatin1(name)), "RIFF"));
        // Folders whose names match a pattern are still no files.
        QVERIFY(folder.mkdir(QStringLiteral("folder.wav")));
        // Sub holds deep.wav, the only file listed once the chooser is in Sub.
        QVERIFY(folder.mkdir(QStringLiteral("Sub")));
        QVERIFY(writeAll(folder.filePath(QStringLiteral("Sub/deep.wav")), "RIFF"));
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
        // Cleared so that a copy check cannot pass on text an earlier test put on the clipboard.
        QApplication::clipboard()->clear();
    }

    // --- text viewer ---

    void textViewTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("close") << "cmdOK"
                               << "Close";
        QTest::newRow("copy") << "cmdCopyText"
                              << "Copy Text";
    }
    // Each button is found by object name, and its caption and the window title are checked.
    void textViewTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        frmTextView view;
        QCOMPARE(view.windowTitle(), QStringLiteral("Information"));
        auto *button = view.findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
    }

    // The link label is underlined blue text with a tooltip. The text area uses a fixed 9-point
    // font with its vertical scroll bar always shown.
    void textViewLook() {
        frmTextView view;
        auto *url = child<QLabel>(&view, "lblURL");
        auto *text = child<QPlainTextEdit>(&view, "Text1");
        QVERIFY(url);
        QVERIFY(text);
        QCOMPARE(url->toolTip(), QStringLiteral("Click here to visit Kestrix Ririzidur homepage"));
        QCOMPARE(url->text(), QStringLiteral("https://www.example.com/kestrix/timer/"));
        QVERIFY(url->font().underline());
        QCOMPARE(url->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(text->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(text->font().pointSize(), 9);
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void linkOpensHomePage_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("url");
        QTest::newRow("timer") << "timer"
                               << "https://www.example.com/kestrix/timer/";
        QTest::newRow("quillon") << "quillon"
                                 << "https://www.example.com/kestrix/products/";
        QTest::newRow("norvane") << "norvane"
                                 << "https://www.example.com/kestrix/products/";
    }
    // The program name set through AppInfo decides which home page the link shows. A click hands
    // that address to the platform launcher as a document, turns the link red, leaves no busy
    // pointer and shows no box.
    void linkOpensHomePage() {
        QFETCH(QString, program);
        QFETCH(QString, url);
        AppInfo::setProgramName(program);
        frmTextView view;
        view.show();
        auto *link = child<QLabel>(&view, "lblURL");
        QVERIFY(link);
        QCOMPARE(link->text(), url);

        QTest::mouseClick(link, Qt::LeftButton);

        QCOMPARE(m_platform->launcher.launches.size(), 1);
        QCOMPARE(m_platform->launcher.launches.first().kind, FakeLauncher::Launch::Document);
        QCOMPARE(m_platform->launcher.launches.first().target, url);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY2(!QApplication::overrideCursor(), "the busy pointer stayed");
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void copyTextCopiesWholeText_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("editable") << false << false;
        QTest::newRow("read-only") << true << false;
        QTest::newRow("disabled") << true << true;
    }
    // Copy Text copies the whole text whether the editor is editable, read-only or disabled. The
    // CRLF given to setText is held as LF, so the clipboard and the selection use the LF form.
    void copyTextCopiesWholeText() {
        QFETCH(bool, readOnly);
        QFETCH(bool, disabled);
        frmTextView view;
        view.setText(QStringLiteral("Name    : Tea\r\n\r\nCurrent : 00:03:10\r\nlast line"));
        view.setReadOnly(readOnly);
        auto *text = child<QPlainTextEdit>(&view, "Text1");
        QVERIFY(text);
        // Disabling the editor checks that copying turns it back on: it is expected enabled
        // afterwards, with its read-only state unchanged and the whole text selected.
        text->setEnabled(!disabled);
        view.show();

        QTest::mouseClick(child<QPushButton>(&view, "cmdCopyText"), Qt::LeftButton);

        const QString whole = QStringLiteral("Name    : Tea\n\nCurrent : 00:03:10\nlast line");
        QCOMPARE(QApplication::clipboard()->text(), whole);
        QVERIFY(text->isEnabled());
        QCOMPARE(text->isReadOnly(), readOnly);
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        const QTextCursor cursor = text->textCursor();
        QCOMPARE(cursor.selectionStart(), 0);
        QCOMPARE(cursor.selectionEnd(), whole.size());
        QCOMPARE(text->toPlainText(), whole);
    }

    // The text area keeps its top-left corner and takes up every change in the window's size.
    void textFollowsWindowSize() {
        frmTextView view;
        view.resize(500, 300);
        view.show();
        auto *text = child<QPlainTextEdit>(&view, "Text1");
        QVERIFY(text);
        const QRect before = text->geometry();

        view.resize(800, 650);

        const QRect after = text->geometry();
        QCOMPARE(after.topLeft(), before.topLeft());
        // The window grows from 500 by 300 to 800 by 650, so the text area grows by 800 - 500 =
        // 300 and 650 - 300 = 350.
        QCOMPARE(after.width() - before.width(), 300);
        QCOMPARE(after.height() - before.height(), 350);
    }

    void showTextReturnsAtOnce_data() {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("non-modal") << false;
    }
    // showText returns without waiting, modal or not. The window is shown, titled, read-only and
    // holds its text with CRLF turned into LF. It is the active modal widget only when modal is
    // asked for.
    void showTextReturnsAtOnce() {
        QFETCH(bool, modal);
        QPointer<frmTextView> view = frmTextView::showText(nullptr, QStringLiteral("Whats New"),
                                                           QStringLiteral("v5.0\r\n- fixes"), modal);
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("Whats New"));
        QCOMPARE(view->text(), QStringLiteral("v5.0\n- fixes"));
        QCOMPARE(child<QPlainTextEdit>(view, "Text1")->isReadOnly(), true);
        QCOMPARE(QApplication::activeModalWidget() == view, modal);

        QTest::mouseClick(child<QPushButton>(view, "cmdOK"), Qt::LeftButton);
        // OK schedules the viewer's deletion. Running the posted deferred deletes here must leave
        // the QPointer null, which shows a closed viewer frees itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!view, "a closed viewer stays in memory");
    }

    // --- both windows ---

    void centredOnOwner_data() {
        QTest::addColumn<bool>("chooser");
        QTest::newRow("text viewer") << false;
        QTest::newRow("file chooser") << true;
    }
    // Both dialogs open centred on their owner. Centres within 4 pixels in Manhattan distance
    // count as equal.
    void centredOnOwner() {
        QFETCH(bool, chooser);
        QWidget owner;
        // Within the offscreen screen (800 x 600), which the windows are kept on.
        owner.setGeometry(30, 20, 740, 560);
        owner.show();
        // Both casts give the two branches one type, QDialog.
        QDialog *dialog = chooser ? static_cast<QDialog *>(new frmChooseFile(&owner))
                                  : static_cast<QDialog *>(new frmTextView(&owner));
        dialog->show();
        // The window frame is only known once shown, hence the small tolerance.
        const QPoint offset = dialog->frameGeometry().center() - owner.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        // Deleting the dialog takes it out of the owner's children before the owner, on the stack,
        // is destroyed.
        delete dialog;
    }

    // --- file chooser ---

    void chooserTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1"
                                << "Full Name";
        QTest::newRow("cmdTest") << "cmdTest"
                                 << "Test";
        QTest::newRow("cmdOK") << "cmdOK"
                               << "OK";
        QTest::newRow("cmbCancel") << "cmbCancel"
                                   << "Cancel";
    }
    // Checks one caption per row. In every row, OK is the default button and the lblIni,
    // lblSection and lblEntry labels exist but stay hidden.
    void chooserTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        frmChooseFile chooser;
        chooser.show();
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Chose File"));
        QWidget *control = chooser.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->property("text").toString(), text);
        QVERIFY(control->isVisible());
        QVERIFY(child<QPushButton>(&chooser, "cmdOK")->isDefault());
        for (const char *hidden : {"lblIni", "lblSection", "lblEntry"}) {
            QVERIFY(child<QLabel>(&chooser, hidden));
            QVERIFY(!child<QLabel>(&chooser, hidden)->isVisible());
        }
    }

    void chooseSetsUpWindow_data() {
        QTest::addColumn<bool>("showTest");
        QTest::newRow("test on") << true;
        QTest::newRow("test off") << false;
    }
    // Besides caption, heading, section and key, Choose takes whether Test is shown and a starting
    // folder. The callback records what the open window shows, then rejects it. Starting in Sub
    // with "*.wav", the only file listed is deep.wav.
    void chooseSetsUpWindow() {
        QFETCH(bool, showTest);
        QString caption, heading, section, entry, folder;
        // Starts opposite to the expected value, so the comparison fails if the callback never
        // ran.
        bool testState = !showTest;
        QStringList files;
        QTimer::singleShot(0, this, [&] {
            auto *chooser = qobject_cast<frmChooseFile *>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            caption = chooser->windowTitle();
            heading = child<QLabel>(chooser, "lblPath")->text();
            section = child<QLabel>(chooser, "lblSection")->text();
            entry = child<QLabel>(chooser, "lblEntry")->text();
            testState = child<QPushButton>(chooser, "cmdTest")->isVisible();
            folder = chooser->folder();
            files = itemTexts(child<QListWidget>(chooser, "File1"));
            chooser->reject();
        });
        const QString sub = m_platform->path(QStringLiteral("Sub"));
        frmChooseFile::Choose(nullptr, iniPath(), QStringLiteral("Timers"), QStringLiteral("Favourite"),
                              QStringLiteral("*.wav"), QStringLiteral("Looking for Timer Files (TMR)"),
                              QStringLiteral("Choose Saved Timer File"), showTest, sub);
        QCOMPARE(caption, QStringLiteral("Choose Saved Timer File"));
        QCOMPARE(heading, QStringLiteral("Looking for Timer Files (TMR)"));
        QCOMPARE(section, QStringLiteral("Timers"));
        QCOMPARE(entry, QStringLiteral("Favourite"));
        QCOMPARE(testState, showTest);
        QCOMPARE(folder, sub);
        QCOMPARE(files, QStringList(QStringLiteral("deep.wav")));
    }

    // The owner goes while the chooser is open (a timer's window closing under it): no choice, and
    // the chooser goes with it instead of being deleted twice.
    void ownerDeletedWhileChoosing() {
        // The owner is deleted inside the chooser's modal loop. Choose must then return an empty
        // result, and no chooser may remain as a top-level window.
        auto *owner = new QWidget;
        owner->show();
        // The timer's context is this test object, not the owner, so the callback still runs and
        // deletes the owner while Choose is waiting.
        QTimer::singleShot(0, this, [owner] {
            QVERIFY(qobject_cast<frmChooseFile *>(QApplication::activeModalWidget()));
            delete owner;
        });
        const QString chosen = frmChooseFile::Choose(
            owner, iniPath(), QStringLiteral("sound"), QStringLiteral("wavefile"), QStringLiteral("*.WAV"),
            QStringLiteral("Looking for Sound Files (WAV)"), QString());
        QCOMPARE(chosen, QString());
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmChooseFile *>(window));
    }

    // Patterns are semicolon-separated globs matched without case. Blanks around each are dropped,
    // ? stands for one character, and an empty pattern lists every file. Folders such as
    // folder.wav and Sub, and files inside Sub, never appear. The dot-file is listed.
    void patternFilter_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("files");
        const QStringList waves{".hidden.wav", "Alarm.Wav", "back\\slash.wav", "bell.wav", "ring.WAV"};
        const QStringList all{".hidden.wav", "Alarm.Wav", "back\\slash.wav", "bell.wav",
                              "notes.txt",   "prog.sh",   "README",          "ring.WAV"};
        QTest::newRow("upper case") << "*.WAV" << waves;
        QTest::newRow("lower case") << "*.wav" << waves;
        QTest::newRow("two patterns")
            << "*.wav;*.TXT" << QStringList{".hidden.wav", "Alarm.Wav", "back\\slash.wav",
                                            "bell.wav",    "notes.txt", "ring.WAV"};
        QTest::newRow("blanks around") << "*.txt; *.SH" << QStringList{"notes.txt", "prog.sh"};
        QTest::newRow("question mark") << "?ell.wav" << QStringList{"bell.wav"};
        // "*.*" also lists README, which has no dot, so it acts as every file.
        QTest::newRow("every file") << "*.*" << all;
        QTest::newRow("no pattern") << "" << all;
        QTest::newRow("no match") << "*.mp3" << QStringList();
    }
    void patternFilter() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, files);
        frmChooseFile chooser;
        // A new chooser starts in AppInfo::programFolder(). The expected lists show that this is
        // the folder init filled.
        QCOMPARE(chooser.folder(), AppInfo::programFolder());
        chooser.setPattern(pattern);
        auto *list = child<QListWidget>(&chooser, "File1");
        QVERIFY(list);
        QCOMPARE(itemTexts(list), files);
    }

    // Clicking a file puts its full path in txtFullName and the field's tooltip, and enables Test.
    // Typing into the field updates the tooltip to the typed text.
    void clickingFileFillsFullName() {
        frmChooseFile chooser;
        chooser.setPattern(QStringLiteral("*.wav"));
        auto *test = child<QPushButton>(&chooser, "cmdTest");
        auto *fullName = child<QLineEdit>(&chooser, "txtFullName");
        // Disabled first, so the check below shows that the click is what enabled Test.
        test->setEnabled(false);
        chooser.show();

        QVERIFY(clickItem(child<QListWidget>(&chooser, "File1"), QStringLiteral("back\\slash.wav")));

        // The name is joined to the folder with '/', and the backslash stays part of the file
        // name.
        const QString path = m_platform->folder() + QStringLiteral("/back\\slash.wav");
        QCOMPARE(fullName->text(), path);
        QCOMPARE(fullName->toolTip(), path);
        QVERIFY(test->isEnabled());

        typeFullName(&chooser, QStringLiteral("/typed/elsewhere.wav"));
        QCOMPARE(fullName->toolTip(), QStringLiteral("/typed/elsewhere.wav"));
    }

    void folderNavigation() {
        frmChooseFile chooser;
        chooser.setPattern(QStringLiteral("*.wav"));
        chooser.show();
        auto *dirs = child<QListWidget>(&chooser, "Dir1");
        auto *files = child<QListWidget>(&chooser, "File1");
        auto *drives = child<QComboBox>(&chooser, "Drive1");
        QVERIFY(dirs && files && drives);
        // Sub-folders follow "..", including folder.wav, which is a folder even though its name
        // matches the pattern.
        QCOMPARE(itemTexts(dirs), (QStringList{"..", "folder.wav", "Sub"}));

        // Return opens the folder and must not press the default button as well.
        dirs->setCurrentItem(dirs->findItems(QStringLiteral("Sub"), Qt::MatchExactly).first());
        QTest::keyClick(dirs, Qt::Key_Return);
        // The chooser is still visible, so Return in the folder list did not also accept the
        // window.
        QVERIFY(chooser.isVisible());
        QCOMPARE(chooser.folder(), m_platform->path(QStringLiteral("Sub")));
        QCOMPARE(itemTexts(files), QStringList(QStringLiteral("deep.wav")));
        QCOMPARE(itemTexts(dirs), QStringList(QStringLiteral("..")));

        // A single click only picks the folder; a double click goes into it.
        const QPoint up = dirs->visualItemRect(dirs->item(0)).center();
        QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, up);
        QCOMPARE(chooser.folder(), m_platform->path(QStringLiteral("Sub")));
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, up);
        QTest::mouseRelease(dirs->viewport(), Qt::LeftButton, {}, up);
        // Going up from Sub returns to the platform folder, whose files include bell.wav again.
        QCOMPARE(chooser.folder(), m_platform->folder());
        QVERIFY(itemTexts(files).contains(QStringLiteral("bell.wav")));

        // Each drive entry holds its path as item data. Emitting activated acts as the user's pick
        // of the root entry.
        const int root = drives->findData(QStringLiteral("/"));
        QVERIFY(root >= 0);
        Q_EMIT drives->activated(root);
        QCOMPARE(chooser.folder(), QStringLiteral("/"));
        // The root has no parent, so no ".." entry is listed.
        QVERIFY(!itemTexts(dirs).contains(QStringLiteral("..")));
        QCOMPARE(drives->currentIndex(), root);

        // Every drive is a folder to go to, home included.
        const QStringList all = frmChooseFile::driveList();
        // The home folder is among the drives, and every entry must be an existing folder.
        QVERIFY(all.contains(QDir::homePath()));
        for (const QString &drive : all)
            QVERIFY2(QFileInfo(drive).isDir(), qPrintable(drive));
    }

    // A missing folder opens its nearest existing ancestor, here Sub. A file path opens the folder
    // that holds it.
    void missingFolderOpensNearestParent() {
        frmChooseFile chooser;
        chooser.setFolder(m_platform->path(QStringLiteral("Sub/gone/deeper")));
        QCOMPARE(chooser.folder(), m_platform->path(QStringLiteral("Sub")));
        // A file is no folder to list.
        chooser.setFolder(m_platform->path(QStringLiteral("bell.wav")));
        QCOMPARE(chooser.folder(), m_platform->folder());
    }

    void typedPathHandedBackAsTheKeyReadsIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The blank and backslash are part of the path and must come back unchanged.
        const QString path = QStringLiteral("/media/My Sounds\\old/Ring Tone.wav");
        QTest::newRow("unchanged") << path << path;
        QTest::newRow("blanks around it dropped")
            << QStringLiteral("  ") + path + QStringLiteral("   ") << path;
        QTest::newRow("quotes dropped") << QStringLiteral(" \"") + path + QStringLiteral("\" ") << path;
    }

    // Blanks around the typed path and one pair of double quotes are removed. The result is both
    // returned and written to the "wavefile" key of the "sound" section.
    void typedPathHandedBackAsTheKeyReadsIt() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QString result = choose([&](frmChooseFile *chooser) {
            typeFullName(chooser, typed);
            press(chooser, "cmdOK");
        });
        QCOMPARE(result, expected);
        QCOMPARE(ReadINI(iniPath(), QStringLiteral("sound"), QStringLiteral("wavefile")), expected);
    }

    // After a file is picked, Return in the full-name field accepts the chooser through the
    // default OK button. The full path is returned and stored.
    void pickedFileHandedBack() {
        const QString result = choose([&](frmChooseFile *chooser) {
            clickItem(child<QListWidget>(chooser, "File1"), QStringLiteral("Alarm.Wav"));
            QTest::keyClick(child<QLineEdit>(chooser, "txtFullName"), Qt::Key_Return);
        });
        const QString path = m_platform->path(QStringLiteral("Alarm.Wav"));
        QCOMPARE(result, path);
        QCOMPARE(ReadINI(iniPath(), QStringLiteral("sound"), QStringLiteral("wavefile")), path);
    }

    void cancelAfterOkEmptiesKey_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    // After OK stored a value, cancelling by button, Escape or close box returns empty. It also
    // writes an empty value to the key, which still exists, instead of keeping the earlier choice.
    void cancelAfterOkEmptiesKey() {
        QFETCH(QString, how);
        const QString first = choose([](frmChooseFile *chooser) {
            typeFullName(chooser, QStringLiteral("/x/first.wav"));
            press(chooser, "cmdOK");
        });
        QCOMPARE(first, QStringLiteral("/x/first.wav"));

        const QString second = choose([&](frmChooseFile *chooser) {
            typeFullName(chooser, QStringLiteral("/x/second.wav"));
            cancelBy(chooser, how);
        });
        QCOMPARE(second, QString());
        QVERIFY(INIKeyExists(iniPath(), QStringLiteral("sound"), QStringLiteral("wavefile")));
        QCOMPARE(ReadINI(iniPath(), QStringLiteral("sound"), QStringLiteral("wavefile")), QString());
    }

    void resultSurvivesFailedSettingsWrite_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // The settings file would lie under a regular file, so it can never be written. Choose still
    // returns the typed path on OK and empty on Cancel. The failed write creates nothing and
    // leaves notes.txt unchanged.
    void resultSurvivesFailedSettingsWrite() {
        QFETCH(bool, ok);
        // A settings file under a regular file can never be written, not even by root.
        const QString ini = m_platform->path(QStringLiteral("notes.txt/timer.ini"));
        const QString typed = m_platform->path(QStringLiteral("bell.wav"));
        const QString result = choose(
            [&](frmChooseFile *chooser) {
                typeFullName(chooser, typed);
                press(chooser, ok ? "cmdOK" : "cmbCancel");
            },
            ini);
        QCOMPARE(result, ok ? typed : QString());
        QVERIFY(!QFileInfo::exists(ini));
        QCOMPARE(readAll(m_platform->path(QStringLiteral("notes.txt"))), QByteArray("RIFF"));
    }

    // Columns: the list item clicked, the text typed (placeholders in angle brackets become real
    // paths), whether the no-file box is expected, and the file expected to play.
    void testButton_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("played");
        const QString bell = QStringLiteral("bell.wav");
        QTest::newRow("nothing at all") << QString() << QString() << true << QString();
        QTest::newRow("typed missing file") << QString() << "/nowhere/ring.wav" << true << QString();
        QTest::newRow("typed folder") << QString() << "<folder>" << true << QString();
        // Test plays only a file picked in the list. A typed existing file with no pick gives
        // neither a box nor a sound.
        QTest::newRow("typed existing file") << QString() << "<bell>" << false << QString();
        QTest::newRow("picked file") << bell << QString() << false << bell;
        QTest::newRow("picked file with backslash")
            << "back\\slash.wav" << QString() << false << "back\\slash.wav";
        // Typing another existing file after a pick still plays the picked file.
        QTest::newRow("picked, then typed another file") << bell << "<alarm>" << false << bell;
        // A typed missing file after a pick gives the box and no sound, so the typed path is
        // checked for existence even with a pick.
        QTest::newRow("picked, then typed missing file") << bell << "/nowhere/ring.wav" << true << QString();
    }
    void testButton() {
        QFETCH(QString, select);
        QFETCH(QString, typed);
        QFETCH(bool, box);
        QFETCH(QString, played);
        frmChooseFile chooser;
        chooser.setPattern(QStringLiteral("*.wav"));
        chooser.show();
        if (!select.isEmpty())
            QVERIFY(clickItem(child<QListWidget>(&chooser, "File1"), select));
        // The platform folder is only known at run time, so placeholders are turned into paths
        // here.
        if (typed == QLatin1String("<bell>"))
            typed = m_platform->path(QStringLiteral("bell.wav"));
        else if (typed == QLatin1String("<alarm>"))
            typed = m_platform->path(QStringLiteral("Alarm.Wav"));
        else if (typed == QLatin1String("<folder>"))
            typed = m_platform->path(QStringLiteral("folder.wav"));
        // Types when there is text, or when nothing was picked, so that the "nothing at all" row
        // leaves an empty field.
        if (!typed.isEmpty() || select.isEmpty())
            typeFullName(&chooser, typed);

        press(&chooser, "cmdTest");

        const QList<Prompter::Box> &asked = m_platform->prompter.asked;
        QCOMPARE(asked.size(), box ? 1 : 0);
        if (box) {
            QCOMPARE(asked.first().title, QString::fromLatin1(kNoFileTitle));
            QCOMPARE(asked.first().text, QString::fromLatin1(kNoFileText));
            QCOMPARE(asked.first().buttons, Prompter::Buttons::Ok);
            QCOMPARE(asked.first().icon, Prompter::Icon::Information);
        }
        const QList<FakeSoundPlayer::Play> &plays = m_platform->sound.plays;
        QCOMPARE(plays.size(), played.isEmpty() ? 0 : 1);
        if (!played.isEmpty()) {
            // The played path is the folder, '/' and the picked name. repeated false means the
            // sound plays once.
            QCOMPARE(plays.first().file, m_platform->folder() + QLatin1Char('/') + played);
            QVERIFY(!plays.first().repeated);
        }
        // Testing is no choice: the window stays open and nothing is written.
        QVERIFY(chooser.isVisible());
        // Not even an empty settings file is created.
        QVERIFY(!QFileInfo::exists(iniPath()));
    }
};

// Widgets need a full QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestCommonWindows)
#include "tst_commonwindows.moc"
