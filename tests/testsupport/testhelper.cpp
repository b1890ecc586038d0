// A second process for tests that need one:
//   testhelper writeini FILE PREFIX COUNT   writes COUNT keys PREFIX0.. into section [stress]
//   testhelper lock FILE                    holds a record lock on FILE until its input closes
//   testhelper flock FILE                   holds a whole-file lock (flock) the same way
//   testhelper readabort FOLDER             meets a read error, answers Abort; the save registered
//                                           for the program's end writes FOLDER/saved.txt, the log
//                                           goes to FOLDER/testhelper.log
#include "fakes.h"

#include "support/appinfo.h"
#include "support/cfileio.h"
#include "support/ini.h"
#include "support/platform.h"
#include "support/programabort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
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
    const bool recordLock = args.size() == 3 && args[1] == QLatin1String("lock");
    if (recordLock || (args.size() == 3 && args[1] == QLatin1String("flock"))) {
        const int fd = open(QFile::encodeName(args[2]).constData(), O_RDWR);
        if (fd < 0)
            return 2;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (recordLock ? fcntl(fd, F_SETLKW, &lock) != 0 : flock(fd, LOCK_EX) != 0)
            return 3;
        std::printf("locked\n");
        std::fflush(stdout);
        char c;
        while (read(STDIN_FILENO, &c, 1) > 0) {
        }
        close(fd);
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("readabort")) {
        const QString folder = args[2];
        AppInfo::setProgramFolder(folder);
        FakePrompter prompter;
        prompter.answer(Prompter::Answer::Abort);
        Platform::setPrompter(&prompter);
        ProgramAbort::setSaveBeforeEnd([folder, &prompter] {
            // What the box asked, so the test sees the save came after it.
            writeAll(QDir(folder).filePath(QStringLiteral("saved.txt")),
                     "saved after: " + prompter.texts().join(QLatin1Char('|')).toUtf8());
        });
        // Reading the start of one's own memory map fails with an I/O error.
        cFileIO file;
        file.init(QStringLiteral("/proc/self/mem"));
        if (!file.openFile(QStringLiteral("INPUT")))
            return 2;
        file.getLine();
        prompter.drain();
        return 0; // only when Abort did not end the program
    }
    std::fprintf(
        stderr, "usage: testhelper writeini FILE PREFIX COUNT | lock FILE | flock FILE | readabort FOLDER\n");
    return 64;
}
