/*
 * Tests the 1-based string list clsArray, the folder name clsPath (trimming, checking, creating
 * and listing), and the free listers ListFileNames and ListFiles and ResolvePath, all against
 * files made in a FakePlatform folder. init creates a fresh fake before every test and cleanup
 * deletes it, so no files, working-folder state or recorded prompts carry over between tests or
 * rows. The fake's prompter records each message box that clsArray or clsPath shows, so the tests
 * check the exact texts and buttons instead of seeing a real box. Listing tests put regular files
 * next to folders, FIFOs and links to show which entries count as files.
 */
#include "fakes.h"

#include "support/clsarray.h"
#include "support/clspath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Compared character for character with what the prompter recorded, so it must match the text
// clsPath shows exactly.
const QString kNoPathText =
    QStringLiteral("The path hasnt been initialised yet (you havent told me the name!)");
const QString kNdxText = QStringLiteral("ndx isnt setup to add at specific point yet");

// Items are added in order after init(0), so list entry i is Item(i + 1).
clsArray arrayOf(const QStringList &items) {
    clsArray arr;
    arr.init(0);
    for (const QString &item : items)
        arr.Add(item);
    return arr;
}

} // namespace

class TestFolders : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup; every helper below goes through it.
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    bool touch(const QString &name) const { return writeAll(path(name), QByteArray("x")); }
    // mkpath creates any missing parent folders below the fixture folder.
    bool makeDir(const QString &name) const { return QDir(m_platform->folder()).mkpath(name); }

    // A folder holding every kind of entry a listing meets.
    QString mixedFolder() const {
        // Returns an empty string if any step fails, so callers check isEmpty before listing.
        const QString dir = path(QStringLiteral("mixed"));
        const auto in = [&](const QString &name) { return dir + QLatin1Char('/') + name; };
        bool ok = QDir().mkpath(dir) && QDir().mkpath(in(QStringLiteral("c.tmr"))) &&
                  QDir().mkpath(in(QStringLiteral("folder")));
        for (const char *name : {"a.tmr", "b.TMR", "Zed.tmr", ".hidden.TMR", "a\\b.TMR", "notes.txt"})
            ok = ok && writeAll(in(QLatin1String(name)), QByteArray("x"));
        // A FIFO named like a timer file; mkfifo returns 0 on success.
        ok = ok && ::mkfifo(QFile::encodeName(in(QStringLiteral("x.tmr"))).constData(), 0644) == 0;
        ok = ok && QFile::link(in(QStringLiteral("a.tmr")), in(QStringLiteral("link.tmr")));
        ok = ok && QFile::link(in(QStringLiteral("folder")), in(QStringLiteral("dirlink.tmr")));
        ok = ok && QFile::link(in(QStringLiteral("nowhere")), in(QStringLiteral("broken.tmr")));
        return ok ? dir : QString();
    }

    // Seeds the array with a stale entry, so the result also shows that GetListOFiles empties the
    // array before adding.
    static QStringList listOf(const QString &folder, const QString &spec) {
        clsPath folderPath;
        folderPath.initFull(folder);
        clsArray arr;
        arr.Add(QStringLiteral("left over"));
        const int added = folderPath.GetListOFiles(arr, spec);
        // A count that differs from the entries becomes a one-line list, so QCOMPARE prints both
        // numbers.
        if (added != arr.Count())
            return {QStringLiteral("count %1 but %2 entries").arg(added).arg(arr.Count())};
        return arr.toStringList();
    }

private Q_SLOTS:
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // --- clsArray ---

    void arrayItem_data() {
        QTest::addColumn<int>("ndx");
        QTest::addColumn<QString>("text");
        QTest::newRow("first added is 1") << 1 << "one";
        QTest::newRow("last") << 3 << "three";
        // Item is 1-based: 0, Count + 1 and negative indexes all give an empty string, and the
        // check below shows none of them prompts.
        QTest::newRow("0 is outside") << 0 << "";
        QTest::newRow("Count + 1 is outside") << 4 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void arrayItem() {
        QFETCH(int, ndx);
        QFETCH(QString, text);
        const clsArray arr = arrayOf({"one", "two", "three"});
        QCOMPARE(arr.Count(), 3);
        QCOMPARE(arr.Item(ndx), text);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void arrayInitEmpties_data() {
        QTest::addColumn<int>("sze");
        QTest::newRow("no room hint") << 0;
        QTest::newRow("room for many") << 100;
    }
    void arrayInitEmpties() {
        QFETCH(int, sze);
        clsArray arr = arrayOf({"one", "two"});
        // The size argument is only a hint: with 0 or 100, init empties the array and Add starts
        // again at item 1.
        arr.init(sze);
        QCOMPARE(arr.Count(), 0);
        QCOMPARE(arr.Item(1), QString());
        arr.Add(QStringLiteral("again"));
        QCOMPARE(arr.toStringList(), QStringList{"again"});
    }

    void arrayAddAtPosition_data() {
        QTest::addColumn<int>("ndx");
        QTest::addColumn<bool>("box");
        // Add always appends: ndx 1 does so quietly, any other ndx still appends ("one", "two",
        // "new") but also shows kNdxText with an Ok button.
        QTest::newRow("1 appends quietly") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("negative") << -3 << true;
    }
    void arrayAddAtPosition() {
        QFETCH(int, ndx);
        QFETCH(bool, box);
        clsArray arr = arrayOf({"one", "two"});
        arr.Add(QStringLiteral("new"), ndx);
        QCOMPARE(arr.toStringList(), (QStringList{"one", "two", "new"}));
        QCOMPARE(m_platform->prompter.texts(), box ? QStringList{kNdxText} : QStringList{});
        if (box)
            QCOMPARE(m_platform->prompter.asked.first().buttons, Prompter::Buttons::Ok);
    }

    void arraySetItem_data() {
        QTest::addColumn<int>("ndx");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("items");
        // setItem replaces in place only for 1..Count; 0 and Count + 1 return false and leave the
        // items unchanged.
        QTest::newRow("first") << 1 << true << QStringList{"new", "two"};
        QTest::newRow("last") << 2 << true << QStringList{"one", "new"};
        QTest::newRow("0") << 0 << false << QStringList{"one", "two"};
        QTest::newRow("Count + 1") << 3 << false << QStringList{"one", "two"};
    }
    void arraySetItem() {
        QFETCH(int, ndx);
        QFETCH(bool, done);
        QFETCH(QStringList, items);
        clsArray arr = arrayOf({"one", "two"});
        QCOMPARE(arr.setItem(ndx, QStringLiteral("new")), done);
        QCOMPARE(arr.toStringList(), items);
    }

    void arrayGetIndexByText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<bool>("caseSens");
        QTest::addColumn<int>("index");
        // Items are x, ABC, abc and a non-ASCII word at 1..4. Folded "abc" returns 2 because ABC
        // comes first; exact returns 3. Start index 3 still returns 2, so the search begins at
        // item 1. Not found is 0, and folding also covers the lower-case non-ASCII text, finding
        // item 4.
        QTest::newRow("folded finds the first spelling") << "abc" << 1 << false << 2;
        QTest::newRow("exact finds its own spelling") << "abc" << 1 << true << 3;
        QTest::newRow("exact upper case") << "ABC" << 1 << true << 2;
        QTest::newRow("start index has no effect") << "abc" << 3 << false << 2;
        QTest::newRow("missing") << "abcd" << 1 << false << 0;
        QTest::newRow("missing exactly") << "Abc" << 1 << true << 0;
        QTest::newRow("empty text is not an item") << "" << 1 << false << 0;
        QTest::newRow("non-ASCII folded") << QString::fromUtf8("\xC3\xA9t\xC3\xA9") << 1 << false << 4;
    }
    void arrayGetIndexByText() {
        QFETCH(QString, text);
        QFETCH(int, startIndex);
        QFETCH(bool, caseSens);
        QFETCH(int, index);
        const clsArray arr = arrayOf({"x", "ABC", "abc", QString::fromUtf8("\xC3\x89T\xC3\x89")});
        QCOMPARE(arr.GetIndexByText(text, startIndex, caseSens), index);
    }

    // --- clsPath ---

    void initFullTrims_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("handedBack");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("withSlash");
        // initFull trims blanks and drops one trailing '/' or '\' from the stored name;
        // getFullName(true) adds a single '/'. "/data/timer//" stores "/data/timer/", and root " /
        // " stays "/" both ways.
        QTest::newRow("blanks and a trailing slash") << "  /data/timer/  "
                                                     << "/data/timer/"
                                                     << "/data/timer"
                                                     << "/data/timer/";
        QTest::newRow("trailing backslash") << "/data/timer\\"
                                            << "/data/timer\\"
                                            << "/data/timer"
                                            << "/data/timer/";
        QTest::newRow("no trailing separator") << "/data/timer"
                                               << "/data/timer"
                                               << "/data/timer"
                                               << "/data/timer/";
        QTest::newRow("only one separator dropped") << "/data/timer//"
                                                    << "/data/timer//"
                                                    << "/data/timer/"
                                                    << "/data/timer/";
        QTest::newRow("backslash inside a name stays") << "/data/a\\b"
                                                       << "/data/a\\b"
                                                       << "/data/a\\b"
                                                       << "/data/a\\b/";
        QTest::newRow("root") << " / "
                              << "/"
                              << "/"
                              << "/";
    }
    void initFullTrims() {
        QFETCH(QString, given);
        QFETCH(QString, handedBack);
        QFETCH(QString, stored);
        QFETCH(QString, withSlash);
        clsPath folder;
        folder.initFull(given);
        // initFull writes the trimmed text back into the caller's string: blanks go, but the
        // trailing separator stays, as in "  /data/timer/  " becoming "/data/timer/".
        QCOMPARE(given, handedBack);
        QCOMPARE(folder.getFullName(false), stored);
        QCOMPARE(folder.getFullName(true), withSlash);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void getFullNameWithoutPath_data() {
        QTest::addColumn<QString>("given");
        // A null given skips initFull; blanks trim to nothing, and both count as having no path.
        QTest::newRow("never initialised") << QString();
        QTest::newRow("initialised with blanks") << "   ";
    }
    void getFullNameWithoutPath() {
        QFETCH(QString, given);
        clsPath folder;
        if (!given.isNull())
            folder.initFull(given);
        QCOMPARE(folder.getFullName(false), QString());
        QCOMPARE(m_platform->prompter.texts(), QStringList{kNoPathText});
        QCOMPARE(m_platform->prompter.asked.first().buttons, Prompter::Buttons::Ok);
        QCOMPARE(folder.getFullName(true), QString());
        // Every call prompts again, with or without the slash, and returns an empty string.
        QCOMPARE(m_platform->prompter.texts(), (QStringList{kNoPathText, kNoPathText}));
        QVERIFY(!folder.Exists());
    }

    void existsOnlyForFolders() {
        QVERIFY(makeDir(QStringLiteral("dir")));
        QVERIFY(touch(QStringLiteral("file")));
        clsPath folder;
        // Exists is false before initFull, true for a folder (a trailing slash is fine), and false
        // for a file or a missing name.
        QVERIFY(!folder.Exists());
        folder.initFull(path(QStringLiteral("dir")) + QLatin1Char('/'));
        QVERIFY(folder.Exists());
        folder.initFull(path(QStringLiteral("file")));
        QVERIFY(!folder.Exists());
        folder.initFull(path(QStringLiteral("missing")));
        QVERIFY(!folder.Exists());
    }

    void initFullCreates_data() {
        QTest::addColumn<bool>("create");
        QTest::newRow("created when asked") << true;
        QTest::newRow("left alone otherwise") << false;
    }
    void initFullCreates() {
        QFETCH(bool, create);
        clsPath folder;
        // The second argument creates the whole missing chain, parent "one" included; without it
        // nothing is made.
        folder.initFull(path(QStringLiteral("one/two")) + QLatin1Char('/'), create);
        QCOMPARE(folder.Exists(), create);
        QCOMPARE(QFileInfo(path(QStringLiteral("one"))).isDir(), create);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Paths are relative to the fixture folder, which is the working folder during the test.
    void makePathAux_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("notMade");
        QTest::newRow("two levels below an existing folder")
            << QStringList{} << "@/base/one/two" << QStringList{"base/one", "base/one/two"} << QStringList{};
        QTest::newRow("trailing separator")
            << QStringList{} << "@/base/one/two/" << QStringList{"base/one/two"} << QStringList{};
        QTest::newRow("doubled separator")
            << QStringList{} << "@/base//one" << QStringList{"base/one"} << QStringList{};
        // A backslash is not a separator: "a\b" is one folder name, so base/a is never made.
        QTest::newRow("backslash is part of the name")
            << QStringList{} << "@/base/a\\b/c" << QStringList{"base/a\\b/c"} << QStringList{"base/a"};
        QTest::newRow("a file in the way")
            << QStringList{"base/file"} << "@/base/file/two" << QStringList{} << QStringList{"base/file/two"};
        QTest::newRow("relative below an existing folder")
            << QStringList{} << "base/x/y" << QStringList{"base/x/y"} << QStringList{};
        // MakePathAux returns true in every row, including this one, where nothing is made, and
        // the row with a file in the way.
        QTest::newRow("relative first folder is not made")
            << QStringList{} << "fresh/x" << QStringList{} << QStringList{"fresh", "fresh/x"};
    }
    void makePathAux() {
        QFETCH(QStringList, files);
        QFETCH(QString, dir);
        QFETCH(QStringList, made);
        QFETCH(QStringList, notMade);
        QVERIFY(makeDir(QStringLiteral("base")));
        for (const QString &file : files)
            QVERIFY(touch(file));
        // The working folder is restored before any check, so a failing check never leaves the
        // process in the fixture folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_platform->folder()));
        const QString working = QDir::currentPath();
        dir.replace(QLatin1Char('@'), m_platform->folder());

        clsPath folder;
        const bool result = folder.MakePathAux(dir);
        const QString after = QDir::currentPath();
        QVERIFY(QDir::setCurrent(before));

        QVERIFY(result);
        // MakePathAux must leave the working folder as it found it.
        QCOMPARE(after, working);
        for (const QString &name : made)
            QVERIFY2(QFileInfo(path(name)).isDir(), qPrintable(name));
        for (const QString &name : notMade)
            QVERIFY2(!QFileInfo(path(name)).isDir(), qPrintable(name));
    }

    // Full paths in case-folded order; hidden files and links to files are listed, while the c.tmr
    // folder, dirlink.tmr, the FIFO x.tmr, the broken link and notes.txt are not. A lower-case
    // spec matches upper-case extensions too.
    void getListOFilesTakesRegularFilesOnly() {
        const QString dir = mixedFolder();
        QVERIFY(!dir.isEmpty());
        QStringList expected;
        for (const char *name : {".hidden.TMR", "a.tmr", "a\\b.TMR", "b.TMR", "link.tmr", "Zed.tmr"})
            expected << dir + QLatin1Char('/') + QLatin1String(name);
        QCOMPARE(listOf(dir + QLatin1Char('/'), QStringLiteral("*.TMR")), expected);
    }

    // With no path set, the listing returns 0 and still empties the array.
    void getListOFilesWithoutPath() {
        QVERIFY(touch(QStringLiteral("a.tmr")));
        clsPath folder;
        clsArray arr = arrayOf({"left over"});
        QCOMPARE(folder.GetListOFiles(arr, QStringLiteral("*.tmr")), 0);
        QCOMPARE(arr.Count(), 0);
    }

    // A listed name is a whole name: deleting one of two names that share a tail after "\"
    // must leave the other.
    void backslashNamesStayWhole_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("delete the one with a backslash") << "a\\b.TMR"
                                                         << "b.TMR";
        QTest::newRow("delete the plain one") << "b.TMR"
                                              << "a\\b.TMR";
    }
    void backslashNamesStayWhole() {
        QFETCH(QString, deleted);
        QFETCH(QString, kept);
        QVERIFY(touch(QStringLiteral("a\\b.TMR")));
        QVERIFY(touch(QStringLiteral("b.TMR")));
        const QString dir = m_platform->folder();
        const QStringList listed = listOf(dir, QStringLiteral("*.tmr"));
        QCOMPARE(listed, (QStringList{dir + "/a\\b.TMR", dir + "/b.TMR"}));

        // The file is removed by the exact path taken from the listing.
        QVERIFY(QFile::remove(listed.at(listed.indexOf(dir + QLatin1Char('/') + deleted))));
        QCOMPARE(listOf(dir, QStringLiteral("*.tmr")), QStringList{dir + QLatin1Char('/') + kept});
        // ListFileNames gives bare names, not full paths.
        QCOMPARE(ListFileNames(dir, QStringLiteral("*.tmr")), QStringList{kept});
    }

    void listFileNamesPatterns_data() {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QStringList>("names");
        // Matching ignores case, ';' separates patterns, blanks around them are trimmed, a name
        // matching twice appears once, and names come in case-folded order.
        QTest::newRow("any letter case") << "*.TMR" << QStringList{"a.tmr", "B.TMR"};
        // *.EXE also lists starter, which has no extension but is executable; the
        // *.EXE;*.BAT;*.SCR row additionally brings in run.sh.
        QTest::newRow("several patterns")
            << "*.EXE;*.sh" << QStringList{"prog.EXE", "run.sh", "starter", "tool.exe"};
        QTest::newRow("blanks around patterns")
            << " *.sh ; *.tmr " << QStringList{"a.tmr", "B.TMR", "run.sh"};
        QTest::newRow("a name matching twice is listed once")
            << "*.tmr;*.TMR;a.*" << QStringList{"a.tmr", "B.TMR"};
        QTest::newRow("question mark is one character") << "?.tmr" << QStringList{"a.tmr", "B.TMR"};
        // tea.tmr.bak is not listed: the pattern must match the whole name.
        QTest::newRow("extension must end the name") << "*.tmr" << QStringList{"a.tmr", "B.TMR"};
        QTest::newRow("inner star") << "t*.*" << QStringList{"tea.tmr.bak", "tool.exe"};
        // "*.*" also takes names without a dot, such as notes and starter.
        QTest::newRow("star dot star takes names without a dot")
            << "*.*" << QStringList{"a.tmr",  "B.TMR",   "notes",       "prog.EXE",
                                    "run.sh", "starter", "tea.tmr.bak", "tool.exe"};
        QTest::newRow("programs to run: executables and scripts")
            << "*.EXE;*.BAT;*.SCR" << QStringList{"prog.EXE", "run.sh", "starter", "tool.exe"};
        QTest::newRow("a whole name") << "NOTES" << QStringList{"notes"};
        QTest::newRow("no match") << "*.wav" << QStringList{};
        QTest::newRow("no pattern") << "" << QStringList{};
    }
    void listFileNamesPatterns() {
        QFETCH(QString, patterns);
        QFETCH(QStringList, names);
        for (const char *name : {"a.tmr", "B.TMR", "run.sh", "prog.EXE", "tool.exe", "notes", "tea.tmr.bak"})
            QVERIFY(touch(QLatin1String(name)));
        const QString starter = m_platform->path(QStringLiteral("starter"));
        QVERIFY(touch(QStringLiteral("starter")));
        // Owner read, write and execute only; the execute bit is how starter gets listed.
        QVERIFY(QFile::setPermissions(starter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(ListFileNames(m_platform->folder(), patterns), names);
    }

    // What stands in a file's place is not listed: a folder, a FIFO (never opened, so nothing
    // blocks), a link to a FIFO, a broken link; a link to a file is, under its own name. Both
    // listers agree, the byte lister also on a name that is not UTF-8.
    void onlyFilesAreListed() {
        const QDir dir(m_platform->folder());
        QVERIFY(touch(QStringLiteral("Plain.TMR")));
        QVERIFY(dir.mkdir(QStringLiteral("Folder.TMR")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Pipe.TMR"))).constData(), 0600), 0);
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("Broken.TMR"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Plain.TMR")),
                            dir.filePath(QStringLiteral("Linked.TMR"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Pipe.TMR")),
                            dir.filePath(QStringLiteral("ToPipe.TMR"))));
        const QStringList expected{QStringLiteral("Linked.TMR"), QStringLiteral("Plain.TMR")};
        QCOMPARE(ListFileNames(dir.path(), QStringLiteral("*.TMR")), expected);
        QStringList names;
        for (const ListedFile &f : ListFiles(dir.path(), QStringLiteral("*.TMR")))
            names << f.name;
        QCOMPARE(names, expected);

        // One more FIFO: the byte lister's count must stay at 2.
        const QByteArray odd = QFile::encodeName(dir.path()) + "/Odd\xff.TMR";
        QCOMPARE(::mkfifo(odd.constData(), 0600), 0);
        QCOMPARE(ListFiles(dir.path(), QStringLiteral("*.TMR")).size(), 2);
    }

    void listFileNamesOfMissingFolder_data() {
        QTest::addColumn<QString>("folder");
        // A missing folder, a file in a folder's place, and an empty name all list nothing; '@'
        // becomes the fixture folder.
        QTest::newRow("missing") << "@/missing";
        QTest::newRow("a file") << "@/a.tmr";
        QTest::newRow("empty") << "";
    }
    void listFileNamesOfMissingFolder() {
        QFETCH(QString, folder);
        QVERIFY(touch(QStringLiteral("a.tmr")));
        folder.replace(QLatin1Char('@'), m_platform->folder());
        QCOMPARE(ListFileNames(folder, QStringLiteral("*")), QStringList{});
    }

    void resolvePath_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("resolved");
        // Each existing part of the path takes its on-disk spelling regardless of case. A missing
        // name is returned as given, and once a folder is missing, the rest stays as given. An
        // exact spelling wins over other spellings of the same name.
        QTest::newRow("exact") << "Tea.tmr"
                               << "Tea.tmr";
        QTest::newRow("other case") << "Tea.TMR"
                                    << "Tea.tmr";
        QTest::newRow("all upper case") << "TEA.TMR"
                                        << "Tea.tmr";
        QTest::newRow("a folder") << "mytimers"
                                  << "MyTimers";
        QTest::newRow("inside a folder") << "MyTimers/COFFEE.tmr"
                                         << "MyTimers/Coffee.TMR";
        QTest::newRow("missing") << "Milk.tmr"
                                 << "Milk.tmr";
        QTest::newRow("missing folder left alone") << "mytimers/coffee.tmr"
                                                   << "mytimers/coffee.tmr";
        // The backslash is part of the name, so A\B.tmr resolves to a\b.TMR and never to b.TMR.
        QTest::newRow("backslash is part of the name") << "A\\B.tmr"
                                                       << "a\\b.TMR";
        QTest::newRow("exact among several spellings") << "x.tmr"
                                                       << "x.tmr";
        // With x.tmr and X.tmr both present, X.Tmr resolves to X.tmr.
        QTest::newRow("first of several spellings") << "X.Tmr"
                                                    << "X.tmr";
    }
    void resolvePath() {
        QFETCH(QString, given);
        QFETCH(QString, resolved);
        QVERIFY(makeDir(QStringLiteral("MyTimers")));
        for (const char *name : {"Tea.tmr", "MyTimers/Coffee.TMR", "a\\b.TMR", "b.TMR", "x.tmr", "X.tmr"})
            QVERIFY(touch(QLatin1String(name)));
        const QString dir = m_platform->folder() + QLatin1Char('/');
        QCOMPARE(ResolvePath(dir + given), dir + resolved);
    }

    // Empty text resolves to empty text.
    void resolvePathOfEmptyText() { QCOMPARE(ResolvePath(QString()), QString()); }
};

// Runs with a QCoreApplication; the message boxes go to the fake prompter.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
