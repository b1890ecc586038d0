/*
 * The user and computer names are read once and then kept. SetSystemNames() overrides either one;
 * an empty value clears its read flag, so the next request reads it from the system again.
 */
#include "support/sysnames.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {
struct Names {
    bool userRead = false;
    bool computerRead = false;
    QString user;
    QString computer;
};

Names &names() {
    static Names n;
    return n;
}

QString readUserName() {
    // getlogin() fails without a terminal (a program started from the desktop has none).
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when the system sets no limit; 16384 bytes is used then.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd pwd{};
    passwd *result = nullptr;
    // A failed lookup yields an empty name, and UserName() still marks it read, so it is not
    // retried.
    if (getpwuid_r(getuid(), &pwd, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_name)
        return QString();
    return QString::fromLocal8Bit(result->pw_name).left(127);
}
} // namespace

QString UserName() {
    Names &n = names();
    if (!n.userRead) {
        n.user = readUserName();
        n.userRead = true;
    }
    return n.user;
}

QString ComputerName() {
    Names &n = names();
    if (!n.computerRead) {
        // Cut to 127 characters, as the user name is.
        n.computer = QSysInfo::machineHostName().left(127);
        n.computerRead = true;
    }
    return n.computer;
}

QString WindowsFolder() {
    return QStringLiteral("/etc/");
}

void SetSystemNames(const QString &user, const QString &computer) {
    Names &n = names();
    n.user = user;
    n.computer = computer;
    n.userRead = !user.isEmpty();
    n.computerRead = !computer.isEmpty();
}
