/*
 * Gathers the report's machine facts on Linux from /proc, statvfs and getrlimit: the running
 * executables from /proc/PID/exe, memory figures from /proc/meminfo and /proc/self/status, and
 * local disk mount points from /proc/self/mountinfo. The parsers take the file text as an
 * argument, so the Read/List wrappers only supply the real files, and an unreadable file becomes
 * empty text whose figures fall back to 0. Both the memory load and a drive's free megabytes round
 * half to even. FormatNumberPattern turns figures into comma-grouped text for RamReport.
 */
#include "norvane/info/sysinfo.h"

#include "norvane/info/fileinfo.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// "1234" names a process; "self", "sys" and "1234x" do not.
bool isPid(const QString &name, quint64 *pid) {
    // Nineteen digits at most, and 9,999,999,999,999,999,999 still fits in quint64 (whose maximum
    // has 20 digits), so the conversion below cannot overflow.
    if (name.isEmpty() || name.size() > 19)
        return false;
    // Only ASCII digits pass, so no sign, space or other character reaches the conversion.
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *pid = name.toULongLong();
    return true;
}

// The value of a "Key:   123 kB" line of /proc/meminfo or /proc/self/status, in bytes.
std::optional<quint64> kbField(const QByteArray &text, QByteArrayView key) {
    // Takes the first line whose key matches exactly once trimmed. For example "MemTotal:
    // 16303412 kB" gives rest "16303412 kB", 8 digits, unit "kB", so 16303412 * 1024 =
    // 16,694,693,888 bytes.
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || QByteArrayView(line).first(colon).trimmed() != key)
            continue;
        const QByteArray rest = line.sliced(colon + 1).trimmed();
        qsizetype digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        // A matching line with no leading digits counts as missing; a later line with the same key
        // is not tried.
        if (digits == 0)
            return std::nullopt;
        bool ok = false;
        const quint64 value = rest.first(digits).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        const QByteArray unit = rest.sliced(digits).trimmed();
        // A number with no unit, such as a plain count, is returned unscaled.
        return unit.compare("kB", Qt::CaseInsensitive) == 0 ? value * 1024 : value;
    }
    return std::nullopt;
}

// An open failure gives an empty array, which every parser here reads as having no fields.
QByteArray readProcFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report a size of 0; readAll reads them to their end.
    return file.readAll();
}

// Halves go to the even neighbour, whatever rounding mode the process runs in.
double roundHalfEven(double value) {
    // Traced: 2.5 gives down 2, which is even, so 2; 3.5 gives 4; -2.5 gives down -3, which is
    // odd, so -2; 2.6 gives 3.
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// "\040" in a mountinfo field is a space of the mount point (also tab, newline and "\").
QByteArray decodeOctalEscapes(QByteArrayView field) {
    const auto octal = [](char d) { return d >= '0' && d <= '7'; };
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, and i + 3 < size makes sure
        // all three exist. For example "a\040b" becomes "a b" (octal 040 is 32), while a lone or
        // trailing backslash is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool isDiskFileSystem(QByteArrayView type) {
    static const QList<QByteArrayView> disks = {"ext2", "ext3",  "ext4",     "xfs",     "btrfs",
                                                "f2fs", "jfs",   "reiserfs", "vfat",    "exfat",
                                                "ntfs", "ntfs3", "zfs",      "hfsplus", "nilfs2"};
    return disks.contains(type);
}

// Network shares, memory and kernel file systems, read-only images and user-space (FUSE) mounts:
// none of them is a fixed disk, whatever their source says, and statting a network share can hang.
bool isNeverFixed(QByteArrayView type) {
    static const QList<QByteArrayView> others = {
        "nfs",       "nfs4",    "cifs",        "smb3",     "smbfs",   "ncpfs",      "afs",     "ceph",
        "glusterfs", "9p",      "sshfs",       "davfs",    "proc",    "sysfs",      "tmpfs",   "ramfs",
        "devtmpfs",  "devpts",  "cgroup",      "cgroup2",  "overlay", "squashfs",   "iso9660", "udf",
        "autofs",    "mqueue",  "hugetlbfs",   "debugfs",  "tracefs", "securityfs", "pstore",  "bpf",
        "configfs",  "fusectl", "binfmt_misc", "efivarfs", "nsfs",    "rpc_pipefs", "fuse",    "zram"};
    // Exact names, plus any "fuse." subtype and anything starting with "cgroup". The caller checks
    // this list before the disk list, so it overrules it.
    return type.startsWith("fuse.") || type.startsWith("cgroup") || others.contains(type);
}

} // namespace

// A constant; BuildReport prints it beside the legend "(1=95/98, 2=NT based)".
int PlatformFamily() {
    return 2;
}

QStringList RunningProcesses(const QString &procRoot) {
    const QDir root(procRoot);
    QList<std::pair<quint64, QString>> pids;
    // NoSort returns the /proc names in directory order. The pairs are sorted by their numeric
    // PID, so "99" comes before "100", which plain string order would not give.
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        quint64 pid = 0;
        if (isPid(name, &pid))
            pids.append({pid, name});
    }
    std::sort(pids.begin(), pids.end());
    QStringList executables;
    for (const auto &[pid, name] : std::as_const(pids)) {
        const QString exe =
            LinkTarget(AT_FDCWD, QFile::encodeName(root.filePath(name + QStringLiteral("/exe"))).constData());
        // An empty link target drops the process from the list, so the result can be shorter than
        // the number of PIDs.
        if (!exe.isEmpty())
            executables << exe;
    }
    return executables;
}

// Example: MemTotal 8000000 kB and MemAvailable 2000000 kB give (8000000 - 2000000) * 100 /
// 8000000 = 75, so the load is 75.
MemoryStatus MemoryStatusFromMeminfo(const QByteArray &meminfo) {
    MemoryStatus status;
    status.totalPhys = kbField(meminfo, "MemTotal").value_or(0);
    // Kernels before 3.14 have no MemAvailable; free memory is the closest they tell.
    status.availPhys = kbField(meminfo, "MemAvailable").value_or(kbField(meminfo, "MemFree").value_or(0));
    // Capping avail at total keeps the unsigned subtraction in the load from wrapping. With no
    // MemTotal, both values become 0 and the load stays 0.
    status.availPhys = std::min(status.availPhys, status.totalPhys);
    status.totalPageFile = kbField(meminfo, "SwapTotal").value_or(0);
    status.availPageFile = std::min(kbField(meminfo, "SwapFree").value_or(0), status.totalPageFile);
    if (status.totalPhys > 0) {
        const double used = double(status.totalPhys - status.availPhys) * 100.0 / double(status.totalPhys);
        status.load = quint64(roundHalfEven(used));
    }
    return status;
}

quint64 AddressSpaceLimit() {
    // The user part of the address space: 47 bits on 64-bit machines with four-level page tables
    // (x86-64, the usual arm64 setting), the 3 GB split on 32-bit ones.
    quint64 limit = sizeof(void *) >= 8 ? (quint64(1) << 47) : (quint64(3) << 30);
    struct rlimit rl {};
    // Only a finite limit smaller than the machine's user space lowers the figure; RLIM_INFINITY
    // or a larger limit keeps 2^47 or 3 GiB.
    if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && quint64(rl.rlim_cur) < limit)
        limit = quint64(rl.rlim_cur);
    return limit;
}

void FillVirtualSpace(MemoryStatus &status, const QByteArray &selfStatus, quint64 limit) {
    const quint64 used = kbField(selfStatus, "VmSize").value_or(0);
    status.totalVirtual = limit;
    // A VmSize above the limit gives 0 available rather than an unsigned wrap-around.
    status.availVirtual = used < limit ? limit - used : 0;
}

MemoryStatus ReadMemoryStatus() {
    MemoryStatus status = MemoryStatusFromMeminfo(readProcFile(QStringLiteral("/proc/meminfo")));
    FillVirtualSpace(status, readProcFile(QStringLiteral("/proc/self/status")), AddressSpaceLimit());
    return status;
}

QString FormatNumberPattern(double value) {
    if (!std::isfinite(value))
        return {};
    const double rounded = roundHalfEven(value);
    // Anything that rounds to zero, such as 0.4 or -0.5, gives empty text, not "0".
    if (rounded == 0)
        return {};
    const bool negative = rounded < 0;
    // 'f' with no decimals gives every digit of a whole double, beyond the range of qint64 too.
    const QString digits = QString::number(std::fabs(rounded), 'f', 0);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    // A comma goes before position i when the count of digits left is a multiple of 3. For
    // 1234567.5, which rounds to 1234568, that is at i=1 and i=4, giving "1,234,568"; -1500.5
    // rounds to -1500 and gives "-1,500".
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += QLatin1Char(',');
        text += digits[i];
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString RamReport(const MemoryStatus &status, const QString &separator) {
    const auto line = [&separator](const char *label, quint64 bytes) {
        // Bytes / 1024, rounded half to even. 16,694,693,888 bytes prints "16,303,412 Kbyte"; a 0
        // figure leaves nothing between "= " and " Kbyte".
        return QLatin1String(label) + FormatNumberPattern(double(bytes) / 1024.0) + QStringLiteral(" Kbyte") +
               separator;
    };
    return FormatNumberPattern(double(status.load)) + QStringLiteral(" % used") + separator +
           line("TotalPhys     = ", status.totalPhys) + line("AvailPhys     = ", status.availPhys) +
           line("TotalPageFile = ", status.totalPageFile) + line("AvailPageFile = ", status.availPageFile) +
           line("TotalVirtual  = ", status.totalVirtual) + line("AvailVirtual  = ", status.availVirtual);
}

QString RamReport(const QString &separator) {
    return RamReport(ReadMemoryStatus(), separator);
}

QStringList FixedDrivesFromMountInfo(const QByteArray &mountinfo) {
    QStringList drives;
    for (const QByteArray &line : mountinfo.split('\n')) {
        // Fields are split on single spaces. The "-" separator is searched from index 6, since
        // optional fields may follow the first six. Short lines, including the empty one after the
        // last newline, fail the size check.
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 7 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QByteArrayView type = fields[dash + 1];
        const QByteArrayView source = fields[dash + 2];
        if (isNeverFixed(type))
            continue;
        // A file system not on the never-fixed list counts only if its type is a known disk type
        // or its source is under /dev/.
        if (!isDiskFileSystem(type) && !source.startsWith("/dev/"))
            continue;
        const QString mountPoint = QFile::decodeName(decodeOctalEscapes(fields[4]));
        // A mount point mounted again (a bind or a stacked mount) is kept once, at its first
        // position.
        if (!mountPoint.isEmpty() && !drives.contains(mountPoint))
            drives << mountPoint;
    }
    return drives;
}

QStringList ListFixedDrives() {
    return FixedDrivesFromMountInfo(readProcFile(QStringLiteral("/proc/self/mountinfo")));
}

qint64 GetDriveFreeMB(const QString &mountPoint) {
    struct statvfs fs {};
    if (mountPoint.isEmpty() || ::statvfs(QFile::encodeName(mountPoint).constData(), &fs) != 0)
        return 0;
    // f_bfree is counted in f_frsize units; f_bsize is used when that is 0.
    const quint64 bytes = quint64(fs.f_bfree) * quint64(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
    quint64 millions = bytes / 1000000;
    const quint64 rest = bytes % 1000000;
    // 1,500,000 bytes gives 1 million plus exactly half with 1 odd, so 2; 2,500,000 gives 2, which
    // is even and stays 2; 2,500,001 gives 3.
    if (rest > 500000 || (rest == 500000 && millions % 2 == 1))
        ++millions;
    return qint64(millions);
}
