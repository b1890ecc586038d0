// The writer that tests/reliability/killloop.sh kills at random moments:
//   writeloop run FOLDER     rewrites FOLDER/timer.ini (through WriteINIKeys) and
//                            FOLDER/MyTimers/Loop.TMR (through SaveTimerFile) with a rising count
//                            until it is killed
//   writeloop check FOLDER   exits 0 when both files are whole files the writer wrote (or the
//                            starting ones), the count never went back, and the settings file can be
//                            written again at once (no lock left behind that blocks it)
// Every file's contents follow from its count alone, so the check can rebuild what a whole file
// must hold and compare byte for byte.
#include "fakes.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "timer/engine/timerfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

const QString kSection = QStringLiteral("loop");

// The settings file before the first write: comments, blank lines and other sections that every
// write must keep.
const QByteArray kBaseIni = "; timer.ini   - initialisation file for Timer\r\n;\r\n\r\n"
                            "[general]\r\ncountDown=0\r\nFlashTimers=1\r\n\r\n"
                            "[loop]\r\nCounter=0\r\n\r\n"
                            "[check]\r\nProbe=1\r\n";

// Large enough that a write takes a while and a kill often lands inside one.
QString filler(qint64 count) {
    return QString::number(count).repeated(4000 / int(QString::number(count).size()));
}

QList<QPair<QString, QString>> iniKeys(qint64 count) {
    return {{QStringLiteral("Counter"), QString::number(count)}, {QStringLiteral("Filler"), filler(count)}};
}

QStringList timerLines(qint64 count) {
    QStringList lines{QStringLiteral("Title=Loop %1").arg(count), QStringLiteral("Start=10:00:00"),
                      QStringLiteral("Stop=10:10:00"), QStringLiteral("Category=") + filler(count)};
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Extra%1=%2").arg(i).arg(count);
    lines << QStringLiteral("Hidden=0");
    return lines;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The settings file as it is after writing `count`: built by the real writer in a scratch folder.
QByteArray expectedIni(qint64 count) {
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("timer.ini"));
    writeAll(path, kBaseIni);
    if (count > 0)
        WriteINIKeys(path, kSection, iniKeys(count));
    return readFile(path);
}

QByteArray expectedTimerFile(qint64 count) {
    QByteArray bytes;
    for (const QString &line : timerLines(count))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

int fail(const QString &what) {
    std::fprintf(stderr, "writeloop check: %s\n", qPrintable(what));
    return 1;
}

int run(const QString &folder) {
    const QString ini = QDir(folder).filePath(QStringLiteral("timer.ini"));
    qint64 count = ReadINI(ini, kSection, QStringLiteral("Counter")).toLongLong();
    for (;;) {
        ++count;
        WriteINIKeys(ini, kSection, iniKeys(count));
        const QStringList lines = timerLines(count);
        SaveTimerFile([lines](const QString &) { return std::optional<QStringList>(lines); },
                      QStringLiteral("Loop.TMR"), false, ExistingFile::Replace);
    }
}

int check(const QString &folder) {
    const QString ini = QDir(folder).filePath(QStringLiteral("timer.ini"));
    const QString tmr = QDir(folder).filePath(QStringLiteral("MyTimers/Loop.TMR"));
    const QString last = QDir(folder).filePath(QStringLiteral("last-count"));

    const QByteArray iniBytes = readFile(ini);
    const qint64 iniCount = ReadINI(ini, kSection, QStringLiteral("Counter")).toLongLong();
    if (iniBytes != expectedIni(iniCount))
        return fail(QStringLiteral("the settings file is not a whole file (count %1)").arg(iniCount));

    qint64 tmrCount = 0;
    if (QFile::exists(tmr)) {
        const QByteArray bytes = readFile(tmr);
        const QByteArray title = bytes.left(bytes.indexOf('\r'));
        tmrCount = title.mid(int(qstrlen("Title=Loop "))).toLongLong();
        if (!title.startsWith("Title=Loop ") || bytes != expectedTimerFile(tmrCount))
            return fail(QStringLiteral("the timer file is not a whole file (count %1)").arg(tmrCount));
    }
    // The timer file is written after the settings, so it is never ahead; neither ever goes back.
    if (tmrCount > iniCount)
        return fail(
            QStringLiteral("the timer file (%1) is ahead of the settings (%2)").arg(tmrCount).arg(iniCount));
    const QList<QByteArray> before = readFile(last).split(' ');
    if (before.size() == 2 && (iniCount < before[0].toLongLong() || tmrCount < before[1].toLongLong()))
        return fail(QStringLiteral("a count went back from %1 to %2 %3")
                        .arg(QString::fromLatin1(readFile(last)))
                        .arg(iniCount)
                        .arg(tmrCount));
    writeAll(last, QByteArray::number(iniCount) + ' ' + QByteArray::number(tmrCount));

    // A lock left by the killed writer must not keep the next writer out.
    QElapsedTimer took;
    took.start();
    if (!WriteINI(QStringLiteral("check"), QStringLiteral("Probe"), QStringLiteral("1"), ini))
        return fail(QStringLiteral("the settings file cannot be written after the kill"));
    if (took.elapsed() > 500)
        return fail(QStringLiteral("the next write waited %1 ms for the lock").arg(took.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("run") && args[1] != QLatin1String("check") &&
                             args[1] != QLatin1String("init"))) {
        std::fprintf(stderr, "usage: writeloop init|run|check FOLDER\n");
        return 64;
    }
    const QString folder = args[2];
    FakePlatform platform;
    AppInfo::setProgramFolder(folder);
    if (args[1] == QLatin1String("init")) {
        QDir().mkpath(folder);
        return writeAll(QDir(folder).filePath(QStringLiteral("timer.ini")), kBaseIni) ? 0 : 1;
    }
    return args[1] == QLatin1String("run") ? run(folder) : check(folder);
}
