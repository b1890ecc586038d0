#include "timer/main/startuplists.h"

#include "support/cfileio.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/main/programvalues.h"
#include "timer/settings/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace {

// A loaded daily alarm is known by its locked caption; the alarm loader opens it again at the next
// start when the list loads then, so a saved copy would make two.
bool comesBackWithTheAlarms(const TimerState &s) {
    return s.captionLocked && Settings::readBool(SettingKey::LoadAlarmsAtStartup);
}

void startTimersOf(const QStringList &lines) {
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        QString path = TimerFilePath(line);
        if (!QFileInfo(ResolvePath(path)).isFile())
            continue;
        StartTimerFile(path);
    }
}

} // namespace

void LoadTimersFromList(const QString &listFile) {
    // A list whose read failed starts its timers once the read error's question has been answered.
    const std::optional<FileLines> read =
        ReadFileLines(listFile, -1, [](const FileLines &lines) { startTimersOf(lines.lines); });
    if (read)
        startTimersOf(read->lines);
}

void LoadPreviousTimers() {
    const QString folder = TimerFolder();
    const QStringList names = ListFileNames(
        folder, QStringLiteral("*") + QLatin1String(kPreviousTimerSuffix) + QStringLiteral(".TMR"));
    for (const QString &name : names) {
        QString path = folder + QLatin1Char('/') + name;
        StartTimerFile(path);
        if (!QFile::remove(path))
            WriteLog(QStringLiteral("WARNING - CANT DELETE PREVIOUS TIMER ") + path, 1);
    }
}

QStringList PreviousTimerNames(const QStringList &captions) {
    QStringList names;
    QSet<QString> taken;
    for (const QString &caption : captions) {
        const QString base = FileNameFromCaption(caption);
        QString name = base + QLatin1String(kPreviousTimerSuffix);
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = base + QStringLiteral(" (%1)").arg(n) + QLatin1String(kPreviousTimerSuffix);
        taken.insert(name.toCaseFolded());
        names << name;
    }
    return names;
}

void SaveRunningTimers(ExistingFile existing) {
    QList<QPointer<frmTimer>> windows;
    QStringList captions;
    for (const QPointer<frmTimer> &window : TimerCollection::TimerWindows()) {
        if (window->state().isFinished() || comesBackWithTheAlarms(window->state()))
            continue;
        windows << window;
        captions << window->state().caption;
    }
    // The names are settled first, so a window that closes while an overwrite question is open
    // does not hand its name to the next one.
    const QStringList names = PreviousTimerNames(captions);
    const QStringList earlier = Program().previousTimerFiles;
    QStringList written;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (!windows[i] || !TimerCollection::IsLiveTimer(windows[i]))
            continue;
        const QString path = ResolvePath(TimerFilePath(names[i]));
        const ExistingFile onExisting = earlier.contains(path) ? ExistingFile::Replace : existing;
        if (SaveTimerFile(windows[i], names[i], false, onExisting))
            written << path;
    }
    for (const QString &path : earlier)
        if (!written.contains(path) && QFileInfo(path).isFile() && !QFile::remove(path))
            WriteLog(QStringLiteral("WARNING - CANT DELETE PREVIOUS TIMER ") + path, 1);
    Program().previousTimerFiles = written;
}
