/*
 * Exercises the list editor frmEditList against a CRLF text file: loading drops blank lines, the
 * static FindFrom search, Add, Edit, Delete and Find through buttons, pop-up entries and double
 * click with scripted prompt answers, Done writing the list and the close box discarding changes,
 * a save that fails, the category list reached from the main window and from the settings, and the
 * window's layout. Each test starts from init, which makes a fresh TimerPlatform and writes kList
 * to cat.txt inside it. cleanup deletes any editor still visible before deleting the platform, so
 * every test sees the same untouched file.
 */
#include "layoutcheck.h"
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/main/categorylist.h"
#include "timer/main/frmadvancedevents.h"
#include "timer/main/frmeditlist.h"
#include "timer/main/frmmain.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

namespace {

// A blank line and a spaces-only line sit between "work" and "personal"; loading is expected to
// drop both, and several tests compare the file back to these exact bytes to show it was not
// rewritten.
const QByteArray kList = "work\r\n\r\n  \r\npersonal\r\nTea break\r\n";

// Looks the pop-up entry up by object name rather than by its visible text; returns nullptr when
// the menu has no entry of that name.
QAction *popupEntry(const frmEditList &editor, const char *name) {
    for (QAction *a : editor.popupMenu()->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// Only visible top-level editors count; cleanup deletes what this finds, and the main-window test
// uses it to reach the editor the menu opened.
QList<frmEditList *> openEditors() {
    QList<frmEditList *> editors;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<frmEditList *>(w); e && e->isVisible())
            editors << e;
    return editors;
}

} // namespace

class TestEditList : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so list() and the prompter are only usable inside a
    // test.
    TimerPlatform *m_platform = nullptr;
    // The list file lives inside the platform's own folder, so each test gets a fresh copy.
    QString list() const { return m_platform->path(QStringLiteral("cat.txt")); }

private Q_SLOTS:
    void init() {
        m_platform = new TimerPlatform;
        QVERIFY(writeAll(list(), kList));
    }
    // Any editor left open is deleted and settle() runs before the platform is deleted, so no
    // editor outlives the folder its list file is in.
    void cleanup() {
        qDeleteAll(openEditors());
        TimerPlatform::settle();
        delete m_platform;
        m_platform = nullptr;
    }

    // Each row gives the list, the selected row (-1 for none), the text and the expected index.
    // The search starts on the entry after the selection, wraps to the top, matches substrings
    // with letter case counting, and ends on the selection itself. With selected 0 and "tea":
    // "coffee" fails, "Tea break" fails on case, "cake" fails, the search wraps to row 0 and finds
    // "tea". With -1 it starts at row 0; with no match or an empty list the result is -1.
    void findFrom_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        const QStringList items{"tea", "coffee", "Tea break", "cake"};
        QTest::newRow("from the entry after the selection") << items << 0 << "ea" << 2;
        QTest::newRow("letter case counts, ending on the selection itself") << items << 0 << "tea" << 0;
        QTest::newRow("wraps to the top") << items << 3 << "co" << 1;
        QTest::newRow("last entry selected finds itself") << items << 3 << "cake" << 3;
        QTest::newRow("nothing selected starts at the top") << items << -1 << "ea" << 0;
        QTest::newRow("no match") << items << 1 << "pie" << -1;
        QTest::newRow("empty list") << QStringList{} << -1 << "tea" << -1;
    }
    void findFrom() {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(int, found);
        // FindFrom is static and needs no editor, so the search rule is checked without any
        // widgets.
        QCOMPARE(frmEditList::FindFrom(items, selected, text), found);
    }

    // After load the first row is both current and selected, and the buttons and pop-up entries
    // appear in the order checked here.
    void opensOnTheNonBlankLines() {
        frmEditList editor;
        editor.load(list());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit List"));
        QCOMPARE(editor.items(), QStringList({"work", "personal", "Tea break"}));
        QCOMPARE(editor.lstPhrases()->currentRow(), 0);
        QVERIFY(editor.lstPhrases()->currentItem()->isSelected());
        QCOMPARE(editor.lstPhrases()->toolTip(), QStringLiteral("Right Mouse Click for Menu"));
        QStringList buttons;
        for (int i = 0; i < 3; ++i)
            buttons << editor.findChild<QPushButton *>(QStringLiteral("cmdToolbar(%1)").arg(i))->text();
        buttons << editor.findChild<QPushButton *>(QStringLiteral("cmdOK"))->text();
        QCOMPARE(buttons, QStringList({"Add", "Edit", "Delete", "Done"}));
        QStringList entries;
        // Separators are recorded as "-", so the check also pins where the separator sits: between
        // Remove and Find.
        for (QAction *a : editor.popupMenu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, QStringList({"Add Item To List", "Edit Item in List", "Remove Item from List", "-",
                                       "Find Item in List"}));
    }

    // Add appends at the end whatever is selected, and an empty or cancelled answer changes
    // nothing. Edit replaces the selected row and asks with "Edit Phrase ", trailing space
    // included. Edit and Delete with nothing selected ask nothing and change nothing. Find only
    // moves the selection, so the items stay as loaded.
    void changes_data() {
        QTest::addColumn<QString>("how");     // a button, a pop-up entry or "double click"
        QTest::addColumn<int>("selected");    // -1: none
        QTest::addColumn<QVariant>("answer"); // a text, or null for Cancel
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("prompts");
        const QStringList kept{"work", "personal", "Tea break"};
        const QStringList add{"Enter Item to add to List."};
        const QStringList edit{"Edit Phrase "};
        const QStringList find{"Enter Phrase to search for"};
        QTest::newRow("Add button") << "cmdToolbar(0)" << 0 << QVariant("phone")
                                    << QStringList{"work", "personal", "Tea break", "phone"} << add;
        QTest::newRow("Add entry") << "mnuAddItem" << -1 << QVariant("phone")
                                   << QStringList{"work", "personal", "Tea break", "phone"} << add;
        QTest::newRow("Add, empty answer") << "cmdToolbar(0)" << 0 << QVariant("") << kept << add;
        QTest::newRow("Add, cancelled") << "cmdToolbar(0)" << 0 << QVariant() << kept << add;
        QTest::newRow("Edit button") << "cmdToolbar(1)" << 1 << QVariant("home")
                                     << QStringList{"work", "home", "Tea break"} << edit;
        QTest::newRow("Edit entry") << "mnuEditItem" << 2 << QVariant("tea")
                                    << QStringList{"work", "personal", "tea"} << edit;
        QTest::newRow("double click")
            << "double click" << 1 << QVariant("home") << QStringList{"work", "home", "Tea break"} << edit;
        QTest::newRow("Edit, empty answer") << "cmdToolbar(1)" << 1 << QVariant("") << kept << edit;
        QTest::newRow("Edit, nothing selected")
            << "cmdToolbar(1)" << -1 << QVariant("home") << kept << QStringList{};
        QTest::newRow("Delete button")
            << "cmdToolbar(2)" << 1 << QVariant() << QStringList{"work", "Tea break"} << QStringList{};
        QTest::newRow("Remove entry")
            << "mnuRemoveItem" << 0 << QVariant() << QStringList{"personal", "Tea break"} << QStringList{};
        QTest::newRow("Delete, nothing selected")
            << "cmdToolbar(2)" << -1 << QVariant() << kept << QStringList{};
        QTest::newRow("Find") << "mnuFindItem" << 0 << QVariant("break") << kept << find;
    }
    void changes() {
        QFETCH(QString, how);
        QFETCH(int, selected);
        QFETCH(QVariant, answer);
        QFETCH(QStringList, items);
        QFETCH(QStringList, prompts);
        frmEditList editor;
        editor.load(list());
        // clearSelection leaves the current row where load put it, so the "nothing selected" rows
        // show that Edit and Delete go by the selection, not by the current row.
        if (selected < 0)
            editor.lstPhrases()->clearSelection();
        else
            editor.lstPhrases()->setCurrentRow(selected);
        // A null answer becomes std::nullopt, which the prompter gives back as Cancel. The answer
        // must be queued before the action, because the prompt is shown while the action runs.
        m_platform->prompter.answerInput(answer.isNull() ? std::nullopt
                                                         : std::optional<QString>(answer.toString()));

        // A double click is simulated by emitting the list's signal with the item at the selected
        // row, and only rows with a selection use it. Names starting "cmd" are buttons; any other
        // name is a pop-up entry.
        if (how == QLatin1String("double click"))
            Q_EMIT editor.lstPhrases()->itemDoubleClicked(editor.lstPhrases()->item(selected));
        else if (how.startsWith(QLatin1String("cmd")))
            editor.findChild<QPushButton *>(how)->click();
        else
            popupEntry(editor, how.toLatin1().constData())->trigger();

        QCOMPARE(editor.items(), items);
        // inputPrompts records the text of every input prompt shown, so an empty list proves the
        // action asked nothing.
        QCOMPARE(m_platform->prompter.inputPrompts, prompts);
        // Nothing reaches the file before Done.
        QCOMPARE(readAll(list()), kList);
    }

    // From row 2 ("Tea break") the search for "o" wraps past the end and stops on "work" at row 0.
    // A second search for "pie" matches nothing, and the selection stays at row 0.
    void findMovesTheSelection() {
        frmEditList editor;
        editor.load(list());
        editor.lstPhrases()->setCurrentRow(2);
        m_platform->prompter.answerInput(QStringLiteral("o"));
        popupEntry(editor, "mnuFindItem")->trigger();
        QCOMPARE(editor.lstPhrases()->currentRow(), 0);
        m_platform->prompter.answerInput(QStringLiteral("pie"));
        popupEntry(editor, "mnuFindItem")->trigger();
        QCOMPARE(editor.lstPhrases()->currentRow(), 0);
    }

    // Besides dropping the spaces-only line, Done keeps " phone " with its spaces, ends every line
    // with CRLF, and deletes the application-modal editor.
    void doneWritesTheListWhole() {
        // A second name for the old file shows whether it was rewritten in place or replaced.
        const QString before = m_platform->path(QStringLiteral("before.txt"));
        // After ::link returns 0 both names share one file, so if Done wrote into it in place,
        // before.txt would read the new list too.
        QCOMPARE(::link(QFile::encodeName(list()).constData(), QFile::encodeName(before).constData()), 0);
        frmEditList *editor = frmEditList::EditList(nullptr, list());
        QPointer<frmEditList> guard(editor);
        QCOMPARE(editor->windowModality(), Qt::ApplicationModal);
        editor->lstPhrases()->addItem(QStringLiteral("   "));
        editor->lstPhrases()->addItem(QStringLiteral(" phone "));

        editor->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        // The editor is checked through the QPointer only after settle(), which lets any deferred
        // deletion run.
        TimerPlatform::settle();

        QVERIFY(!guard);
        QCOMPARE(readAll(list()), QByteArray("work\r\npersonal\r\nTea break\r\n phone \r\n"));
        QCOMPARE(readAll(before), kList);
    }

    // Closing without Done throws away the added "phone", leaves the file as it was, and still
    // deletes the editor.
    void closeBoxDiscards() {
        frmEditList *editor = frmEditList::EditList(nullptr, list());
        QPointer<frmEditList> guard(editor);
        editor->lstPhrases()->addItem(QStringLiteral("phone"));
        editor->close();
        TimerPlatform::settle();
        QVERIFY(!guard);
        QCOMPARE(readAll(list()), kList);
    }

    // A missing file loads as an empty list rather than failing, and saving creates the file with
    // one CRLF-ended line.
    void missingListStartsEmptyAndDoneCreatesIt() {
        QVERIFY(QFile::remove(list()));
        frmEditList editor;
        editor.load(list());
        QVERIFY(editor.items().isEmpty());
        editor.lstPhrases()->addItem(QStringLiteral("phone"));
        editor.saveAndClose();
        QCOMPARE(readAll(list()), QByteArray("phone\r\n"));
    }

    void doneThatCannotWriteKeepsTheChanges() {
        // cat.txt is an ordinary file, so no file can be made beneath it and saving to this path
        // has to fail.
        const QString blocked = m_platform->path(QStringLiteral("cat.txt/inner.txt"));
        frmEditList editor;
        editor.load(blocked);
        editor.lstPhrases()->addItem(QStringLiteral("phone"));
        editor.show();
        editor.saveAndClose();
        // After the failed save the editor stays open with its items, exactly one message is shown
        // naming the path, and cat.txt is untouched.
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.items(), QStringList{"phone"});
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QVERIFY(m_platform->prompter.asked.first().text.startsWith(
            QStringLiteral("Could not save the list ") + blocked));
        QCOMPARE(readAll(list()), kList);
    }

    // Options > "Edit Category List ..." edits the list the Advanced dialog shows the next time it opens.
    void categoryListEditedFromTheMainWindow() {
        // An empty categoryList setting makes CategoryListFile() fall back to cat.txt in the
        // platform folder, the same file init wrote.
        WriteINI(QStringLiteral("diary"), QStringLiteral("categoryList"), QString(), SettingsFile());
        QCOMPARE(CategoryListFile(), list());
        frmMain window;
        NewTimerPanel panel;
        {
            // This first dialog lives in its own scope, so it is destroyed before the editor runs;
            // its three categories are the three non-blank lines.
            frmAdvancedEvents dialog(&panel);
            dialog.load();
            QCOMPARE(dialog.cmbCat()->count(), 3);
        }

        // The menu entry opens exactly one visible editor, parented to the main window and bound
        // to the same file.
        window.menuAction(QStringLiteral("mnuEditCategories"))->trigger();
        QCOMPARE(openEditors().size(), 1);
        frmEditList *editor = openEditors().first();
        QCOMPARE(editor->listFile(), list());
        QCOMPARE(editor->parentWidget(), &window);
        editor->lstPhrases()->setCurrentRow(0);
        // Removing row 0 drops "work", so after saving, the reopened dialog lists two categories
        // starting with "personal".
        popupEntry(*editor, "mnuRemoveItem")->trigger();
        editor->saveAndClose();
        TimerPlatform::settle();

        frmAdvancedEvents dialog(&panel);
        dialog.load();
        QCOMPARE(dialog.cmbCat()->count(), 2);
        QCOMPARE(dialog.cmbCat()->itemText(0), QStringLiteral("personal"));
    }

    void centredOnTheMainWindowAndResizable() {
        frmMain window;
        window.move(200, 150);
        window.show();
        frmEditList *editor = frmEditList::EditList(&window, list());
        QCOMPARE(editor->frameGeometry().center(), window.frameGeometry().center());
        // CutControls returns the names of the controls it finds cut; an empty result at the
        // opening size and again after growing means every control fits.
        QStringList cut = CutControls(editor);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));

        // The list takes the width the window gains.
        const int listWidth = editor->lstPhrases()->width();
        editor->resize(editor->width() + 200, editor->height() + 100);
        // processEvents lets the layout act on the resize before the widths are read; the list
        // must take all 200 extra pixels.
        QCoreApplication::processEvents();
        QCOMPARE(editor->lstPhrases()->width(), listWidth + 200);
        cut = CutControls(editor);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    void categoryListFileFromTheSettings() {
        // A non-empty setting is returned as it is, even though no file exists at that path.
        const QString elsewhere = m_platform->path(QStringLiteral("lists/categories.txt"));
        WriteINI(QStringLiteral("diary"), QStringLiteral("categoryList"), elsewhere, SettingsFile());
        QCOMPARE(CategoryListFile(), elsewhere);
    }
};

QTEST_MAIN(TestEditList)
#include "tst_editlist.moc"
