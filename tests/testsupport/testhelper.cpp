// A second process for tests that need one:
//   testhelper writeini FILE PREFIX COUNT   writes COUNT keys PREFIX0.. into section [stress]
//   testhelper lock FILE                    holds a record lock on FILE until its input closes
#include "support/ini.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("writeini")) {
        const int count = args[4].toInt();
        bool ok = true;
        for (int i = 0; i < count; ++i)
            ok &= WriteINI(QStringLiteral("stress"), args[3] + QString::number(i),
                           QStringLiteral("value of ") + args[3] + QString::number(i), args[2]);
        return ok ? 0 : 1;
    }
    if (args.size() == 3 && args[1] == QLatin1String("lock")) {
        const int fd = open(QFile::encodeName(args[2]).constData(), O_RDWR);
        if (fd < 0)
            return 2;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(fd, F_SETLKW, &lock) != 0)
            return 3;
        std::printf("locked\n");
        std::fflush(stdout);
        char c;
        while (read(STDIN_FILENO, &c, 1) > 0) {
        }
        close(fd);
        return 0;
    }
    std::fprintf(stderr, "usage: testhelper writeini FILE PREFIX COUNT | lock FILE\n");
    return 64;
}
