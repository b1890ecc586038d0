/*
 * Tests BuildFolderList, which turns FolderCandidates (program folder, install trees, documents
 * tree, optional per-user data folder) into an ordered list of FolderEntry. Each data row lays out
 * folders, files and symbolic links inside a FakePlatform folder, fills the candidates from
 * base-relative paths, and compares a compact text per entry. That text is the path relative to
 * base, plus "<-" and the folder a datapath came from, plus "=>" and the raw link text when a link
 * leads out. perUserDataFolder checks where a per-user data folder and its timers folder fall in
 * that order.
 */
#include "fakes.h"

#include "norvane/folderlist.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <unistd.h>

// The folders the report examines: program folder, its data folder, the install trees, the
// documents tree and the diary data folders, each listed once.
class tst_FolderList : public QObject {
    Q_OBJECT
private slots:
    void build_data();
    void build();
    void perUserDataFolder();
};

void tst_FolderList::build_data() {
    QTest::addColumn<QStringList>("dirs");  // made under the base folder ("prog" always is)
    QTest::addColumn<QStringList>("files"); // "relative path=content"
    QTest::addColumn<QStringList>("trees"); // install trees, relative ("" entries stay empty)
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QStringList>("links"); // "link->target", both relative ("../x": as the link holds it)
    // Relative; a data folder as "path<-from", a linked folder that leads out as "path=>its target".
    QTest::addColumn<QStringList>("expected");

    // Missing install trees and a missing documents tree are skipped, so only the always-created
    // program folder remains.
    QTest::newRow("none present") << QStringList() << QStringList() << QStringList{"opt", "usr"} << "docs/v"
                                  << QStringList() << QStringList{"prog"};
    // Each tree is walked depth first, parent before children, starting with the root itself.
    // opt/a2 is a sibling of the tree opt/A, so it is not listed.
    QTest::newRow("tree order") << QStringList{"opt/A/B/D", "opt/A/C", "opt/a2"} << QStringList()
                                << QStringList{"opt/A"} << "" << QStringList()
                                << QStringList{"prog", "opt/A", "opt/A/B", "opt/A/B/D", "opt/A/C"};
    // Children are ordered case-insensitively: a, b, C.
    QTest::newRow("trees sorted without case")
        << QStringList{"opt/b", "opt/C", "opt/a"} << QStringList() << QStringList{"opt"} << ""
        << QStringList() << QStringList{"prog", "opt", "opt/a", "opt/b", "opt/C"};
    // The order is program folder, its data folder, each install tree in turn, then the documents
    // tree.
    QTest::newRow("data folder, then trees and documents")
        << QStringList{"prog/data", "opt", "usr/x", "docs/v/sub"} << QStringList()
        << QStringList{"opt", "usr"} << "docs/v" << QStringList()
        << QStringList{"prog", "prog/data", "opt", "usr", "usr/x", "docs/v", "docs/v/sub"};
    // The data entry is matched by name in any case, and a plain file named Data still counts.
    QTest::newRow("a file named Data counts") << QStringList() << QStringList{"prog/Data=x"} << QStringList()
                                              << "" << QStringList() << QStringList{"prog", "prog/Data"};
    // The program folder given twice as an install tree is listed once, but it is walked, so
    // prog/sub appears. prog/data is listed once, not once as the data folder and again as a
    // child.
    QTest::newRow("program folder is the install tree")
        << QStringList{"prog/data", "prog/sub"} << QStringList() << QStringList{"prog", "prog"} << ""
        << QStringList() << QStringList{"prog", "prog/data", "prog/sub"};
    // The link is listed but not descended into, which keeps the walk from looping.
    QTest::newRow("a link back up is listed, not walked")
        << QStringList{"opt/A"} << QStringList() << QStringList{"opt"} << "" << QStringList{"opt/A/loop->opt"}
        << QStringList{"prog", "opt", "opt/A", "opt/A/loop"};
    // The marker carries the link text exactly as stored, and nothing inside the linked folder
    // (elsewhere/x) is listed.
    QTest::newRow("a linked folder out of the tree is marked")
        << QStringList{"opt/A", "elsewhere/x"} << QStringList() << QStringList{"opt"} << ""
        << QStringList{"opt/A/out->../../elsewhere"}
        << QStringList{"prog", "opt", "opt/A", "opt/A/out=>../../elsewhere"};
    // "../.." from opt/A reaches base, which is outside the tree opt.
    QTest::newRow("a link up out of the tree is marked")
        << QStringList{"opt/A"} << QStringList() << QStringList{"opt"} << "" << QStringList{"opt/A/up->../.."}
        << QStringList{"prog", "opt", "opt/A", "opt/A/up=>../.."};
    // The link resolves inside opt, so it is unmarked, and opt/B is still listed once, under its
    // own name.
    QTest::newRow("a linked folder inside the tree is not marked")
        << QStringList{"opt/A", "opt/B"} << QStringList() << QStringList{"opt"} << ""
        << QStringList{"opt/A/side->../B"} << QStringList{"prog", "opt", "opt/A", "opt/A/side", "opt/B"};
    // The tree root is itself a link to real, and it is walked under the link's own path, so its
    // child shows as opt/A.
    QTest::newRow("a tree that is a link itself is walked")
        << QStringList{"real/A"} << QStringList() << QStringList{"opt"} << "" << QStringList{"opt->real"}
        << QStringList{"prog", "opt", "opt/A"};
    // A data folder that resolves outside prog is marked, just like a link out of an install tree.
    QTest::newRow("a linked data folder out of the program folder is marked")
        << QStringList{"elsewhere"} << QStringList() << QStringList() << ""
        << QStringList{"prog/data->../elsewhere"} << QStringList{"prog", "prog/data=>../elsewhere"};
    // The timers folder comes last, after every install tree, not among the program folder's
    // entries.
    QTest::newRow("the timers of the program folder")
        << QStringList{"prog/data", "prog/MyTimers", "opt"} << QStringList() << QStringList{"opt"} << ""
        << QStringList() << QStringList{"prog", "prog/data", "opt", "prog/MyTimers"};
    // The timers folder name is matched in any case.
    QTest::newRow("timers folder in any letter case")
        << QStringList{"prog/mytimers"} << QStringList() << QStringList() << "" << QStringList()
        << QStringList{"prog", "prog/mytimers"};
    // Unlike the data entry, the timers entry must be a folder.
    QTest::newRow("a file named MyTimers is no timers folder")
        << QStringList() << QStringList{"prog/MyTimers=x"} << QStringList() << "" << QStringList()
        << QStringList{"prog"};
    // A timers link that resolves outside prog is marked.
    QTest::newRow("a linked timers folder out of the program folder is marked")
        << QStringList{"elsewhere"} << QStringList() << QStringList() << ""
        << QStringList{"prog/MyTimers->../elsewhere"} << QStringList{"prog", "prog/MyTimers=>../elsewhere"};
    // The datapath in opt's orlith.ini is resolved against the folder holding the ini, giving
    // opt/diary. It is listed with opt as its source even though it does not exist.
    QTest::newRow("relative datapath")
        << QStringList{"opt"} << QStringList{"opt/orlith.ini=[diary]\r\ndatapath=diary\r\n"}
        << QStringList{"opt"} << "" << QStringList() << QStringList{"prog", "opt", "opt/diary<-opt"};
    // The ini name, section and key are all matched in any case, and an absolute datapath is kept
    // even when the folder does not exist.
    QTest::newRow("absolute datapath, missing folder, section and key in any case")
        << QStringList() << QStringList{"prog/ORLITH.INI=[Diary]\r\nDataPath=/nowhere/diary\r\n"}
        << QStringList() << "" << QStringList() << QStringList{"prog", "/nowhere/diary<-prog"};
    QTest::newRow("empty datapath adds nothing")
        << QStringList() << QStringList{"prog/orlith.ini=[diary]\r\ndatapath=\r\n"} << QStringList() << ""
        << QStringList() << QStringList{"prog"};
    // "../opt/d/" from prog normalizes to opt/d, which the tree already listed, so it is not added
    // again.
    QTest::newRow("datapath already listed")
        << QStringList{"opt/d"} << QStringList{"prog/orlith.ini=[diary]\r\ndatapath=../opt/d/\r\n"}
        << QStringList{"opt"} << "" << QStringList() << QStringList{"prog", "opt", "opt/d"};
    // Only the candidates' own folders are read for orlith.ini. The ini inside d1 is never
    // followed, so d2 never appears.
    QTest::newRow("a data folder's own settings are not followed")
        << QStringList{"d1"}
        << QStringList{"prog/orlith.ini=[diary]\r\ndatapath=../d1\r\n",
                       "d1/orlith.ini=[diary]\r\ndatapath=../d2\r\n"}
        << QStringList() << "" << QStringList() << QStringList{"prog", "d1<-prog"};
}

void tst_FolderList::build() {
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, files);
    QFETCH(QStringList, trees);
    QFETCH(QString, documents);
    QFETCH(QStringList, links);
    QFETCH(QStringList, expected);
    FakePlatform platform;
    const QDir base(platform.folder());
    QVERIFY(base.mkpath(QStringLiteral("prog")));
    for (const QString &d : dirs)
        QVERIFY(base.mkpath(d));
    for (const QString &f : files) {
        // Splits at the first '=', which ends the path, so the content may itself contain '=' (as
        // in "datapath=diary").
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        QVERIFY(writeAll(base.filePath(f.left(eq)), f.mid(eq + 1).toLatin1()));
    }
    // A target starting with '.' is stored in the link exactly as written, so it stays relative to
    // the link's folder. Any other target is made absolute under base.
    for (const QString &l : links) {
        const QStringList parts = l.split(QStringLiteral("->"));
        const QString target =
            parts.at(1).startsWith(QLatin1Char('.')) ? parts.at(1) : base.filePath(parts.at(1));
        // symlink takes the target first and the link's own path second, and returns 0 on success.
        QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                           QFile::encodeName(base.filePath(parts.at(0))).constData()),
                 0);
    }

    FolderCandidates c;
    c.programFolder = base.filePath(QStringLiteral("prog"));
    for (const QString &t : trees)
        c.installTrees << base.filePath(t);
    c.documentsTree = documents.isEmpty() ? QString() : base.filePath(documents);

    QStringList got;
    for (const FolderEntry &e : BuildFolderList(c)) {
        // Paths under base are shown relative, while others (such as /nowhere/diary) stay
        // absolute. The trailing '/' keeps a sibling that merely shares base's name prefix from
        // matching.
        QString text =
            e.path.startsWith(base.path() + QLatin1Char('/')) ? base.relativeFilePath(e.path) : e.path;
        if (e.isDataPath())
            text += QStringLiteral("<-") + base.relativeFilePath(e.dataPathFrom);
        if (!e.linkTarget.isEmpty())
            text += QStringLiteral("=>") + e.linkTarget;
        got << text;
    }
    QCOMPARE(got, expected);
}

// An installed program writes in the per-user folder: it comes after the program folder, only
// when it exists.
void tst_FolderList::perUserDataFolder() {
    // Expected order: program folder, its data folder, the per-user folder, the install trees, and
    // last the per-user MyTimers, which takes the place of prog/MyTimers. When the per-user folder
    // is missing, it is skipped and prog/MyTimers is used instead.
    FakePlatform platform;
    const QDir base(platform.folder());
    QVERIFY(base.mkpath(QStringLiteral("prog/data")));
    QVERIFY(base.mkpath(QStringLiteral("opt")));
    QVERIFY(base.mkpath(QStringLiteral("home/kestrix/MyTimers")));
    // The program folder's own timers are not the ones in use.
    QVERIFY(base.mkpath(QStringLiteral("prog/MyTimers")));
    FolderCandidates c;
    c.programFolder = base.filePath(QStringLiteral("prog"));
    c.installTrees = {base.filePath(QStringLiteral("opt"))};
    c.dataFolder = base.filePath(QStringLiteral("home/kestrix"));
    QStringList got;
    for (const FolderEntry &e : BuildFolderList(c))
        got << base.relativeFilePath(e.path);
    QCOMPARE(got, (QStringList{"prog", "prog/data", "home/kestrix", "opt", "home/kestrix/MyTimers"}));

    c.dataFolder = base.filePath(QStringLiteral("home/missing"));
    got.clear();
    for (const FolderEntry &e : BuildFolderList(c))
        got << base.relativeFilePath(e.path);
    QCOMPARE(got, (QStringList{"prog", "prog/data", "opt", "prog/MyTimers"}));
}

// A QCoreApplication is enough here; no widgets are used.
QTEST_GUILESS_MAIN(tst_FolderList)
#include "tst_folderlist.moc"
