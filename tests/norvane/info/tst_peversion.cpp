/*
 * Builds small PE executables in memory from a Fixture, writes them into a temporary folder and
 * checks what ReadVersionResource and GetExeVersion extract from them. Bytes assembles
 * little-endian data. block, stringBlock and versionInfo nest the version blocks, and peFile wraps
 * them in DOS and PE headers, one section entry and a three-level resource directory at fixed
 * offsets. The damaged cases start from one good file and either cut it or overwrite single fields
 * at those offsets with with16 and with32, so the offset constants must match what peFile writes.
 * Every damaged case expects false and empty strings.
 */
#include "norvane/info/peversion.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Little-endian bytes, grown as they are written.
class Bytes {
public:
    void u16(quint16 v) { put(v, 2); }
    void u32(quint32 v) { put(v, 4); }
    void text(const QString &s) { // UTF-16 with its zero
        for (const QChar c : s)
            u16(c.unicode());
        // The terminating zero is a full 16-bit unit, so a key of n characters takes 2n + 2 bytes.
        u16(0);
    }
    void raw(const QByteArray &b) { m_data += b; }
    // Pads with zero bytes until the size is a multiple of 4: a size of 38 gets two bytes, a size
    // of 40 gets none.
    void align4() {
        while (m_data.size() % 4)
            m_data += '\0';
    }
    // Only grows: a buffer already at or past size is left unchanged, so fixed offsets must be
    // reached in increasing order.
    void padTo(qsizetype size) {
        if (m_data.size() < size)
            m_data.append(size - m_data.size(), '\0');
    }
    // Overwrites bytes already written, for fields whose value is known only later; at plus the
    // field's width must lie within size().
    void set16(qsizetype at, quint16 v) { qToLittleEndian(v, m_data.data() + at); }
    void set32(qsizetype at, quint32 v) { qToLittleEndian(v, m_data.data() + at); }
    qsizetype size() const { return m_data.size(); }
    const QByteArray &data() const { return m_data; }

private:
    // Emits the lowest n bytes of v, least significant first: u16(0x0409) appends 0x09 and then
    // 0x04.
    void put(quint64 v, int n) {
        for (int i = 0; i < n; ++i)
            m_data += char((v >> (8 * i)) & 0xFF);
    }
    QByteArray m_data;
};

// One block of a version resource: length, value length, type, key, value, children.
QByteArray block(const QString &key, const QByteArray &value, quint16 valueLength, quint16 type,
                 const QList<QByteArray> &children = {}) {
    Bytes b;
    // Placeholder for the block's length, patched once the value and children are in.
    b.u16(0);
    b.u16(valueLength);
    b.u16(type);
    b.text(key);
    // The 6-byte header plus the key is padded so the value starts on a 4-byte boundary.
    b.align4();
    b.raw(value);
    for (const QByteArray &child : children) {
        // Each child starts on a 4-byte boundary, but nothing pads after the last child, so the
        // length ends at its last byte.
        b.align4();
        b.raw(child);
    }
    // The length counts the header, key, padding, value and all children.
    b.set16(0, quint16(b.size()));
    return b.data();
}

QByteArray stringBlock(const QString &key, const QString &value) {
    Bytes v;
    v.text(value);
    // Text values give their length in UTF-16 units including the zero: "1.2" has valueLength 4
    // and 8 value bytes, and an empty value still has valueLength 1.
    return block(key, v.data(), quint16(value.size() + 1), 1);
}

// The defaults give a PE32 file whose string table key 040904E4 matches its Translation pair
// 0x0409/0x04E4.
struct Fixture {
    bool pe32plus = false;
    QString tableKey = QStringLiteral("040904E4");
    QString fileVersion = QStringLiteral("1.2.3.4");
    QString productVersion = QStringLiteral("1.2");
    bool translation = true;
    quint16 language = 0x0409;
    quint16 codePage = 0x04E4;
};

QByteArray versionInfo(const Fixture &f) {
    Bytes fixed; // VS_FIXEDFILEINFO
    fixed.u32(0xFEEF04BD);
    // Only the first 4 bytes are set; the other 48 of the 52 stay zero.
    fixed.padTo(52);
    QList<QByteArray> strings;
    strings << stringBlock(QStringLiteral("CompanyName"), QStringLiteral("Kestrix"));
    strings << stringBlock(QStringLiteral("FileVersion"), f.fileVersion);
    strings << stringBlock(QStringLiteral("ProductVersion"), f.productVersion);
    QList<QByteArray> top;
    // The table key is written as given, so rows can make it differ from the Translation pair in
    // case or in value.
    top << block(QStringLiteral("StringFileInfo"), {}, 0, 1, {block(f.tableKey, {}, 0, 1, strings)});
    if (f.translation) {
        Bytes pair;
        // The pair is 4 bytes with the language first, hence valueLength 4 and type 0 on the
        // Translation block.
        pair.u16(f.language);
        pair.u16(f.codePage);
        top << block(QStringLiteral("VarFileInfo"), {}, 0, 1,
                     {block(QStringLiteral("Translation"), pair.data(), 4, 0)});
    }
    return block(QStringLiteral("VS_VERSION_INFO"), fixed.data(), 52, 0, top);
}

// Offsets of the parts of the built file that the damaged variants change.
constexpr qsizetype kPe = 0x40;
// 24 bytes past the PE header: the 4-byte signature and the 20-byte file header.
constexpr qsizetype kOptional = kPe + 24;
constexpr qsizetype kSection = 0x200; // file offset of .rsrc
constexpr quint32 kSectionRva = 0x1000;
// Each directory is a 16-byte header plus one 8-byte entry, so the levels sit 0x18 apart. The
// 16-byte data entry follows at 0x48 and the version data at 0x58.
constexpr qsizetype kTypeDir = kSection;
constexpr qsizetype kNameDir = kSection + 0x18;
constexpr qsizetype kLangDir = kSection + 0x30;
constexpr qsizetype kDataEntry = kSection + 0x48;
constexpr qsizetype kVersionData = kSection + 0x58;

// A small but complete PE file: DOS header, PE header, one .rsrc section holding the resource tree
// type 16 / name 1 / language 0x409 and its version resource.
QByteArray peFile(const Fixture &f) {
    const QByteArray info = versionInfo(f);
    // Both sizes hold 16 data directories of 8 bytes: 96 + 128 = 224 for PE32 and 112 + 128 = 240
    // for PE32+.
    const quint16 optionalSize = f.pe32plus ? 240 : 224;
    Bytes b;
    b.raw("MZ");
    b.padTo(0x3C);
    // e_lfanew at 0x3C points at the PE header.
    b.u32(kPe);
    b.padTo(kPe);
    b.raw(QByteArray("PE\0\0", 4));
    b.u16(f.pe32plus ? 0x8664 : 0x14C);
    b.u16(1); // sections
    b.u32(0);
    b.u32(0);
    b.u32(0);
    b.u16(optionalSize);
    b.u16(0x0102);
    const qsizetype optional = b.size();
    // The magic chooses the layout, which places the directory count and the directories at 92/96
    // or 108/112 bytes into the optional header.
    b.u16(f.pe32plus ? 0x20B : 0x10B);
    b.padTo(optional + optionalSize);
    const qsizetype countAt = optional + (f.pe32plus ? 108 : 92);
    const qsizetype dirs = optional + (f.pe32plus ? 112 : 96);
    b.set32(countAt, 16);
    // The section holds the 0x58 bytes of tree and data entry, then the version data.
    const quint32 sectionSize = quint32(0x58 + info.size());
    // Directory index 2, 2 × 8 = 16 bytes in, gets an RVA and size covering the whole section.
    b.set32(dirs + 16, kSectionRva);
    b.set32(dirs + 20, sectionSize);
    // Section table.
    b.raw(QByteArray(".rsrc\0\0\0", 8));
    b.u32(sectionSize);
    b.u32(kSectionRva);
    // The raw size is rounded up to a multiple of 0x200: 0x2A0 becomes 0x400, and 0x200 stays
    // 0x200.
    b.u32(quint32((sectionSize + 0x1FF) & ~0x1FFu));
    b.u32(kSection);
    b.padTo(kSection);
    // Resource tree: one id entry per level.
    const auto directory = [&b](quint32 id, quint32 target) {
        // Characteristics, time stamp and both version fields stay zero.
        b.u32(0);
        b.u32(0);
        b.u16(0);
        b.u16(0);
        b.u16(0); // named entries
        b.u16(1); // id entries
        b.u32(id);
        b.u32(target);
    };
    // The high bit marks a subdirectory, and the offset is relative to the section start:
    // 0x80000018 leads to the name directory.
    directory(16, 0x80000000u | quint32(kNameDir - kSection));
    directory(1, 0x80000000u | quint32(kLangDir - kSection));
    // The language level points at a data entry, so its target has no high bit.
    directory(0x409, quint32(kDataEntry - kSection));
    // The data entry holds an RVA, 0x1000 + 0x58 = 0x1058, not the file offset 0x258.
    b.u32(kSectionRva + quint32(kVersionData - kSection));
    b.u32(quint32(info.size()));
    b.u32(0);
    b.u32(0);
    b.padTo(kVersionData);
    b.raw(info);
    // The file ends at the rounded raw size, so it may run past the version data; everyTruncation
    // expects those trailing bytes not to be needed.
    b.padTo(kSection + ((sectionSize + 0x1FF) & ~0x1FF));
    return b.data();
}

// Takes bytes by value and returns a changed copy, so every damaged row starts from the same good
// file.
QByteArray with32(QByteArray bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}
QByteArray with16(QByteArray bytes, qsizetype at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// The offset of the first occurrence of `key` (as UTF-16) in the file.
qsizetype keyAt(const QByteArray &file, const QString &key) {
    Bytes k;
    k.text(key);
    // The search text is the key without its terminating zero. For the keys searched here, the
    // match sits right after a block's 6-byte header.
    return file.indexOf(k.data().chopped(2));
}

} // namespace

class TestPeVersion : public QObject {
    Q_OBJECT

private:
    // One folder serves all tests and is removed when the object is destroyed.
    QTemporaryDir m_dir;
    // Returns an empty path when the file cannot be fully written, so the check that follows reads
    // an empty name.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("app.exe")) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The three strings are expected even in rows whose result is false.
    void wellFormed_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("productVersion");
        Fixture f;
        QTest::newRow("PE32") << peFile(f) << true << QStringLiteral("040904E4") << QStringLiteral("1.2.3.4")
                              << QStringLiteral("1.2");
        Fixture plus;
        plus.pe32plus = true;
        QTest::newRow("PE32+") << peFile(plus) << true << QStringLiteral("040904E4")
                               << QStringLiteral("1.2.3.4") << QStringLiteral("1.2");
        Fixture lower;
        // A lower-case table key is still found, and the translation is reported in upper case.
        lower.tableKey = QStringLiteral("040904e4");
        QTest::newRow("lower-case table key") << peFile(lower) << true << QStringLiteral("040904E4")
                                              << QStringLiteral("1.2.3.4") << QStringLiteral("1.2");
        Fixture emptyProduct;
        // A missing or blank ProductVersion makes the result false, while FileVersion and the
        // translation are still reported.
        emptyProduct.productVersion = QString();
        QTest::newRow("empty ProductVersion") << peFile(emptyProduct) << false << QStringLiteral("040904E4")
                                              << QStringLiteral("1.2.3.4") << QString();
        Fixture blankProduct;
        blankProduct.productVersion = QStringLiteral("   ");
        QTest::newRow("blank ProductVersion") << peFile(blankProduct) << false << QStringLiteral("040904E4")
                                              << QStringLiteral("1.2.3.4") << QStringLiteral("   ");
        Fixture other;
        other.language = 0x0407;
        other.codePage = 0x04B0;
        other.tableKey = QStringLiteral("040704B0");
        QTest::newRow("other language, zero-padded upper-case hex")
            << peFile(other) << true << QStringLiteral("040704B0") << QStringLiteral("1.2.3.4")
            << QStringLiteral("1.2");
        Fixture mismatch;
        // When no table matches the translation, the first table's strings are read, and the
        // translation keeps the pair's value.
        mismatch.tableKey = QStringLiteral("041104B0");
        QTest::newRow("no table of the translation: the first table")
            << peFile(mismatch) << true << QStringLiteral("040904E4") << QStringLiteral("1.2.3.4")
            << QStringLiteral("1.2");
        Fixture noTranslation;
        // Without VarFileInfo, nothing at all is reported.
        noTranslation.translation = false;
        QTest::newRow("no translation")
            << peFile(noTranslation) << false << QString() << QString() << QString();
    }
    void wellFormed() {
        QFETCH(QByteArray, file);
        QFETCH(bool, result);
        QFETCH(QString, translation);
        QFETCH(QString, fileVersion);
        QFETCH(QString, productVersion);
        const QString path = write(file);
        VersionStrings found;
        // Each row is read three ways: with an output, through GetExeVersion, which gives
        // FileVersion only on success, and with a null output.
        QCOMPARE(ReadVersionResource(path, &found), result);
        QCOMPARE(found.translation, translation);
        QCOMPARE(found.fileVersion, fileVersion);
        QCOMPARE(found.productVersion, productVersion);
        QCOMPARE(GetExeVersion(path), result ? fileVersion : QString());
        QCOMPARE(ReadVersionResource(path, nullptr), result);
    }

    void damaged_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = peFile(Fixture());
        const auto cut = [&good](qsizetype size) { return good.left(size); };
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut in the DOS header") << cut(0x20);
        // 0x3E ends inside the 4-byte e_lfanew field at 0x3C.
        QTest::newRow("cut before e_lfanew's end") << cut(0x3E);
        QTest::newRow("cut in the PE header") << cut(kPe + 10);
        QTest::newRow("cut in the optional header") << cut(kOptional + 100);
        // kOptional + 224 is the section table in the PE32 layout; adding 20 cuts inside its one
        // entry.
        QTest::newRow("cut in the section table") << cut(kOptional + 224 + 20);
        QTest::newRow("cut in the type directory") << cut(kTypeDir + 20);
        QTest::newRow("cut in the language directory") << cut(kLangDir + 4);
        QTest::newRow("cut in the data entry") << cut(kDataEntry + 6);
        QTest::newRow("cut in the version data") << cut(kVersionData + 100);
        QTest::newRow("one byte short") << cut(kVersionData + versionInfo(Fixture()).size() - 1);
        // Writing 0x4D5A little-endian stores the two signature bytes in reverse order.
        QTest::newRow("not MZ") << with16(good, 0, 0x4D5A);
        QTest::newRow("not PE") << with32(good, kPe, 0x00004550 + 1);
        QTest::newRow("unknown optional magic") << with16(good, kOptional, 0x107);
        QTest::newRow("e_lfanew past the end") << with32(good, 0x3C, 0xFFFFFFF0u);
        // kOptional + 96 + 16 is the resource directory's RVA in the PE32 layout; 0x9000 lies
        // outside the section at 0x1000.
        QTest::newRow("resource RVA in no section") << with32(good, kOptional + 96 + 16, 0x9000);
        QTest::newRow("no resource directory") << with32(good, kOptional + 96 + 16, 0);
        // Two directories end before index 2.
        QTest::newRow("too few data directories") << with32(good, kOptional + 92, 2);
        // Offset 20 in the section entry is its raw-data pointer.
        QTest::newRow("section raw data past the end") << with32(good, kOptional + 224 + 20, 0x7FFFFFF0);
        QTest::newRow("65535 sections") << with16(good, kPe + 6, 0xFFFF);
        QTest::newRow("entry counts past the end")
            << with16(with16(good, kTypeDir + 12, 0xFFFF), kTypeDir + 14, 0xFFFF);
        QTest::newRow("name directory past the end")
            << with32(good, kTypeDir + 20, 0x80000000u | 0x7FFFFFF0u);
        QTest::newRow("data entry past the end") << with32(good, kLangDir + 20, 0x7FFFFFF0u);
        QTest::newRow("data RVA past the section") << with32(good, kDataEntry, kSectionRva + 0x100000);
        QTest::newRow("data size past the section") << with32(good, kDataEntry + 4, 0xFFFFFFF0u);
        // +16 is the type directory's one id, and 3 replaces the 16 that peFile writes there.
        QTest::newRow("no version type") << with32(good, kTypeDir + 16, 3);
        QTest::newRow("version type is not a directory")
            << with32(good, kTypeDir + 20, quint32(kNameDir - kSection));
        QTest::newRow("name directory points at itself")
            << with32(good, kNameDir + 20, 0x80000000u | quint32(kNameDir - kSection));
        QTest::newRow("type directory points at itself") << with32(good, kTypeDir + 20, 0x80000000u);
        QTest::newRow("language directory points at the type directory")
            << with32(good, kLangDir + 20, 0x80000000u);
        QTest::newRow("root block longer than the data") << with16(good, kVersionData, 0xFFFF);
        QTest::newRow("root block of length 0") << with16(good, kVersionData, 0);
        // StringFileInfo is the root's first child; its length is changed while the root's stays.
        const qsizetype sfi = keyAt(good, QStringLiteral("StringFileInfo")) - 6;
        QTest::newRow("child block of length 0") << with16(good, sfi, 0);
        QTest::newRow("child block longer than its parent") << with16(good, sfi, 0x7FFF);
        const qsizetype product = keyAt(good, QStringLiteral("ProductVersion")) - 6;
        // A length of 2 is shorter than a block's 6-byte header.
        QTest::newRow("string block of length 2") << with16(good, product, 2);
        QTest::newRow("text file") << QByteArray("just some text, not a program\n");
        QTest::newRow("MZ and nothing else") << QByteArray("MZ");
    }
    void damaged() {
        QFETCH(QByteArray, file);
        const QString path = write(file);
        VersionStrings found;
        QVERIFY(!ReadVersionResource(path, &found));
        // A failed read leaves productVersion empty.
        QCOMPARE(found.productVersion, QString());
        QCOMPARE(GetExeVersion(path), QString());
    }

    void everyTruncation() {
        const QByteArray good = peFile(Fixture());
        const qsizetype needed = kVersionData + versionInfo(Fixture()).size();
        // Every prefix of the good file is tried: exactly those reaching the end of the version
        // data must succeed.
        for (qsizetype size = 0; size <= good.size(); ++size) {
            const QString path = write(good.left(size), QStringLiteral("cut.exe"));
            QCOMPARE(ReadVersionResource(path, nullptr), size >= needed);
        }
    }

    void randomDamageNeverCrashes() {
        const QByteArray good = peFile(Fixture());
        // A fixed seed makes a failing round repeatable.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = good;
            for (int n = 0; n < 4; ++n)
                bytes[random.bounded(int(kVersionData + 64))] = char(random.bounded(256));
            VersionStrings found;
            ReadVersionResource(write(bytes, QStringLiteral("fuzz.exe")), &found);
            // The result is not checked: the round passes when reading returns and any
            // ProductVersion found stays under 200 characters.
            QVERIFY(found.productVersion.size() < 200);
        }
    }

    void notFiles() {
        QVERIFY(!ReadVersionResource(m_dir.path(), nullptr));
        QVERIFY(!ReadVersionResource(m_dir.filePath(QStringLiteral("missing.exe")), nullptr));
        QVERIFY(!ReadVersionResource(QString(), nullptr));
        // A program of this platform (ELF) has no version resource.
        QCOMPARE(GetExeVersion(QCoreApplication::applicationFilePath()), QString());
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.exe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a FIFO with no writer would block for ever.
        QVERIFY(!ReadVersionResource(fifo, nullptr));
        QCOMPARE(GetExeVersion(fifo), QString());
    }

    void linkToProgram() {
        const QString target = write(peFile(Fixture()), QStringLiteral("real.exe"));
        const QString link = m_dir.filePath(QStringLiteral("link.exe"));
        QVERIFY(QFile::link(target, link));
        // The symbolic link is followed to the program's FileVersion.
        QCOMPARE(GetExeVersion(link), QStringLiteral("1.2.3.4"));
    }
};

QTEST_GUILESS_MAIN(TestPeVersion)
#include "tst_peversion.moc"
