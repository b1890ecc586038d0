/*
 * Checks that the INI reader and writer turn exact bytes on disk into the expected strings, and
 * strings into the expected exact bytes. Each test first lays its input down with put or writeAll
 * under the FakePlatform made for that test. It then calls the INI functions on ini() and checks
 * the returned value, the file's bytes, its inode, the .lock file beside it or the lines in
 * timer.log. Data-driven pairs keep the cases in tables so that every case runs on a fresh
 * platform. The later tests cover files changed behind the reader's back, concurrent writers in
 * two helper processes, and lock files left by dead or live programs.
 */
#include "fakes.h"

#include "support/ini.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringEncoder>
#include <QSysInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

// A marker for "no file at all" in the tables.
static const QByteArray kMissing = QByteArrayLiteral("<missing>");

// `text` as an editor saves UTF-16: byte-order mark first.
static QByteArray utf16(const QString &text, QStringConverter::Encoding encoding) {
    // WriteBom makes the encoder put the byte-order mark before the first character, in the byte
    // order the encoding names. Each UTF-16 row therefore starts with the mark, as an editor would
    // save it; without the flag the encoder writes none.
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

// Every test follows the same pattern: write the input, call the INI functions on ini(), then
// check the result, the bytes on disk, the lock file and the log.
class TestIni : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so it is valid only while a test function or data
    // row runs and is never shared between them.
    FakePlatform *m_platform = nullptr;
    // Every test uses this one name under the platform. The lock file is this path plus ".lock",
    // and the log sits beside it.
    QString ini() const { return m_platform->path(QStringLiteral("timer.ini")); }
    // Log lines end with CR LF. Splitting on that pair and skipping empty parts turns an empty log
    // into an empty list, which the tests compare against QStringList().
    QStringList logLines() const {
        return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // kMissing leaves the file absent so that rows can cover the missing-file case. Any other
    // bytes, even an empty array, are written exactly as given.
    void put(const QByteArray &bytes) {
        if (bytes != kMissing)
            QVERIFY(writeAll(ini(), bytes));
    }

private Q_SLOTS:
    // Qt Test runs init before and cleanup after every test function and every data row, so no row
    // sees the platform of another.
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Each row lays down file bytes, then reads one section and key. An empty expected string
    // stands for "not found".
    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QByteArray defaults = "[alarms]\r\nplaySound=1\r\npopupWindow=1\r\n\r\n"
                                    "[logging]\r\ncsvfile = /opt/kestrix/timerlog.csv\r\n";
        // Section and key names match in any letter case: "ALARMS" and "PopupWindow" find [alarms]
        // and popupWindow.
        QTest::newRow("names without regard to case") << defaults << "ALARMS"
                                                      << "PopupWindow"
                                                      << "1";
        QTest::newRow("blanks around = are not part of the value") << defaults << "logging"
                                                                   << "csvfile"
                                                                   << "/opt/kestrix/timerlog.csv";
        QTest::newRow("missing key") << defaults << "alarms"
                                     << "SoundAlarm"
                                     << "";
        QTest::newRow("missing section") << defaults << "diary"
                                         << "FavoriteFile"
                                         << "";
        QTest::newRow("missing file") << kMissing << "general"
                                      << "countDown"
                                      << "";
        // Blanks are trimmed inside the brackets, around the key name and around the value, so "
        // 7  " reads as "7".
        QTest::newRow("blanks around names")
            << QByteArray("[ general ]\r\n  countDown  =  7  \r\n") << "general"
            << "countdown"
            << "7";
        // A line whose first non-blank character is ; is a comment, even when it holds k=.
        QTest::newRow("comment lines are not keys")
            << QByteArray("[s]\r\n;k=commented\r\n  ; k=also\r\n") << "s"
            << "k"
            << "";
        QTest::newRow("keys before any section belong to none") << QByteArray("k=1\r\n[s]\r\n") << "s"
                                                                << "k"
                                                                << "";
        // A lookup stops at the next section header, so the k under [b] is not found in [a].
        QTest::newRow("the key ends at its section") << QByteArray("[a]\r\n[b]\r\nk=2\r\n") << "a"
                                                     << "k"
                                                     << "";
        QTest::newRow("first matching key wins") << QByteArray("[s]\r\nk=1\r\nK=2\r\n") << "s"
                                                 << "k"
                                                 << "1";
        // Sections with the same name are not merged; the lookup never reaches the later k=2.
        QTest::newRow("first matching section wins") << QByteArray("[s]\r\nk=1\r\n[S]\r\nk=2\r\n") << "s"
                                                     << "k"
                                                     << "1";
        QTest::newRow("double quotes dropped, the blanks inside kept")
            << QByteArray("[s]\r\nk=\" a b \"\r\n") << "s"
            << "k"
            << " a b ";
        // Trimming comes first, then one pair of quotes is dropped. The value first trims to "
        // padded  " inside its quotes, and dropping them leaves the inner blanks.
        QTest::newRow("trimmed before the quotes are dropped")
            << QByteArray("[s]\r\nk =  \"  padded  \"  \r\n") << "s"
            << "k"
            << "  padded  ";
        QTest::newRow("single quotes keep their blanks too") << QByteArray("[s]\r\nk=' x'\r\n") << "s"
                                                             << "k"
                                                             << " x";
        QTest::newRow("single quotes dropped") << QByteArray("[s]\r\nk='x'\r\n") << "s"
                                               << "k"
                                               << "x";
        // Quotes are dropped only when the same quote character stands at both ends. A lone " or a
        // " paired with a ' stays in the value.
        QTest::newRow("one quote kept") << QByteArray("[s]\r\nk=\"x\r\n") << "s"
                                        << "k"
                                        << "\"x";
        QTest::newRow("mixed quotes kept") << QByteArray("[s]\r\nk=\"x'\r\n") << "s"
                                           << "k"
                                           << "\"x'";
        QTest::newRow("only the first = splits") << QByteArray("[s]\r\nk=a=b\r\n") << "s"
                                                 << "k"
                                                 << "a=b";
        // A line with no = gives nothing when read. Writing the same key, as in write_data, gives
        // that line a value instead.
        QTest::newRow("line without =") << QByteArray("[s]\r\nk\r\n") << "s"
                                        << "k"
                                        << "";
        // The UTF-8 byte-order mark before the first header must not become part of the section
        // name.
        QTest::newRow("byte-order mark ignored") << QByteArray("\xEF\xBB\xBF[s]\r\nk=v\r\n") << "s"
                                                 << "k"
                                                 << "v";
        QTest::newRow("LF line ends") << QByteArray("[s]\nk=v\n") << "s"
                                      << "k"
                                      << "v";
        // A lone CR ends a line. Otherwise the whole file would be one line and [s] would never be
        // found.
        QTest::newRow("CR line ends") << QByteArray("[a]\rx=1\r[s]\rk=v\r") << "s"
                                      << "k"
                                      << "v";
        QTest::newRow("CR, LF and CR LF in one file") << QByteArray("[a]\r\nx=1\r[s]\nj=2\rk=v\r\n") << "s"
                                                      << "k"
                                                      << "v";
        // The mark selects UTF-16 in its byte order, so the accented value comes back as the same
        // QString as in the UTF-8 row.
        QTest::newRow("UTF-16 little-endian with byte-order mark")
            << utf16(QString::fromUtf8("[s]\r\nk=caf\xC3\xA9\r\n"), QStringConverter::Utf16LE) << "s"
            << "k" << QString::fromUtf8("caf\xC3\xA9");
        QTest::newRow("UTF-16 big-endian with byte-order mark")
            << utf16(QStringLiteral("[a]\r\nx=1\r\n[s]\r\nk=v\r\n"), QStringConverter::Utf16BE) << "s"
            << "k"
            << "v";
        QTest::newRow("no final line end") << QByteArray("[s]\r\nk=v") << "s"
                                           << "k"
                                           << "v";
        // The explicit length 14 keeps the NUL and the bytes after it in the array; the
        // one-argument constructor would stop at the NUL. The read is expected to end the text at
        // the NUL, so "cd" is lost.
        QTest::newRow("cut at NUL") << QByteArray("[s]\r\nk=ab\0cd\r\n", 14) << "s"
                                    << "k"
                                    << "ab";
        QTest::newRow("UTF-8 value") << QByteArray("[s]\r\nk=caf\xC3\xA9\r\n") << "s"
                                     << "k" << QString::fromUtf8("caf\xC3\xA9");
        // A byte sequence that is not valid UTF-8 is read as Latin-1. Here it gives the same
        // QString as the two-byte UTF-8 spelling in the row above.
        QTest::newRow("Latin-1 value") << QByteArray("[s]\r\nk=caf\xE9\r\n") << "s"
                                       << "k" << QString::fromUtf8("caf\xC3\xA9");
        // The key name and the value on one line differ in encoding and both still decode, so the
        // choice between UTF-8 and Latin-1 cannot be made once for the whole line.
        QTest::newRow("Latin-1 key name, UTF-8 value")
            << QByteArray("[s]\r\ncaf\xE9=na\xC3\xAFve\r\n") << "s" << QString::fromUtf8("caf\xC3\xA9")
            << QString::fromUtf8("na\xC3\xAFve");
        // Values are capped at 32000 characters; the remaining 8000 are dropped without an error.
        QTest::newRow("40000 characters cut to 32000") << "[s]\r\nk=" + QByteArray(40000, 'x') + "\r\n"
                                                       << "s"
                                                       << "k" << QString(32000, QLatin1Char('x'));
    }

    // ReadINI takes the path first and then the section and key, while WriteINI takes the path
    // last.
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put(file);
        QCOMPARE(ReadINI(ini(), section, key), expected);
    }

    // A file read once is not parsed again while it stays the same; every change on disk is seen at
    // the next read, even one that keeps the size and the modification time.
    void changesOnDiskAreSeenAtOnce() {
        // Reads the same section and key each time, so every step below is judged only by the
        // value it returns.
        const auto value = [this] { return ReadINI(ini(), QStringLiteral("s"), QStringLiteral("k")); };
        put("[s]\r\nk=aaaa\r\n");
        QCOMPARE(value(), QStringLiteral("aaaa"));
        // A second read with nothing changed must still give the same answer.
        QCOMPARE(value(), QStringLiteral("aaaa"));

        // Records the access and modification times before the rewrite so that they can be put
        // back.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(ini()).constData(), &before), 0);
        put("[s]\r\nk=bbbb\r\n"); // in place, same size
        // utimensat takes the access time and then the modification time. Restoring both leaves
        // the rewritten file with the old size and modification time, so a reader checking only
        // those would still return "aaaa".
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(ini()).constData(), times, 0), 0);
        QCOMPARE(value(), QStringLiteral("bbbb"));

        // A change made through WriteINI must be seen too.
        QVERIFY(WriteINI(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("cccc"), ini()));
        QCOMPARE(value(), QStringLiteral("cccc"));

        const QString other = m_platform->path(QStringLiteral("other.ini"));
        QVERIFY(writeAll(other, "[s]\r\nk=dddd\r\n"));
        // Removing the file makes the key disappear. Renaming a same-size file with new contents
        // into its place must then be seen as well.
        QVERIFY(QFile::remove(ini()));
        QCOMPARE(value(), QString());
        QVERIFY(QFile::rename(other, ini()));
        QCOMPARE(value(), QStringLiteral("dddd"));
    }

    void readFolderAtPath() {
        // mkpath creates a directory where the file should be. Reading it must give the same empty
        // result as a missing key.
        QVERIFY(QDir().mkpath(ini()));
        QCOMPARE(ReadINI(ini(), QStringLiteral("s"), QStringLiteral("k")), QString());
    }

    // Each row gives the bytes before WriteINI and the exact bytes expected after it, so line
    // ends, blanks, comments and byte-order marks are all checked.
    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        // The key is found in any letter case, but the spellings "General" and "CountDown" stay.
        // The comment line and x=1 are untouched.
        QTest::newRow("replaced in place, the file's spelling kept")
            << QByteArray("; c\r\n[General]\r\nCountDown=0\r\nx=1\r\n") << "general"
            << "countdown"
            << "1" << QByteArray("; c\r\n[General]\r\nCountDown=1\r\nx=1\r\n");
        // A replaced line is rewritten as name=value, so the blanks around = disappear.
        QTest::newRow("replaced line loses the blanks around =")
            << QByteArray("[logging]\r\ncsvfile = /a.csv\r\n") << "logging"
            << "csvfile"
            << "/b.csv" << QByteArray("[logging]\r\ncsvfile=/b.csv\r\n");
        QTest::newRow("first of two keys replaced") << QByteArray("[s]\r\nk=1\r\nk=2\r\n") << "s"
                                                    << "k"
                                                    << "3" << QByteArray("[s]\r\nk=3\r\nk=2\r\n");
        QTest::newRow("key in the first of two sections")
            << QByteArray("[s]\r\nk=1\r\n[s]\r\nk=2\r\n") << "S"
            << "k"
            << "3" << QByteArray("[s]\r\nk=3\r\n[s]\r\nk=2\r\n");
        // The new key goes after ";note", the last non-blank line of [a], and before the two blank
        // lines that separate [a] from [b].
        QTest::newRow("missing key after the last non-blank line of its section")
            << QByteArray("[a]\r\nx=1\r\n;note\r\n\r\n\r\n[b]\r\ny=2\r\n") << "a"
            << "z"
            << "3" << QByteArray("[a]\r\nx=1\r\n;note\r\nz=3\r\n\r\n\r\n[b]\r\ny=2\r\n");
        QTest::newRow("missing key in an empty section") << QByteArray("[a]\r\n\r\n[b]\r\n") << "a"
                                                         << "k"
                                                         << "v" << QByteArray("[a]\r\nk=v\r\n\r\n[b]\r\n");
        // The last line had no line end. One is added before the new key so that the two lines do
        // not run together.
        QTest::newRow("missing key in the last section without a final line end")
            << QByteArray("[a]\r\nx=1") << "a"
            << "k"
            << "v" << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
        // An unknown section is appended at the end with its header and key, and every earlier
        // line stays as it was.
        QTest::newRow("missing section at the end, comments kept")
            << QByteArray(";    timer.ini\r\n;\r\n\r\n[a]\r\nx=1\r\n\r\n") << "new"
            << "k"
            << "v" << QByteArray(";    timer.ini\r\n;\r\n\r\n[a]\r\nx=1\r\n\r\n[new]\r\nk=v\r\n");
        QTest::newRow("final line end added before a new section")
            << QByteArray("[a]\r\nx=1") << "b"
            << "k"
            << "v" << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
        // A missing file is created holding the header and the key, with CR LF line ends.
        QTest::newRow("missing file created") << kMissing << "s"
                                              << "k"
                                              << "v" << QByteArray("[s]\r\nk=v\r\n");
        QTest::newRow("empty file") << QByteArray() << "s"
                                    << "k"
                                    << "v" << QByteArray("[s]\r\nk=v\r\n");
        // An empty value still leaves "exefile=" in the file, so the key keeps existing (see
        // existenceChecks).
        QTest::newRow("empty value keeps the key") << QByteArray("[run]\r\nexefile=/bin/x\r\n") << "run"
                                                   << "exefile"
                                                   << "" << QByteArray("[run]\r\nexefile=\r\n");
        QTest::newRow("CR line ends: replaced where it stands") << QByteArray("[a]\rx=1\r[s]\rk=1\r") << "s"
                                                                << "k"
                                                                << "2" << QByteArray("[a]\rx=1\r[s]\rk=2\r");
        // In a file whose lines all end with CR, the added line also ends with CR. It goes before
        // the blank line that precedes [t].
        QTest::newRow("CR line ends: a missing key ends with CR")
            << QByteArray("[s]\rk=1\r\r[t]\r") << "s"
            << "z"
            << "3" << QByteArray("[s]\rk=1\rz=3\r\r[t]\r");
        // Every line keeps its own end: the replaced k line keeps CR LF and the last line keeps
        // its lone CR.
        QTest::newRow("CR, LF and CR LF lines keep their ends")
            << QByteArray("[a]\r\nx=1\r[s]\nk=1\r\nlast=2\r") << "s"
            << "k"
            << "2" << QByteArray("[a]\r\nx=1\r[s]\nk=2\r\nlast=2\r");
        // The replaced line keeps the Latin-1 byte of the key name rather than re-encoding it as
        // UTF-8. It still loses the leading blanks and the blanks around =.
        QTest::newRow("Latin-1 key name keeps its bytes")
            << QByteArray("[s]\r\n  caf\xE9 = 1\r\nnext=x\r\n") << "s" << QString::fromUtf8("caf\xC3\xA9")
            << "2" << QByteArray("[s]\r\ncaf\xE9=2\r\nnext=x\r\n");
        QTest::newRow("LF file gets LF lines") << QByteArray("[a]\nx=1\n") << "b"
                                               << "k"
                                               << "v" << QByteArray("[a]\nx=1\n[b]\nk=v\n");
        // Lines that are not written keep their bytes: the Latin-1 value is not re-encoded, and no
        // final line end is added to the last line.
        QTest::newRow("untouched lines keep their ends and bytes")
            << QByteArray("[a]\nname=caf\xE9\r\nk=1\nlast=2") << "a"
            << "k"
            << "2" << QByteArray("[a]\nname=caf\xE9\r\nk=2\nlast=2");
        // The UTF-8 byte-order mark before the first header is kept in the written file.
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[s]\r\nk=1\r\n") << "s"
                                              << "k"
                                              << "2" << QByteArray("\xEF\xBB\xBF[s]\r\nk=2\r\n");
        QTest::newRow("key without = gets its value") << QByteArray("[s]\r\nk\r\n") << "s"
                                                      << "k"
                                                      << "v" << QByteArray("[s]\r\nk=v\r\n");
        // CR and LF each become one blank, so "\r\n" turns into two blanks. The value stays on one
        // line and cannot add a second exefile line.
        QTest::newRow("CR and LF in a value become blanks")
            << QByteArray("[run]\r\n") << "run"
            << "exefile"
            << "/bin/a\r\nexefile=/bin/evil" << QByteArray("[run]\r\nexefile=/bin/a  exefile=/bin/evil\r\n");
        // The QString holds a real NUL. Only what comes before it is written, matching what a read
        // would return ("cut at NUL" in read_data).
        QTest::newRow("a value is cut at NUL")
            << QByteArray("[s]\r\n") << "s"
            << "k" << QString("ab") + QChar(0) + "cd" << QByteArray("[s]\r\nk=ab\r\n");
        QTest::newRow("value written as UTF-8")
            << QByteArray("[s]\r\n") << "s"
            << "k" << QString::fromUtf8("caf\xC3\xA9") << QByteArray("[s]\r\nk=caf\xC3\xA9\r\n");
    }

    // Besides the exact bytes, a successful write must leave no lock file behind.
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        put(before);
        QVERIFY(WriteINI(section, key, value, ini()));
        QCOMPARE(readAll(ini()), after);
        QVERIFY(!QFileInfo::exists(ini() + QStringLiteral(".lock")));
    }

    // A byte-order mark that would begin a written line or value is dropped when read, so it is
    // not written: what is written reads back under the names it was written with.
    void leadingByteOrderMarkReadsBackAsWritten_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("read");
        // U+FEFF is the byte-order mark taken as a character.
        const QChar bom(0xFEFF);
        // Once the leading blank is trimmed, the mark would start the key name. It must not be
        // written, so reading with the same key string still finds "v".
        QTest::newRow("key") << "s" << QString(QStringLiteral(" ") + bom + QStringLiteral("ey")) << "v"
                             << "v";
        QTest::newRow("section") << QString(bom + QStringLiteral("s")) << "k"
                                 << "v"
                                 << "v";
        // The mark is dropped and the blank after it trimmed, so the value reads back as "v".
        QTest::newRow("value") << "s"
                               << "k" << QString(bom + QStringLiteral(" v")) << "v";
        // A mark after the first character stays part of the name. A section name holding blanks
        // and "-[" must also round-trip.
        QTest::newRow("inside a name: kept") << QString(QStringLiteral("a") + bom + QStringLiteral("  -[y"))
                                             << QString(QStringLiteral("k") + bom) << "v"
                                             << "v";
    }
    void leadingByteOrderMarkReadsBackAsWritten() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, read);
        put("k\n[b]\nk\n");
        QVERIFY(WriteINI(section, key, value, ini()));
        QCOMPARE(ReadINI(ini(), section, key), read);
        // INIValueAfterWrite must predict exactly the string that ReadINI returns after the write.
        QCOMPARE(INIValueAfterWrite(value), read);
    }

    void latin1KeyNameReadsBackAfterItsValueIsReplaced() {
        // After the write this line holds a Latin-1 key name with a UTF-8 value, the same mix as
        // the read row that covers it.
        put("[s]\r\ncaf\xE9=1\r\n");
        const QString key = QString::fromUtf8("caf\xC3\xA9");
        const QString value = QString::fromUtf8("na\xC3\xAFve");
        QVERIFY(WriteINI(QStringLiteral("s"), key, value, ini()));
        QCOMPARE(ReadINI(ini(), QStringLiteral("s"), key), value);
    }

    // In every row the file stays unchanged. logged is empty for refused key names and holds a
    // fixed message for UTF-16 files.
    void writeRefused_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("logged"); // the log line's text, or empty when none is written

        const QByteArray file = "[s]\r\nk=1\r\n";
        // After trimming, a name starting with ; or [ would read back as a comment or a section
        // header, and a name holding = would split at its first =. Such names are refused.
        QTest::newRow("key name beginning with ;") << file << ";k"
                                                   << "";
        QTest::newRow("key name beginning with ; after blanks") << file << "  ;k"
                                                                << "";
        QTest::newRow("key name beginning with [") << file << "[k]"
                                                   << "";
        QTest::newRow("key name holding =") << file << "a=b"
                                            << "";
        // With the file missing, the refusal must not create it.
        QTest::newRow("key name only =") << kMissing << "="
                                         << "";
        // UTF-16 files can be read (see read_data) but are not written, and each refusal is
        // logged.
        QTest::newRow("UTF-16 little-endian file")
            << utf16(QStringLiteral("[s]\r\nk=1\r\n"), QStringConverter::Utf16LE) << "k"
            << "Settings file is UTF-16 text, not written: ";
        QTest::newRow("UTF-16 big-endian file")
            << utf16(QStringLiteral("[t]\r\n"), QStringConverter::Utf16BE) << "k"
            << "Settings file is UTF-16 text, not written: ";
    }

    void writeRefused() {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, logged);
        put(before);
        // WriteINIKeys gets a valid key before the refused one. Because the file must stay
        // unchanged, the whole batch is refused and "fine" is not written either.
        QVERIFY(!WriteINI(QStringLiteral("s"), key, QStringLiteral("2"), ini()));
        QVERIFY(!WriteINIKeys(ini(), QStringLiteral("s"),
                              {{QStringLiteral("fine"), QStringLiteral("1")}, {key, QStringLiteral("2")}}));
        if (before == kMissing)
            QVERIFY(!QFileInfo::exists(ini()));
        else
            QCOMPARE(readAll(ini()), before);
        const QStringList lines = logLines();
        if (logged.isEmpty()) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 2); // one for each refused write
            // The log line may begin with other text, so only its end, the message followed by the
            // path, is checked.
            QVERIFY2(lines.first().endsWith(logged + ini()), qPrintable(lines.first()));
        }
    }

    void writeThatChangesNothingLeavesTheFileAlone_data() {
        QTest::addColumn<QByteArray>("file");
        // Each file already reads k as "v". Writing "v" again must leave even the blanks and the
        // letter case alone.
        QTest::newRow("same value") << QByteArray("[s]\r\nk=v\r\n");
        QTest::newRow("same value with blanks around =") << QByteArray("[s]\r\nk = v \r\n");
        QTest::newRow("same value in another letter case of the key") << QByteArray("[S]\r\nK=v\r\n");
    }

    void writeThatChangesNothingLeavesTheFileAlone() {
        QFETCH(QByteArray, file);
        put(file);
        // The inode shows whether the file was replaced: a new file renamed over the old one
        // changes the inode even when its bytes are identical.
        struct stat before {};
        QCOMPARE(stat(QFile::encodeName(ini()).constData(), &before), 0);
        QVERIFY(WriteINI(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), ini()));
        struct stat after {};
        QCOMPARE(stat(QFile::encodeName(ini()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // not even replaced by an identical copy
        QCOMPARE(readAll(ini()), file);
    }

    void longValueReadsBackCut() {
        // Only the read is checked here: after writing 40000 characters it returns the first
        // 32000.
        const QString value(40000, QLatin1Char('y'));
        QVERIFY(WriteINI(QStringLiteral("s"), QStringLiteral("k"), value, ini()));
        QCOMPARE(ReadINI(ini(), QStringLiteral("s"), QStringLiteral("k")), value.left(32000));
    }

    void severalKeysInOneWrite() {
        put("[frmMain]\r\nHeight=5355\r\nWidth=4200\r\n\r\n[colour]\r\n");
        // The section is named in another case. Height is replaced in place, and Left, Top and
        // WindowState are appended in the given order after Width and before the blank line.
        QVERIFY(WriteINIKeys(ini(), QStringLiteral("frmmain"),
                             {{QStringLiteral("Height"), QStringLiteral("6000")},
                              {QStringLiteral("Left"), QStringLiteral("15")},
                              {QStringLiteral("Top"), QStringLiteral("30")},
                              {QStringLiteral("WindowState"), QStringLiteral("0")}}));
        QCOMPARE(readAll(ini()), QByteArray("[frmMain]\r\nHeight=6000\r\nWidth=4200\r\nLeft=15\r\nTop=30\r\n"
                                            "WindowState=0\r\n\r\n[colour]\r\n"));
    }

    // Each row makes creating the file fail in a different way: a folder at the path, a parent
    // that is a regular file, or a parent folder that does not exist.
    void writeFailures_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("a folder at the file's place") << "folder";
        QTest::newRow("a path under a regular file") << "under-file";
        QTest::newRow("a missing folder") << "missing-folder";
    }

    void writeFailures() {
        QFETCH(QString, where);
        QString path;
        if (where == QLatin1String("folder")) {
            path = ini();
            QVERIFY(QDir().mkpath(path));
        } else if (where == QLatin1String("under-file")) {
            QVERIFY(writeAll(m_platform->path(QStringLiteral("plain")), "x"));
            path = m_platform->path(QStringLiteral("plain/timer.ini"));
        } else {
            path = m_platform->path(QStringLiteral("nowhere/timer.ini"));
        }
        QVERIFY(!WriteINI(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), path));
        // isFile is false for a folder and for a path that does not exist. It confirms that
        // nothing was created and that the folder was not replaced by a file.
        QVERIFY(!QFileInfo(path).isFile());
    }

    // Two helper processes write to the same file at once, each given the path, its key prefix and
    // a count of 200.
    void twoProcessesLoseNoKeys() {
        put("[general]\r\ncountDown=0\r\n");
        QProcess a;
        QProcess b;
        a.start(QStringLiteral(TESTHELPER_PATH),
                {QStringLiteral("writeini"), ini(), QStringLiteral("a"), QStringLiteral("200")});
        b.start(QStringLiteral(TESTHELPER_PATH),
                {QStringLiteral("writeini"), ini(), QStringLiteral("b"), QStringLiteral("200")});
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        // Every key a0 to a199 and b0 to b199 must be in [stress] with the value "value of " plus
        // its name. A key lost when one process's write covered the other's shows up in this list.
        QStringList missing;
        for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b")})
            for (int i = 0; i < 200; ++i) {
                const QString key = prefix + QString::number(i);
                if (ReadINI(ini(), QStringLiteral("stress"), key) != QStringLiteral("value of ") + key)
                    missing << key;
            }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // countDown was present before the helpers ran and must survive all their writes.
        QCOMPARE(ReadINI(ini(), QStringLiteral("general"), QStringLiteral("countDown")), QStringLiteral("0"));
    }

    void lockOfAKilledProgramDoesNotBlock_data() {
        QTest::addColumn<QByteArray>("lock");
        // The lock holds a process id, a program name and the host name, one per line. 999999 is
        // meant to be an id with no running process.
        QTest::newRow("its process is gone")
            << "999999\ntimer\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        // Found by the kill loop: killed between creating the lock file and writing into it.
        QTest::newRow("empty, killed before naming its process") << QByteArray();
    }

    void lockOfAKilledProgramDoesNotBlock() {
        QFETCH(QByteArray, lock);
        const QString lockFile = ini() + QStringLiteral(".lock");
        QVERIFY(writeAll(lockFile, lock));
        QFile touched(lockFile);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // A modification time one second back keeps the lock recent. The write must take it over
        // because its owner is gone or unnamed, not because it is old.
        QVERIFY(
            touched.setFileTime(QDateTime::currentDateTime().addSecs(-1), QFileDevice::FileModificationTime));
        touched.close();
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(WriteINI(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), ini()));
        // The write must not wait until the lock grows stale by age.
        QVERIFY2(elapsed.elapsed() < 4000, "waited for a lock whose owner is dead");
        QCOMPARE(ReadINI(ini(), QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("v"));
        // The lock that was taken over is removed after the write.
        QVERIFY(!QFileInfo::exists(ini() + QStringLiteral(".lock")));
    }

    void lockOfALiveProgram_data() {
        // 0 keeps the lock fresh; 60 makes it older than the stale time.
        QTest::addColumn<int>("ageSecs"); // how long ago the lock file was last touched
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::newRow("held: the write fails") << 0 << "2" << false;
        // A value written again as it is needs no lock, and no lock keeps it from "being written".
        QTest::newRow("held, the same value: nothing to write") << 0 << "1" << true;
        QTest::newRow("older than the stale time: taken over") << 60 << "2" << true;
    }

    void lockOfALiveProgram() {
        QFETCH(int, ageSecs);
        QFETCH(QString, value);
        QFETCH(bool, written);
        put("[s]\r\nk=1\r\n");
        // A lock of a program that is still running (this one, by its process id and name).
        const QString lockPath = ini() + QStringLiteral(".lock");
        // Uses this process's own id, name and host so that the owner looks alive.
        // QTEST_GUILESS_MAIN provides the QCoreApplication these calls need.
        QVERIFY(writeAll(lockPath, QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                       QCoreApplication::applicationName().toUtf8() + '\n' +
                                       QSysInfo::machineHostName().toUtf8() + '\n'));
        {
            // The QFile closes at the end of this block, before WriteINI runs.
            QFile lockFile(lockPath);
            QVERIFY(lockFile.open(QIODevice::ReadWrite));
            QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs),
                                         QFileDevice::FileModificationTime));
        }
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(WriteINI(QStringLiteral("s"), QStringLiteral("k"), value, ini()), written);
        // Even the refused write must give up within 3 s instead of waiting for the lock.
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(ReadINI(ini(), QStringLiteral("s"), QStringLiteral("k")),
                 written ? value : QStringLiteral("1"));
        // A lock is removed only when a write took it over. A held lock, or a write that needed no
        // lock, leaves it in place.
        const bool takenOver = written && value != QLatin1String("1");
        QCOMPARE(QFileInfo::exists(lockPath), !takenOver); // a held lock is never removed
        const QStringList lines = logLines();
        if (written) {
            QCOMPARE(lines, QStringList());
        } else {
            // A refused write logs one line ending in the message and the path; a successful write
            // logs nothing.
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().endsWith(
                         QStringLiteral("Settings file is locked by another program, not written: ") + ini()),
                     qPrintable(lines.first()));
        }
    }

    void existenceChecks() {
        // The key "empty" exists with an empty value.
        put("[general]\r\nempty=\r\n");
        QVERIFY(INISectionExists(ini(), QStringLiteral("GENERAL")));
        QVERIFY(!INISectionExists(ini(), QStringLiteral("alarms")));
        // A key with an empty value still counts as existing, and names match in any letter case.
        QVERIFY(INIKeyExists(ini(), QStringLiteral("general"), QStringLiteral("Empty")));
        QVERIFY(!INIKeyExists(ini(), QStringLiteral("general"), QStringLiteral("other")));
    }
};

// Builds a main with a QCoreApplication and no GUI, then runs every private slot as a test, with
// init and cleanup around each one.
QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
