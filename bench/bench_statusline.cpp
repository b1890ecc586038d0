// The work that grows with the number of open timer windows: counting them for the status line,
// the status window's report, and the status list with the tray tip. Its cost per timer must stay
// flat as N grows.
#include "support/appinfo.h"
#include "support/clock.h"
#include "support/timetext.h"
#include "support/widgets/realplatform.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerlogic.h"
#include "timer/main/frmmain.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct OpenTimers {
    explicit OpenTimers(int count) {
        for (int i = 0; i < count; ++i) {
            TimerLogic::CreateArgs a;
            a.kind = TimerKind::Counter;
            a.caption = QStringLiteral("Timer %1").arg(i + 1);
            a.start = QStringLiteral("10:00:00");
            a.duration = QStringLiteral("02:00:00");
            windows.emplace_back(CreateTimerWindow(a));
        }
    }
    std::vector<std::unique_ptr<frmTimer>> windows;
};

void CountTimers(benchmark::State &state) {
    OpenTimers open(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TimerCollection::CountTimers());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CountTimers)->Arg(1)->Arg(20)->Arg(200)->Complexity();

void StatusLineTick(benchmark::State &state) {
    OpenTimers open(int(state.range(0)));
    for (auto _ : state) {
        const TimerCollection::Counts c = TimerCollection::CountTimers();
        benchmark::DoNotOptimize(frmMain::StatusLine(QStringLiteral("10:00:00"), c.total, c.unfinished));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StatusLineTick)->Arg(1)->Arg(20)->Arg(200)->Complexity();

// What the status window shows when it refreshes: one line per timer.
void StatusReport(benchmark::State &state) {
    OpenTimers open(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TimerCollection::BuildStatusReport());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StatusReport)->Arg(1)->Arg(20)->Arg(200)->Complexity();

// A timer opening or closing: the status list, the tray tip and the status line's count together.
void FillStatusList(benchmark::State &state) {
    OpenTimers open(int(state.range(0)));
    for (auto _ : state)
        TimerCollection::FillStatusList();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FillStatusList)->Arg(1)->Arg(20)->Arg(200)->Complexity();

// One running counter's work for a new second: its texts and the finish test.
void TimerSecond(benchmark::State &state) {
    TimerState s;
    TimerLogic::CreateArgs a;
    a.caption = QStringLiteral("Tea");
    a.start = QStringLiteral("10:00:00");
    a.duration = QStringLiteral("02:00:00");
    Moment now;
    now.local = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0));
    now.utcMs = now.local.toMSecsSinceEpoch();
    now.elapsedMs = 1'000'000;
    TimerLogic::ApplyCreate(s, a, now, QString());
    for (auto _ : state) {
        now.local = now.local.addSecs(1);
        now.utcMs += 1000;
        now.elapsedMs += 1000;
        benchmark::DoNotOptimize(TimerLogic::Tick(s, now));
    }
}
BENCHMARK(TimerSecond);

void ClockNow(benchmark::State &state) {
    SystemClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.now());
}
BENCHMARK(ClockNow);

// What the ticker reads once a round: local time, UTC and the elapsed clock.
void ClockMoment(benchmark::State &state) {
    SystemClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.moment());
}
BENCHMARK(ClockMoment);

void TimeText(benchmark::State &state) {
    const QString format = LongTimeFormat();
    const QTime t(10, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.toString(format));
}
BENCHMARK(TimeText);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installRealPlatform(); // the tray tip goes to the real (here absent) tray
    QTemporaryDir folder;
    AppInfo::setProgramFolder(folder.path());
    SetSettingsFile(AppInfo::inProgramFolder(QStringLiteral("timer.ini")));
    CreateDefaultIniFile(SettingsFile());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
