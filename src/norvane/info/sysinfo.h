#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the support report says about the machine: the platform family, the running programs, the
// memory figures and the local disks with their free space.

// 2 (the NT-like family) on this platform.
int PlatformFamily();

// The full paths of the executables of the running processes (/proc/PID/exe), in PID order;
// processes whose executable cannot be read (other users', kernel threads) are skipped.
// `procRoot` lets tests point it at a prepared folder.
QStringList RunningProcesses(const QString &procRoot = QStringLiteral("/proc"));

// The memory load in percent and six sizes in bytes.
struct MemoryStatus {
    quint64 load = 0;
    quint64 totalPhys = 0;
    quint64 availPhys = 0;
    quint64 totalPageFile = 0;
    quint64 availPageFile = 0;
    quint64 totalVirtual = 0;
    quint64 availVirtual = 0;
};
// Physical = MemTotal/MemAvailable, page file = SwapTotal/SwapFree (kB in the text), load from
// them; the virtual address space is left at 0 (the caller fills it).
MemoryStatus MemoryStatusFromMeminfo(const QByteArray &meminfo);
// The virtual address space: `limit` in all, of which this process's VmSize (a /proc/self/status
// text) is in use; the rest is available.
void FillVirtualSpace(MemoryStatus &status, const QByteArray &selfStatus, quint64 limit);
// The size of a process's address space: the user part of the machine's (128 TiB on 64-bit
// machines, 3 GiB on 32-bit ones), or the address-space resource limit when that is smaller.
quint64 AddressSpaceLimit();
// This machine's figures: /proc/meminfo and this process's virtual address space.
MemoryStatus ReadMemoryStatus();

// A number in the pattern "###,###,###,###": thousands separators, rounded to a whole number
// (halves to even), and no digits at all for 0.
QString FormatNumberPattern(double value);

// The memory block: the load + " % used" + separator, then the six "Label = n Kbyte" lines, each
// followed by the separator.
QString RamReport(const MemoryStatus &status, const QString &separator);
QString RamReport(const QString &separator);

// The mount points of local, disk-backed file systems of a /proc/self/mountinfo text, in mount
// order (network, pseudo and memory file systems left out, nothing is statted).
QStringList FixedDrivesFromMountInfo(const QByteArray &mountinfo);
QStringList ListFixedDrives();

// The free bytes of the file system at `mountPoint` (all of them, not only the user's share) in
// millions, rounded half to even; 0 when they cannot be read.
qint64 GetDriveFreeMB(const QString &mountPoint);
