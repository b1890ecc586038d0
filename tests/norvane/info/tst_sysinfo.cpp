/*
 * Checks the system-information helpers against fixed text and against the running machine. Pure
 * parsers get literal input, so their results can be compared exactly: number formatting, meminfo
 * parsing into a MemoryStatus, virtual-space figures from a status text and a limit, the RAM
 * report, drive selection from mountinfo lines, and process listing from a proc-like folder. The
 * live tests (thisMachine, freeSpace, processesOfThisMachine) read this host and check only bounds
 * and relations. MemoryStatus is filled in two steps, MemoryStatusFromMeminfo then
 * FillVirtualSpace, before RamReport formats it.
 */
#include "norvane/info/sysinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Figures are in kB and the tests expect bytes, so each is multiplied by 1024. MemFree differs
// from MemAvailable, so a test can tell which of the two the parser picked.
const char kMeminfo[] = "MemTotal:       16318412 kB\n"
                        "MemFree:         1000000 kB\n"
                        "MemAvailable:    4079603 kB\n"
                        "Buffers:          200000 kB\n"
                        "SwapTotal:       2097148 kB\n"
                        "SwapFree:        1048574 kB\n";

// One mountinfo line with the given mount point, fstype and source.
QByteArray mountLine(int id, const QByteArray &mountPoint, const QByteArray &type, const QByteArray &source,
                     const QByteArray &optional = "shared:1") {
    // Builds "<id> 1 8:<id> / <mountPoint> rw,relatime <optional> - <type> <source> rw", where " -
    // " ends the optional fields. For example, mountLine(20, "/", "ext4", "/dev/sda1") gives "20 1
    // 8:20 / / rw,relatime shared:1 - ext4 /dev/sda1 rw". An empty optional leaves two spaces
    // before the "-".
    return QByteArray::number(id) + " 1 8:" + QByteArray::number(id) + " / " + mountPoint + " rw,relatime " +
           optional + " - " + type + " " + source + " rw\n";
}

} // namespace

class TestSysInfo : public QObject {
    Q_OBJECT

private slots:
    // Expects the value 2, the same value the report tests put into MachineFacts::platformFamily.
    void platformFamily() { QCOMPARE(PlatformFamily(), 2); }

    // The expected texts round to the nearest whole number, with halves going to the even
    // neighbour, then group digits by three with commas. A result of zero gives an empty string
    // rather than "0", and so does NaN. The 2^64 row needs more digits than a qint64 can hold, so
    // the formatting cannot rely on a 64-bit integer.
    void formatNumberPattern_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero has no digits") << 0.0 << QString();
        QTest::newRow("below a half rounds to nothing") << 0.4 << QString();
        QTest::newRow("a half rounds to even zero") << 0.5 << QString();
        QTest::newRow("one and a half rounds up to 2") << 1.5 << QStringLiteral("2");
        QTest::newRow("two and a half rounds down to 2") << 2.5 << QStringLiteral("2");
        QTest::newRow("three digits, no separator") << 999.0 << QStringLiteral("999");
        QTest::newRow("999.5 rounds to even 1,000") << 999.5 << QStringLiteral("1,000");
        QTest::newRow("thousand") << 1000.0 << QStringLiteral("1,000");
        QTest::newRow("1234567.5 to even") << 1234567.5 << QStringLiteral("1,234,568");
        QTest::newRow("1234568.5 to even") << 1234568.5 << QStringLiteral("1,234,568");
        QTest::newRow("1234567.4") << 1234567.4 << QStringLiteral("1,234,567");
        QTest::newRow("twelve digits") << 999999999999.0 << QStringLiteral("999,999,999,999");
        QTest::newRow("2^53 beyond the pattern's digits")
            << 9007199254740992.0 << QStringLiteral("9,007,199,254,740,992");
        QTest::newRow("2^64 beyond qint64")
            << 18446744073709551616.0 << QStringLiteral("18,446,744,073,709,551,616");
        QTest::newRow("negative") << -1234.0 << QStringLiteral("-1,234");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QString();
    }
    // Runs once per row of formatNumberPattern_data.
    void formatNumberPattern() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatNumberPattern(value), text);
    }

    // totalPhys comes from MemTotal and availPhys from MemAvailable, not MemFree. Swap comes from
    // SwapTotal and SwapFree. Meminfo has no virtual figures, so both stay zero until
    // FillVirtualSpace sets them.
    void meminfoFigures() {
        const MemoryStatus s = MemoryStatusFromMeminfo(QByteArray(kMeminfo));
        QCOMPARE(s.totalPhys, quint64(16318412) * 1024);
        QCOMPARE(s.availPhys, quint64(4079603) * 1024);
        QCOMPARE(s.totalPageFile, quint64(2097148) * 1024);
        QCOMPARE(s.availPageFile, quint64(1048574) * 1024);
        // (16318412 - 4079603) / 16318412 = 74.99998 %
        QCOMPARE(s.load, quint64(75));
        QCOMPARE(s.totalVirtual, quint64(0));
        QCOMPARE(s.availVirtual, quint64(0));
    }

    // Without MemAvailable, MemFree stands in. Load is (1000 - 250) / 1000 = 75 %. With no Swap
    // lines, the page-file figures stay 0.
    void meminfoWithoutAvailableUsesFree() {
        const MemoryStatus s = MemoryStatusFromMeminfo("MemTotal: 1000 kB\nMemFree: 250 kB\n");
        QCOMPARE(s.availPhys, quint64(250) * 1024);
        QCOMPARE(s.load, quint64(75));
        QCOMPARE(s.totalPageFile, quint64(0));
    }

    // Empty input leaves every figure zero, and a zero total gives a load of 0.
    void meminfoEmpty() {
        const MemoryStatus s = MemoryStatusFromMeminfo(QByteArray());
        QCOMPARE(s.load, quint64(0));
        QCOMPARE(s.totalPhys, quint64(0));
    }

    // Each byte figure is divided by 1024 again and formatted with commas, and the labels are
    // padded to the width of "TotalPageFile". The limit 2^47 bytes is 137,438,953,472 Kbyte.
    // VmSize 262144 kB is subtracted to give AvailVirtual = 137,438,691,328, while VmPeak is
    // ignored. Every line, including the last, ends with the separator argument.
    void ramReportExactText() {
        MemoryStatus s = MemoryStatusFromMeminfo(QByteArray(kMeminfo));
        FillVirtualSpace(s, "Name:\ttst\nVmPeak:\t  300000 kB\nVmSize:\t  262144 kB\n", quint64(1) << 47);
        QCOMPARE(RamReport(s, QStringLiteral("<BR>")),
                 QStringLiteral("75 % used<BR>"
                                "TotalPhys     = 16,318,412 Kbyte<BR>"
                                "AvailPhys     = 4,079,603 Kbyte<BR>"
                                "TotalPageFile = 2,097,148 Kbyte<BR>"
                                "AvailPageFile = 1,048,574 Kbyte<BR>"
                                "TotalVirtual  = 137,438,953,472 Kbyte<BR>"
                                "AvailVirtual  = 137,438,691,328 Kbyte<BR>"));
    }

    // A default MemoryStatus is all zero, and zero formats as an empty string. So the load line
    // starts with " % used", and each absent figure leaves nothing between "=" and "Kbyte".
    void ramReportNoSwapAndNoLoad() {
        MemoryStatus s;
        s.totalPhys = 1536; // 1.5 Kbyte rounds to even 2
        s.availPhys = 2560; // 2.5 Kbyte rounds to even 2
        QCOMPARE(RamReport(s, QStringLiteral("|")), QStringLiteral(" % used|"
                                                                   "TotalPhys     = 2 Kbyte|"
                                                                   "AvailPhys     = 2 Kbyte|"
                                                                   "TotalPageFile =  Kbyte|"
                                                                   "AvailPageFile =  Kbyte|"
                                                                   "TotalVirtual  =  Kbyte|"
                                                                   "AvailVirtual  =  Kbyte|"));
    }

    // totalVirtual is the limit itself, and availVirtual is the limit minus VmSize in bytes:
    // 4096000 - 1000 * 1024 = 3072000. The second call reuses s, so it also shows that the figures
    // are overwritten rather than accumulated: 5000 kB is 5,120,000 bytes, which is above the
    // limit.
    void virtualSpace() {
        MemoryStatus s;
        FillVirtualSpace(s, "VmSize:\t  1000 kB\n", 4096000);
        QCOMPARE(s.totalVirtual, quint64(4096000));
        QCOMPARE(s.availVirtual, quint64(4096000 - 1024000));
        // More in use than the limit (a limit lowered after the fact) leaves nothing available.
        FillVirtualSpace(s, "VmSize:\t  5000 kB\n", 4096000);
        QCOMPARE(s.availVirtual, quint64(0));
    }

    // Reads the live host, so only relations are checked. availVirtual must be strictly below the
    // total, since this process already uses some address space. The one-argument RamReport reads
    // the machine itself.
    void thisMachine() {
        const MemoryStatus s = ReadMemoryStatus();
        QVERIFY(s.totalPhys > 0);
        QVERIFY(s.availPhys <= s.totalPhys);
        QVERIFY(s.load <= 100);
        QVERIFY(s.totalVirtual > 0 && s.totalVirtual <= AddressSpaceLimit());
        QVERIFY(s.availVirtual < s.totalVirtual);
        QVERIFY(RamReport(QStringLiteral("<BR>")).contains(QStringLiteral("TotalPhys     = ")));
    }

    // Types kept are local disk filesystems. Network, virtual, overlay, squashfs and iso9660
    // mounts are dropped even when their source looks like a /dev device. An unknown type is kept
    // when its source is under /dev, and btrfs is kept with a UUID= source. The \040 octal escape
    // in a mount point becomes a space.
    void mountLines_data() {
        QTest::addColumn<QByteArray>("mountinfo");
        QTest::addColumn<QStringList>("drives");
        QTest::newRow("ext4 on /dev/sda1 kept")
            << mountLine(20, "/", "ext4", "/dev/sda1") << QStringList{QStringLiteral("/")};
        QTest::newRow("nfs dropped") << mountLine(21, "/net", "nfs", "server:/export") << QStringList{};
        QTest::newRow("nfs4 from a /dev-looking source dropped")
            << mountLine(21, "/net", "nfs4", "/dev/fake") << QStringList{};
        QTest::newRow("tmpfs dropped") << mountLine(22, "/tmp", "tmpfs", "tmpfs") << QStringList{};
        QTest::newRow("proc dropped") << mountLine(23, "/proc", "proc", "proc") << QStringList{};
        QTest::newRow("fuse.sshfs dropped")
            << mountLine(24, "/mnt/remote", "fuse.sshfs", "me@host:/home") << QStringList{};
        QTest::newRow("cifs dropped") << mountLine(25, "/mnt/share", "cifs", "//srv/share") << QStringList{};
        QTest::newRow("overlay dropped") << mountLine(26, "/", "overlay", "overlay") << QStringList{};
        QTest::newRow("squashfs loop dropped")
            << mountLine(27, "/snap/core/1", "squashfs", "/dev/loop3") << QStringList{};
        QTest::newRow("CD-ROM dropped") << mountLine(28, "/media/cd", "iso9660", "/dev/sr0") << QStringList{};
        QTest::newRow("btrfs with a non-/dev source kept")
            << mountLine(29, "/data", "btrfs", "UUID=1234") << QStringList{QStringLiteral("/data")};
        QTest::newRow("unknown type on a /dev device kept")
            << mountLine(30, "/usb", "fuseblk", "/dev/sdb1") << QStringList{QStringLiteral("/usb")};
        QTest::newRow("mount point with \\040") << mountLine(31, "/media/My\\040Disk", "vfat", "/dev/sdc1")
                                                << QStringList{QStringLiteral("/media/My Disk")};
        QTest::newRow("no optional fields")
            << mountLine(32, "/boot", "ext2", "/dev/sda2", "") << QStringList{QStringLiteral("/boot")};
        QTest::newRow("several optional fields")
            << mountLine(33, "/home", "xfs", "/dev/sda3", "shared:5 master:2")
            << QStringList{QStringLiteral("/home")};
        // Has no " - " separator, so the type and source cannot be located and the line yields
        // nothing.
        QTest::newRow("damaged line without separator")
            << QByteArray("1 2 8:1 / /x rw ext4 /dev/sda1\n") << QStringList{};
        // Results keep mount order, and a mount point seen again (the second /var) is listed only
        // once, at its first place.
        QTest::newRow("mount order, duplicates once")
            << mountLine(40, "/", "ext4", "/dev/sda1") + mountLine(41, "/proc", "proc", "proc") +
                   mountLine(42, "/var", "xfs", "/dev/sdb1") + mountLine(43, "/boot", "ext4", "/dev/sda2") +
                   mountLine(44, "/var", "ext4", "/dev/sdb1")
            << QStringList{QStringLiteral("/"), QStringLiteral("/var"), QStringLiteral("/boot")};
    }
    void mountLines() {
        QFETCH(QByteArray, mountinfo);
        QFETCH(QStringList, drives);
        QCOMPARE(FixedDrivesFromMountInfo(mountinfo), drives);
    }

    // An existing folder gives a non-negative figure, while a missing path or an empty string
    // gives 0 rather than an error.
    void freeSpace() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(GetDriveFreeMB(dir.path()) >= 0);
        QCOMPARE(GetDriveFreeMB(dir.filePath(QStringLiteral("missing/folder"))), qint64(0));
        QCOMPARE(GetDriveFreeMB(QString()), qint64(0));
    }

    // Builds a fake proc root where each numeric folder holds an "exe" symbolic link. The links'
    // targets need not exist, since only the link text is read.
    void processesInPidOrder() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir proc(root.path());
        const auto process = [&](const QString &pid, const QString &exe) {
            QVERIFY(proc.mkpath(pid));
            if (!exe.isEmpty())
                QVERIFY(QFile::link(exe, proc.filePath(pid + QStringLiteral("/exe"))));
        };
        process(QStringLiteral("10"), QStringLiteral("/usr/bin/ten"));
        process(QStringLiteral("2"), QStringLiteral("/usr/bin/two"));
        process(QStringLiteral("100"), QStringLiteral("/opt/app/hundred (deleted)"));
        process(QStringLiteral("self"), QStringLiteral("/usr/bin/self"));
        process(QStringLiteral("12a"), QStringLiteral("/usr/bin/notapid"));
        // Folder 7 has no exe link, so it contributes nothing.
        process(QStringLiteral("7"), QString()); // a kernel thread: no executable
        // Like "self" and "12a", this folder is not a plain number and is skipped.
        QVERIFY(proc.mkpath(QStringLiteral("sys")));
        // Sorted by numeric pid (2, 10, 100), not by text, which would put "10" before "100"
        // before "2". The " (deleted)" suffix of the link text is kept as is.
        QCOMPARE(RunningProcesses(root.path()),
                 (QStringList{QStringLiteral("/usr/bin/two"), QStringLiteral("/usr/bin/ten"),
                              QStringLiteral("/opt/app/hundred (deleted)")}));
    }

    // The running test binary must appear under its own path, and a root folder that does not
    // exist gives an empty list.
    void processesOfThisMachine() {
        const QStringList list = RunningProcesses();
        QVERIFY(list.contains(QCoreApplication::applicationFilePath()));
        QVERIFY(RunningProcesses(QStringLiteral("/no/such/proc")).isEmpty());
    }
};

// A QCoreApplication is enough here, and applicationFilePath needs one to exist.
QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
