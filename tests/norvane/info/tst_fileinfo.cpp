/*
 * Checks the folder and file information functions against real files, FIFOs, sockets and symbolic
 * links built in one temporary directory. cleanup empties that directory after each slot, so every
 * slot starts from an empty folder. The helpers create folders and files and set modification
 * times, then compare listings, rows and sizes with literal expectations. The slots ending in
 * _data feed rows to the slot of the same name. The fixtures use POSIX calls (symlink, mkfifo,
 * Unix sockets, utimes).
 */
#include "norvane/info/fileinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

class TestFileInfo : public QObject {
    Q_OBJECT

private:
    // Shared by every slot; cleanup recreates it instead of making a new one.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool makeDir(const QString &name) const { return QDir(m_dir.path()).mkpath(name); }
    bool makeFile(const QString &name, const QByteArray &bytes = "x") const {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // Both the access and modification times are set to whole seconds; tv_usec stays zero, so a
    // sub-second part is dropped.
    bool setModified(const QString &name, const QDateTime &when) const {
        struct timeval times[2] = {};
        times[0].tv_sec = times[1].tv_sec = time_t(when.toSecsSinceEpoch());
        return ::utimes(QFile::encodeName(path(name)).constData(), times) == 0;
    }
    // An ISO text without an offset parses as local time, so the times set and compared here are
    // local.
    static QDateTime at(const char *iso) { return QDateTime::fromString(QLatin1String(iso), Qt::ISODate); }

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    // removeRecursively also deletes the directory itself, so it is recreated for the next slot.
    void cleanup() {
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // Pre-order: each folder comes before its subfolders, so D follows B before C. Files such as
    // file.txt are not listed.
    void folderTreeInPreOrder() {
        QVERIFY(makeDir(QStringLiteral("A/B/D")));
        QVERIFY(makeDir(QStringLiteral("A/C")));
        QVERIFY(makeFile(QStringLiteral("A/B/file.txt")));
        QStringList entries;
        AddFolderTree(entries, path(QStringLiteral("A")));
        QCOMPARE(entries, (QStringList{path(QStringLiteral("A")), path(QStringLiteral("A/B")),
                                       path(QStringLiteral("A/B/D")), path(QStringLiteral("A/C"))}));
    }

    // The order ignores case: Alpha, beta, Delta, gamma; a case-sensitive order would put Delta
    // before beta. The leading dot sorts .hidden first. The root's trailing slash does not appear
    // in the listed path.
    void folderTreeSortsWithoutCase() {
        for (const char *name : {"T/beta", "T/Alpha", "T/gamma", "T/Delta", "T/.hidden"})
            QVERIFY(makeDir(QLatin1String(name)));
        QStringList entries;
        AddFolderTree(entries, path(QStringLiteral("T/")));
        QCOMPARE(entries, (QStringList{path(QStringLiteral("T")), path(QStringLiteral("T/.hidden")),
                                       path(QStringLiteral("T/Alpha")), path(QStringLiteral("T/beta")),
                                       path(QStringLiteral("T/Delta")), path(QStringLiteral("T/gamma"))}));
    }

    // A missing path and a plain file add nothing and leave earlier entries in place. Adding the
    // same folder twice lists it once.
    void folderTreeMissingAndTwice() {
        QStringList entries{QStringLiteral("/earlier")};
        AddFolderTree(entries, path(QStringLiteral("missing")));
        QCOMPARE(entries, QStringList{QStringLiteral("/earlier")});
        // A file is no folder either.
        QVERIFY(makeFile(QStringLiteral("plain")));
        AddFolderTree(entries, path(QStringLiteral("plain")));
        QCOMPARE(entries, QStringList{QStringLiteral("/earlier")});

        QVERIFY(makeDir(QStringLiteral("leaf")));
        AddFolderTree(entries, path(QStringLiteral("leaf")));
        AddFolderTree(entries, path(QStringLiteral("leaf")));
        QCOMPARE(entries, (QStringList{QStringLiteral("/earlier"), path(QStringLiteral("leaf"))}));
    }

    // L/sub/up leads back to L and L/other leads to elsewhere. Both links are listed but neither
    // is descended, so elsewhere/inner and L/sub/up/sub never appear.
    void folderTreeLinkLoopNotDescended() {
        QVERIFY(makeDir(QStringLiteral("L/sub")));
        QVERIFY(QFile::link(path(QStringLiteral("L")), path(QStringLiteral("L/sub/up"))));
        QVERIFY(makeDir(QStringLiteral("elsewhere/inner")));
        QVERIFY(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("L/other"))));
        QStringList entries;
        AddFolderTree(entries, path(QStringLiteral("L")));
        QCOMPARE(entries, (QStringList{path(QStringLiteral("L")), path(QStringLiteral("L/other")),
                                       path(QStringLiteral("L/sub")), path(QStringLiteral("L/sub/up"))}));
    }

    // Only regular files and links to regular files are kept. The subfolder, broken link, folder
    // link and FIFO are dropped, and names are sorted without case.
    void readFolderFilesOnlyRegularFiles() {
        QVERIFY(makeDir(QStringLiteral("F/subfolder")));
        QVERIFY(makeFile(QStringLiteral("F/b.txt"), "12345"));
        QVERIFY(makeFile(QStringLiteral("F/A.txt")));
        QVERIFY(makeFile(QStringLiteral("F/.hidden")));
        QVERIFY(makeFile(QStringLiteral("target.bin"), "0123456789"));
        QVERIFY(QFile::link(path(QStringLiteral("target.bin")), path(QStringLiteral("F/link.bin"))));
        QVERIFY(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("F/broken"))));
        QVERIFY(QFile::link(path(QStringLiteral("F/subfolder")), path(QStringLiteral("F/dirlink"))));
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("F/pipe"))).constData(), 0600), 0);

        const QList<FileEntry> files = ReadFolderFiles(path(QStringLiteral("F")));
        QStringList names;
        for (const FileEntry &f : files)
            names << f.name;
        QCOMPARE(names, (QStringList{QStringLiteral(".hidden"), QStringLiteral("A.txt"),
                                     QStringLiteral("b.txt"), QStringLiteral("link.bin")}));
        // After the case-free sort, index 2 is b.txt.
        QCOMPARE(files[2].path, path(QStringLiteral("F/b.txt")));
        QCOMPARE(files[2].size, qint64(5));
        QVERIFY(files[2].modified.isValid());
        // A link describes the file it leads to.
        QCOMPARE(files[3].size, qint64(10));
        QVERIFY(ReadFolderFiles(path(QStringLiteral("missing"))).isEmpty());
    }

    // Every entry but the subfolders, as the folder holds it: a link is a link whatever it leads to
    // (its own size is the length of its target's text), and nothing is followed or opened.
    void readFolderEntriesNamesEveryKind() {
        QVERIFY(makeDir(QStringLiteral("E/subfolder")));
        QVERIFY(makeFile(QStringLiteral("E/b.txt"), "12345"));
        QVERIFY(makeFile(QStringLiteral("outside.bin"), "0123456789"));
        // Relative targets make the expected link sizes countable: "../outside.bin" is 14
        // characters, while "../..", "loop1" and "loop2" are 5 each.
        QCOMPARE(
            ::symlink("../outside.bin", QFile::encodeName(path(QStringLiteral("E/link.bin"))).constData()),
            0);
        QCOMPARE(::symlink("../..", QFile::encodeName(path(QStringLiteral("E/up"))).constData()), 0);
        QCOMPARE(::symlink("loop2", QFile::encodeName(path(QStringLiteral("E/loop1"))).constData()), 0);
        QCOMPARE(::symlink("loop1", QFile::encodeName(path(QStringLiteral("E/loop2"))).constData()), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("E/Pipe.log"))).constData(), 0600), 0);
        // Binding creates the socket's node in the folder. Closing the descriptor afterwards
        // leaves that node for the listing.
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(sock >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(path(QStringLiteral("E/sock")));
        // sun_path is a fixed array, so a long temporary path would not fit; the test stops here
        // instead of binding a truncated name.
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        qstrcpy(address.sun_path, socketPath.constData());
        const bool bound = ::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(sock);
        QVERIFY(bound);

        QStringList got;
        for (const FileEntry &e : ReadFolderEntries(path(QStringLiteral("E/"))))
            got << e.name + QLatin1Char('|') + e.kind + QLatin1Char('|') + e.linkTarget + QLatin1Char('|') +
                       QString::number(e.size) + QLatin1Char('|') + QString::number(e.modified.isValid());
        // The list is sorted without case, so Pipe.log falls between loop2 and sock. The subfolder
        // is absent, and the FIFO and socket report size 0.
        QCOMPARE(got, (QStringList{"b.txt|file||5|1", "link.bin|link|../outside.bin|14|1",
                                   "loop1|link|loop2|5|1", "loop2|link|loop1|5|1", "Pipe.log|FIFO||0|1",
                                   "sock|socket||0|1", "up|link|../..|5|1"}));
        // The folder was given without a trailing slash here, and the path still joins with
        // exactly one slash.
        QCOMPARE(ReadFolderEntries(path(QStringLiteral("E"))).first().path, path(QStringLiteral("E/b.txt")));
        QVERIFY(ReadFolderEntries(path(QStringLiteral("missing"))).isEmpty());
        // A path to a file gives an empty list, just as a missing folder does.
        QVERIFY(ReadFolderEntries(path(QStringLiteral("E/b.txt"))).isEmpty());
    }

    // Names are zero-padded to four digits, so text order matches numeric order. The first and
    // last names show that 650 files come back complete and in order.
    void readFolderFilesKeepsEveryFile() {
        QVERIFY(makeDir(QStringLiteral("many")));
        for (int i = 0; i < 650; ++i)
            QVERIFY(makeFile(QStringLiteral("many/f%1.dat").arg(i, 4, 10, QLatin1Char('0'))));
        const QList<FileEntry> files = ReadFolderFiles(path(QStringLiteral("many")));
        QCOMPARE(files.size(), 650);
        QCOMPARE(files.first().name, QStringLiteral("f0000.dat"));
        QCOMPARE(files.last().name, QStringLiteral("f0649.dat"));
    }

    // Both bounds are whole days and inclusive: 23:59:59 on the last day is inside, midnight of
    // the next day is outside. An invalid time counts as 30 Dec 1899.
    void fileDateInRange_data() {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("inRange");
        const QDate d1(2026, 3, 1), d2(2026, 3, 31);
        QTest::newRow("inside") << at("2026-03-15T12:00:00") << d1 << d2 << true;
        QTest::newRow("first day, late") << at("2026-03-01T23:59:59") << d1 << d2 << true;
        QTest::newRow("last day, late") << at("2026-03-31T23:59:59") << d1 << d2 << true;
        QTest::newRow("day before") << at("2026-02-28T23:59:59") << d1 << d2 << false;
        QTest::newRow("day after") << at("2026-04-01T00:00:00") << d1 << d2 << false;
        QTest::newRow("same day only, that day") << at("2026-03-01T18:00:00") << d1 << d1 << true;
        QTest::newRow("same day only, next day") << at("2026-03-02T00:00:00") << d1 << d1 << false;
        QTest::newRow("unreadable is 30 Dec 1899")
            << QDateTime() << QDate(1899, 12, 30) << QDate(1899, 12, 30) << true;
        QTest::newRow("unreadable outside a modern range") << QDateTime() << d1 << d2 << false;
    }
    void fileDateInRange() {
        QFETCH(QDateTime, modified);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, inRange);
        QCOMPARE(FileDateInRange(modified, first, last), inRange);
        // utimes cannot set an invalid time, so those rows check only the QDateTime overload.
        if (!modified.isValid())
            return;
        QVERIFY(makeFile(QStringLiteral("dated")));
        QVERIFY(setModified(QStringLiteral("dated"), modified));
        QCOMPARE(FileDateInRange(path(QStringLiteral("dated")), first, last), inRange);
    }

    // The fixture holds a.TMR (4 May 23:59), B.tmr (5 May 00:00:01), c.ini, noext, and old.tmr
    // from 2025, which every 2026 range excludes. It also holds a folder named sub.tmr, which
    // never matches. "*.*" still matches noext, a name without a dot.
    void listFilesInFolder_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("fullPaths");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QStringList>("expected");
        const QDate jan(2026, 1, 1), dec(2026, 12, 31), day(2026, 5, 5);
        QTest::newRow("every file") << jan << dec << QStringLiteral("*.*") << false << false
                                    << QStringList{QStringLiteral("a.TMR"), QStringLiteral("B.tmr"),
                                                   QStringLiteral("c.ini"), QStringLiteral("noext")};
        QTest::newRow("pattern ignores case")
            << jan << dec << QStringLiteral("*.tmr") << false << false
            << QStringList{QStringLiteral("a.TMR"), QStringLiteral("B.tmr")};
        // A semicolon separates patterns, and each matches without case.
        QTest::newRow("two patterns") << jan << dec << QStringLiteral("*.INI;noEXT") << false << false
                                      << QStringList{QStringLiteral("c.ini"), QStringLiteral("noext")};
        // On 5 May alone, a.TMR misses by two minutes, since it was changed late on 4 May, while
        // B.tmr is inside by one second.
        QTest::newRow("equal dates keep that day")
            << day << day << QStringLiteral("*.*") << false << false << QStringList{QStringLiteral("B.tmr")};
        // Stripping cuts at the last dot. Without a dot the last character goes, so noext becomes
        // noex.
        QTest::newRow("strip extension; no dot loses its last character")
            << jan << dec << QStringLiteral("*") << false << true
            << QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c"),
                           QStringLiteral("noex")};
        QTest::newRow("full paths stripped") << day << day << QStringLiteral("*.TMR") << true << true
                                             << QStringList{QStringLiteral("<dir>/B")};
        QTest::newRow("empty pattern gives nothing")
            << jan << dec << QString() << false << false << QStringList{};
        QTest::newRow("question mark is one character") << jan << dec << QStringLiteral("?.ini") << false
                                                        << false << QStringList{QStringLiteral("c.ini")};
    }
    // Each row runs twice, with and without a trailing slash on the folder, and must give the same
    // list.
    void listFilesInFolder() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, pattern);
        QFETCH(bool, fullPaths);
        QFETCH(bool, strip);
        QFETCH(QStringList, expected);
        QVERIFY(makeDir(QStringLiteral("L/sub.tmr")));
        const std::pair<const char *, const char *> files[] = {{"L/a.TMR", "2026-05-04T23:59:00"},
                                                               {"L/B.tmr", "2026-05-05T00:00:01"},
                                                               {"L/c.ini", "2026-05-06T10:00:00"},
                                                               {"L/noext", "2026-07-01T10:00:00"},
                                                               {"L/old.tmr", "2025-12-31T23:00:00"}};
        for (const auto &[name, when] : files) {
            QVERIFY(makeFile(QLatin1String(name)));
            QVERIFY(setModified(QLatin1String(name), at(when)));
        }
        const QString folder = path(QStringLiteral("L"));
        // Full-path rows are written with a <dir> placeholder, which becomes the real folder only
        // here.
        expected.replaceInStrings(QStringLiteral("<dir>"), folder);
        QCOMPARE(ListFilesInFolder(folder, first, last, pattern, fullPaths, strip), expected);
        QCOMPARE(ListFilesInFolder(folder + QLatin1Char('/'), first, last, pattern, fullPaths, strip),
                 expected);
    }

    // The parts come in a fixed order: full path, name, folder with its trailing slash, extension,
    // size, then time as yyyy/MM/dd hh:mm:ss. Each part, the last included, is followed by the
    // separator. The path overload and the FileEntry overload must agree.
    void fileInfoRowEveryFlag() {
        QVERIFY(makeDir(QStringLiteral("x.d")));
        QVERIFY(makeFile(QStringLiteral("x.d/a.txt"), "hello"));
        QVERIFY(setModified(QStringLiteral("x.d/a.txt"), at("2026-02-03T04:05:06")));
        const QString file = path(QStringLiteral("x.d/a.txt"));
        const FileInfoParts all{true, true, true, true, true, true};
        const QString expected = file + QLatin1Char('|') + QStringLiteral("a.txt|") +
                                 path(QStringLiteral("x.d/")) + QStringLiteral("|txt|5|2026/02/03 04:05:06|");
        QCOMPARE(FileInfoRow(file, QStringLiteral("|"), all), expected);
        const QList<FileEntry> entries = ReadFolderFiles(path(QStringLiteral("x.d")));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(FileInfoRow(entries.first(), QStringLiteral("|"), all), expected);
    }

    // Each bit selects a part: 1 full path, 2 name, 4 folder, 8 extension, 16 size, 32 time. For
    // example, 2|16|32 = 50 gives name, size and time, each followed by ";".
    void fileInfoRowParts_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("name, size, time (the report's row)")
            << (2 | 16 | 32) << QStringLiteral("noext;0;2026/12/31 23:59:59;");
        // An empty extension still contributes its separator.
        QTest::newRow("extension of a name without a dot") << 8 << QStringLiteral(";");
        QTest::newRow("folder only") << 4 << QStringLiteral("<dir>/;");
    }
    void fileInfoRowParts() {
        QFETCH(int, flags);
        QFETCH(QString, expected);
        QVERIFY(makeFile(QStringLiteral("noext"), QByteArray()));
        QVERIFY(setModified(QStringLiteral("noext"), at("2026-12-31T23:59:59")));
        FileInfoParts parts;
        parts.fullPath = flags & 1;
        parts.name = flags & 2;
        parts.folder = flags & 4;
        parts.extension = flags & 8;
        parts.size = flags & 16;
        parts.time = flags & 32;
        expected.replace(QStringLiteral("<dir>"), m_dir.path());
        QCOMPARE(FileInfoRow(path(QStringLiteral("noext")), QStringLiteral(";"), parts), expected);
    }

    // A file that cannot be read gives size -1 and the time 1899/12/30 00:00:00, each still
    // followed by the separator.
    void fileInfoRowOfMissingFile() {
        FileInfoParts parts;
        parts.size = true;
        parts.time = true;
        QCOMPARE(FileInfoRow(path(QStringLiteral("gone.txt")), QStringLiteral(","), parts),
                 QStringLiteral("-1,1899/12/30 00:00:00,"));
    }

    // The extension is the text after the last dot, with its case kept. A trailing dot gives
    // nothing, and a leading dot makes the rest of the name the extension.
    void getExtension_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        QTest::newRow("plain") << QStringLiteral("a.txt") << QStringLiteral("txt");
        QTest::newRow("last dot") << QStringLiteral("archive.tar.gz") << QStringLiteral("gz");
        QTest::newRow("path") << QStringLiteral("/home/u/notes.TXT") << QStringLiteral("TXT");
        QTest::newRow("no dot") << QStringLiteral("README") << QString();
        QTest::newRow("trailing dot") << QStringLiteral("name.") << QString();
        QTest::newRow("hidden file") << QStringLiteral(".bashrc") << QStringLiteral("bashrc");
        QTest::newRow("empty") << QString() << QString();
    }
    void getExtension() {
        QFETCH(QString, text);
        QFETCH(QString, extension);
        QCOMPARE(GetExtension(text), extension);
    }

    void getFileSize() {
        QVERIFY(makeFile(QStringLiteral("seven"), "1234567"));
        QCOMPARE(GetFileSize(path(QStringLiteral("seven"))), qint64(7));
        QCOMPARE(GetFileSize(path(QStringLiteral("missing"))), qint64(-1));
        // A folder, a missing file and an empty path all give -1.
        QCOMPARE(GetFileSize(m_dir.path()), qint64(-1));
        QCOMPARE(GetFileSize(QString()), qint64(-1));
        // Past 4 GiB: a sparse file, so nothing is written.
        QFile big(path(QStringLiteral("big")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 5 GiB plus 3 is 5368709123 bytes, past the 32-bit range. resize extends the new file
        // without writing data.
        const qint64 size = (qint64(5) << 30) + 3;
        QVERIFY(big.resize(size));
        big.close();
        QCOMPARE(GetFileSize(big.fileName()), size);
    }
};

QTEST_GUILESS_MAIN(TestFileInfo)
#include "tst_fileinfo.moc"
