// Writing the configuration report over 10,000 files in 20 folders: one directory read and one
// stat per file, each file classified once, contents streamed, one output buffer. It should stay
// well under a second.
#include "norvane/reportwriter.h"
#include "support/appinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void writeFile(const QString &path, int lines, const QByteArray &line) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (int i = 0; i < lines; ++i)
        f.write(line);
}

// 20 folders of 500 files: mostly binaries, and in each 15 settings files, 15 logs and 15 data
// files with some lines each.
struct Tree {
    explicit Tree(int folders, int filesPerFolder) {
        for (int d = 0; d < folders; ++d) {
            const QString folder = dir.filePath(QStringLiteral("inst%1").arg(d, 2, 10, QLatin1Char('0')));
            QDir().mkpath(folder);
            job.folders.append({folder, true});
            for (int i = 0; i < filesPerFolder; ++i) {
                const QString base =
                    QDir(folder).filePath(QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0')));
                if (i < 15)
                    writeFile(base + QStringLiteral(".ini"), 20, "Key=Value & <more>\r\n");
                else if (i < 30)
                    writeFile(base + QStringLiteral(".log"), 100,
                              "20261212,10:00:00,timer,user,host,started\r\n");
                else if (i < 45)
                    writeFile(QDir(folder).filePath(QStringLiteral("D%1.dat").arg(i)), 50,
                              "1,Tea,00:10:00,2026-12-12\r\n");
                else
                    writeFile(base + QStringLiteral(".bin"), 1, "binary");
            }
        }
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        job.programFolder = dir.path();
        job.outputFolder = dir.filePath(QStringLiteral("out"));
        job.now = QDateTime::currentDateTime();
        job.machine.processes = {QStringLiteral("/usr/bin/a")};
    }
    QTemporaryDir dir;
    ReportJob job;
};

void WriteReport10k(benchmark::State &state) {
    Tree tree(20, 500);
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!WriteReport(tree.job))
            state.SkipWithError("the report was not written");
        bytes = QFileInfo(ReportPath(tree.job.outputFolder)).size();
    }
    state.counters["report_bytes"] = double(bytes);
    state.counters["files"] = 10000;
}
BENCHMARK(WriteReport10k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    AppInfo::setProgramName(QStringLiteral("norvane"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
