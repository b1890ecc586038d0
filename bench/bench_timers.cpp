// Opens N running timer windows and reports what they cost while they run:
//   bench_timers [windows=200] [seconds=30] [--idle] [--main]
// CPU seconds per wall second of the whole process and its peak resident memory. With --idle no
// timer window is opened, for the baseline of an empty program; --main adds the main window, whose
// once-a-second tick counts the timers and rewrites its status line.
#include "support/appinfo.h"
#include "support/widgets/realplatform.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/main/frmmain.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installRealPlatform();
    const QStringList args = QApplication::arguments();
    const bool idle = args.contains(QStringLiteral("--idle"));
    const bool withMain = args.contains(QStringLiteral("--main"));
    QStringList numbers = args.mid(1);
    numbers.removeAll(QStringLiteral("--idle"));
    numbers.removeAll(QStringLiteral("--main"));
    const int windows = idle ? 0 : (numbers.size() > 0 ? numbers[0].toInt() : 200);
    const int seconds = numbers.size() > 1 ? numbers[1].toInt() : 30;

    QTemporaryDir folder;
    AppInfo::setProgramFolder(folder.path());
    SetSettingsFile(AppInfo::inProgramFolder(QStringLiteral("timer.ini")));
    CreateDefaultIniFile(SettingsFile());

    const QString start = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    for (int i = 0; i < windows; ++i) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = QStringLiteral("Timer %1").arg(i + 1);
        a.start = start;
        a.duration = QStringLiteral("02:00:00");
        a.countDown = (i % 2) == 1;
        frmTimer *w = CreateTimerWindow(a);
        w->move(20 + (i % 20) * 40, 20 + (i / 20) * 30);
    }
    std::unique_ptr<frmMain> mainWindow;
    if (withMain) {
        mainWindow = std::make_unique<frmMain>();
        mainWindow->Form_Load();
        mainWindow->move(900, 20);
    }
    const long afterOpen = peakKiB();

    // Measure after the windows have settled.
    QElapsedTimer wall;
    double cpuAtStart = 0;
    QTimer::singleShot(2000, [&] {
        cpuAtStart = cpuSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, [&] {
            const double cpu = cpuSeconds() - cpuAtStart;
            const double elapsed = double(wall.elapsed()) / 1000.0;
            std::printf(
                "windows %d%s, %.1f s: %.2f%% of a core, peak resident %.1f MB (%.1f MB after opening)\n",
                windows, withMain ? " + main window" : "", elapsed, 100.0 * cpu / elapsed,
                double(peakKiB()) / 1024.0, double(afterOpen) / 1024.0);
            // exit(), not quit(): quit() first asks every window to close, and the main window refuses.
            QCoreApplication::exit(0);
        });
    });
    return QApplication::exec();
}
