/*
 * Checks FillListFromFile, FillListWithFiles and FillListViewWithFiles against a combo box, a list
 * widget and a tree view that already hold two entries, comparing the texts they end up holding
 * and which row is current. Files are written in a fresh FakePlatform folder for each test, and an
 * '@' in row data stands for that folder. A file that cannot be read leaves the widgets untouched,
 * while listing a folder empties them when nothing matches or the folder is missing.
 */
#include "fakes.h"

#include "support/widgets/listfill.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Collects the item texts in order, so item order is part of every comparison.
QStringList itemsOf(const QComboBox &list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

QStringList itemsOf(const QListWidget &list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// Only top-level items and their first column are read.
QStringList itemsOf(const QTreeWidget &list) {
    QStringList items;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        items << list.topLevelItem(i)->text(0);
    return items;
}

// Entries present before each fill; a fill that must not touch the widget keeps exactly these.
const QStringList kOld{"old one", "old two"};

} // namespace

class TestListFill : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }

    // Widgets holding earlier entries, the second one selected.
    struct Lists {
        QComboBox combo;
        QListWidget list;
        QTreeWidget view;
        // The tree view gets the same entries but no current item.
        Lists() {
            combo.addItems(kOld);
            combo.setCurrentIndex(1);
            list.addItems(kOld);
            list.setCurrentRow(1);
            for (const QString &text : kOld)
                view.addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
        }
    };

private Q_SLOTS:
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    void fillFromFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("items");
        // Empty lines and lines holding only spaces or tabs are skipped.
        QTest::newRow("CR LF, blank lines skipped")
            << QByteArray("one\r\n\r\n   \r\ntwo\r\n") << QStringList{"one", "two"};
        QTest::newRow("LF and no final line end") << QByteArray("one\ntwo") << QStringList{"one", "two"};
        // Kept lines keep their leading and trailing whitespace.
        QTest::newRow("kept as read, not trimmed")
            << QByteArray("  lead\r\ntrail \t\r\n") << QStringList{"  lead", "trail \t"};
        QTest::newRow("tab-only line is blank") << QByteArray("\t\r\nx\r\n") << QStringList{"x"};
        // A line that is not valid UTF-8 is read as Latin-1, so both byte forms give the same
        // text.
        QTest::newRow("UTF-8 beside a Latin-1 line")
            << QByteArray("caf\xC3\xA9\r\ncaf\xE9\r\n")
            << QStringList{QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9")};
        // A file with no kept lines still clears the earlier entries and leaves nothing current.
        QTest::newRow("only blank lines empty the list") << QByteArray("\r\n  \r\n") << QStringList{};
        QTest::newRow("empty file empties the list") << QByteArray() << QStringList{};
    }
    void fillFromFile() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, items);
        QVERIFY(writeAll(path(QStringLiteral("list.txt")), content));
        Lists lists;
        FillListFromFile(&lists.combo, path(QStringLiteral("list.txt")));
        FillListFromFile(&lists.list, path(QStringLiteral("list.txt")));
        QCOMPARE(itemsOf(lists.combo), items);
        QCOMPARE(itemsOf(lists.list), items);
        // After a fill the first row is current, or none when the list is empty.
        QCOMPARE(lists.combo.currentIndex(), items.isEmpty() ? -1 : 0);
        QCOMPARE(lists.list.currentRow(), items.isEmpty() ? -1 : 0);
        if (!items.isEmpty()) {
            QCOMPARE(lists.combo.currentText(), items.first());
            QVERIFY(lists.list.item(0)->isSelected());
        }
    }

    // The file is found although the requested names differ from it in letter case.
    void fillFromFileFindsOtherLetterCase() {
        QVERIFY(writeAll(path(QStringLiteral("Favs.txt")), "tea\r\n"));
        Lists lists;
        FillListFromFile(&lists.combo, path(QStringLiteral("FAVS.TXT")));
        FillListFromFile(&lists.list, path(QStringLiteral("favs.txt")));
        QCOMPARE(itemsOf(lists.combo), QStringList{"tea"});
        QCOMPARE(itemsOf(lists.list), QStringList{"tea"});
    }

    void fillFromFileLeavesListAlone_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("empty path") << "";
        QTest::newRow("missing file") << "@/missing.txt";
        QTest::newRow("a folder") << "@/folder";
        // A path through a regular file cannot be opened, and that too must leave the lists alone.
        QTest::newRow("under a regular file") << "@/list.txt/inner.txt";
    }
    void fillFromFileLeavesListAlone() {
        QFETCH(QString, file);
        QVERIFY(QDir(m_platform->folder()).mkdir(QStringLiteral("folder")));
        QVERIFY(writeAll(path(QStringLiteral("list.txt")), "new\r\n"));
        file.replace(QLatin1Char('@'), m_platform->folder());
        Lists lists;
        FillListFromFile(&lists.combo, file);
        FillListFromFile(&lists.list, file);
        // The items and current rows set by the Lists constructor are unchanged.
        QCOMPARE(itemsOf(lists.combo), kOld);
        QCOMPARE(itemsOf(lists.list), kOld);
        QCOMPARE(lists.combo.currentIndex(), 1);
        QCOMPARE(lists.list.currentRow(), 1);
    }

    void fillWithFiles_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("items");
        // Names lose their extension and are sorted without regard to case; the backslash is part
        // of a file name here, not a separator.
        const QStringList timers{"a\\b", "Alarm", "coffee", "Tea"};
        QTest::newRow("plain folder") << "@"
                                      << "*.TMR" << timers;
        QTest::newRow("trailing slash") << "@/"
                                        << "*.tmr" << timers;
        // A trailing slash or backslash on the folder is accepted.
        QTest::newRow("trailing backslash") << "@\\"
                                            << "*.TMR" << timers;
        // Patterns separated by a semicolon are matched together, and matching ignores case, as
        // ring.WAV shows.
        QTest::newRow("several patterns") << "@"
                                          << "*.txt;*.wav" << QStringList{"notes", "ring"};
        // Four characters leave an empty name; fewer cannot have lost an extension and are skipped.
        QTest::newRow("short names") << "@"
                                     << "*.z*" << QStringList{""};
        // Unlike a failed file read, a missing folder or no match clears the list.
        QTest::newRow("missing folder empties") << "@/missing"
                                                << "*.TMR" << QStringList{};
        QTest::newRow("no match empties") << "@"
                                          << "*.exe" << QStringList{};
    }
    void fillWithFiles() {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QStringList, items);
        // A folder whose name matches *.tmr must not be listed.
        QVERIFY(QDir(m_platform->folder()).mkdir(QStringLiteral("dir.tmr")));
        for (const char *name :
             {"Tea.tmr", "coffee.TMR", "Alarm.tmr", "a\\b.TMR", "notes.txt", "ring.WAV", "a.zz", "b.z"})
            QVERIFY(writeAll(path(QLatin1String(name)), "x"));
        folder.replace(QLatin1Char('@'), m_platform->folder());

        Lists lists;
        FillListWithFiles(&lists.combo, folder, pattern);
        FillListWithFiles(&lists.list, folder, pattern);
        FillListViewWithFiles(&lists.view, folder, pattern);
        QCOMPARE(itemsOf(lists.combo), items);
        QCOMPARE(itemsOf(lists.list), items);
        QCOMPARE(itemsOf(lists.view), items);
        // Listing files leaves no current entry in the combo box.
        QCOMPARE(lists.combo.currentIndex(), -1);
    }
};

// The widgets need a GUI application, hence QTEST_MAIN.
QTEST_MAIN(TestListFill)
#include "tst_listfill.moc"
