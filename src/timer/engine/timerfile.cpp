#include "timer/engine/timerfile.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clog.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/textlines.h"
#include "support/timerfiletext.h"
#include "support/timetext.h"
#include "support/widgets/formposition.h"
#include "support/widgets/listfill.h"
#include "timer/engine/clstimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timerlogic.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

namespace {

const QString kExtension = QStringLiteral(".TMR");
const QString kDefaultFavourite = QStringLiteral("Timer1.tmr");

bool hasTimerExtension(const QString &name) {
    return name.right(4).toUpper() == kExtension;
}

QString withExtension(const QString &name, const QString &extension) {
    return hasTimerExtension(name) ? name : name + extension;
}

QString entry(const char *key, const QString &value) {
    return QLatin1String(key) + QLatin1Char('=') + TimerFileValue(value);
}

QString flag(bool on) {
    return FlagText(on);
}

QString kindWord(TimerKind kind) {
    switch (kind) {
    case TimerKind::Counter:
        return QStringLiteral("TIMER");
    case TimerKind::Alarm:
        return QStringLiteral("ALARM");
    case TimerKind::Stopwatch:
        break;
    }
    return QStringLiteral("STOPWATCH");
}

bool agreesToOverwrite(const QString &path) {
    return Platform::prompter().ask(TimerFileOverwriteTitle(), TimerFileOverwriteQuestion(path),
                                    Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
}

void reportWriteFailure(const QString &path, const QString &reason) {
    Platform::prompter().enqueue(
        QString(), QStringLiteral("Could not save the timer file ") + path + QStringLiteral("\r\n") + reason,
        Prompter::Buttons::Ok, Prompter::Icon::Warning);
}

bool writeLines(const QString &path, const QStringList &lines) {
    if (FolderPart(path) == TimerFolder() + QLatin1Char('/') && !QFileInfo(TimerFolder()).isDir())
        QDir().mkpath(TimerFolder());
    QString reason;
    if (WriteTimerFileLines(path, lines, &reason))
        return true;
    reportWriteFailure(path, reason);
    return false;
}

QRect geometryInTwips(const QWidget *window) {
    return QRect(window->x() * kTwipsPerPixel, window->y() * kTwipsPerPixel, window->width() * kTwipsPerPixel,
                 window->height() * kTwipsPerPixel);
}

} // namespace

QString TimerFolder() {
    return AppInfo::inDataFolder(QStringLiteral("MyTimers"));
}

QString TimerFilePath(const QString &name) {
    const QString path = name.startsWith(AppInfo::dataFolder()) ? name : JoinPath(TimerFolder(), name);
    return withExtension(path, kExtension);
}

QString CommandLineTimerPath(const QString &argumentText) {
    QString path = argumentText;
    if (path.startsWith(QLatin1String("~/")))
        path = JoinPath(QDir::homePath(), path.mid(2));
    if (QDir::isAbsolutePath(path)) {
        path = withExtension(path, kExtension);
        if (QFileInfo(ResolvePath(path)).isFile())
            return path;
    }
    return TimerFilePath(argumentText);
}

QString AskFavouriteName(const QString &defaultName) {
    const QString preset = defaultName.isEmpty() ? kDefaultFavourite : defaultName;
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("Enter the name to save this favourite to"), QStringLiteral("Name of Timer"), preset);
    if (!answer)
        return QString();
    // People type captions here; one with a "/" would otherwise name a file outside MyTimers.
    const QString name = answer->isEmpty() ? kDefaultFavourite : FileNameFromCaption(*answer);
    return withExtension(name, QStringLiteral(".tmr"));
}

QString FileNameFromCaption(const QString &caption) {
    QString name = caption;
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

QString FavouriteFileName(const QString &caption) {
    if (caption.isEmpty())
        return kDefaultFavourite;
    return FileNameFromCaption(caption) + QStringLiteral(".tmr");
}

QStringList TimerFileLines(const TimerState &s, const QRect &geometryTwips, bool visible) {
    // Running means "a stopwatch going on": counters and alarms always run once opened, and the
    // display colour once used for this changes with the colour options.
    const bool running = s.running && s.kind() == TimerKind::Stopwatch && !s.finished;
    return {
        entry("Title", s.caption),
        entry("Start", s.start),
        entry("Stop", s.stop),
        entry("Category", s.category),
        entry("LogDiary", flag(s.logDiary)),
        entry("CURRENT", s.elapsed),
        entry("Running", flag(running)),
        entry("Popup", flag(s.popupOn)),
        entry("Restart", flag(s.restartOn)),
        entry("RunEXE", s.runOn ? s.runProgram : QStringLiteral("0")),
        entry("RunTMR", s.runTMR),
        entry("Sound", flag(s.soundOn)),
        entry("RunWAV", s.soundOn ? s.soundFile : QString()),
        entry("Time", s.time),
        entry("TimerType", s.timerType),
        entry("Type", s.typeCaption),
        entry("Countdown", flag(s.countDown)),
        entry("FormX", QString::number(geometryTwips.x())),
        entry("FormY", QString::number(geometryTwips.y())),
        entry("FormWidth", QString::number(geometryTwips.width())),
        entry("FormHeight", QString::number(geometryTwips.height())),
        entry("Hidden", flag(!visible)),
    };
}

QStringList MainWindowTimerLines(const MainWindowTimerSource &source, const QDateTime &now) {
    QString title = source.caption;
    if (title.isEmpty()) {
        const QString name = source.fileName.mid(source.fileName.lastIndexOf(QLatin1Char('/')) + 1);
        title = name.left(qMax<qsizetype>(0, name.size() - 4));
    }
    const QString start = TimerLogic::TimeOfDayText(now);
    QString stop;
    if (source.kind == TimerKind::Counter)
        stop = FormatTime((TimerLogic::SecondsOfDay(start) + ReadTimeFields(source.duration).total()) %
                          TimerLogic::kDay);
    else if (source.kind == TimerKind::Alarm)
        stop = source.alarmTime;
    QStringList lines{
        entry("Title", title),
        entry("Start", start),
        entry("Stop", stop),
        entry("Category", source.category),
        entry("LogDiary", flag(source.logDiary)),
        entry("CURRENT", QString()),
        entry("Running", flag(false)),
        entry("Popup", flag(source.popup)),
        entry("Restart", flag(source.restart)),
        entry("RunEXE", source.runEXE),
    };
    if (source.sound) {
        lines << entry("Sound", flag(true));
        lines << entry("RunWAV", source.wavefile);
    }
    lines << entry("Time", QStringLiteral("00:00:00"));
    lines << entry("TimerType", kindWord(source.kind));
    lines << entry("Type", kindWord(source.kind));
    lines << entry("Countdown", flag(source.countDown));
    lines << entry("RunTMR", source.launchTimer ? source.launchTimerText : QString());
    return lines;
}

bool SaveTimerFile(const TimerLinesProducer &produce, const QString &name, bool ask, ExistingFile existing) {
    QString fileName = name;
    if (ask) {
        fileName = AskFavouriteName(fileName);
        if (fileName.isEmpty())
            return false;
    }
    if (!fileName.contains(QLatin1Char('/')))
        fileName = JoinPath(TimerFolder(), fileName);
    // An existing "Tea.tmr" is what "Tea.TMR" means, and it keeps its spelling when rewritten.
    const QString path = ResolvePath(withExtension(fileName, kExtension));

    if (existing == ExistingFile::Ask && QFileInfo::exists(path) && !agreesToOverwrite(path))
        return false;
    const std::optional<QStringList> lines = produce(path);
    if (!lines)
        return false;
    return writeLines(path, *lines);
}

bool SaveTimerFile(const QStringList &lines, const QString &name, bool ask) {
    return SaveTimerFile([lines](const QString &) { return std::optional<QStringList>(lines); }, name, ask);
}

bool SaveTimerFile(const MainWindowTimerSource &source, const QString &name, bool ask) {
    return SaveTimerFile(
        [source](const QString &path) {
            MainWindowTimerSource named = source;
            named.fileName = path;
            return std::optional<QStringList>(MainWindowTimerLines(named, Platform::clock().now()));
        },
        name, ask);
}

bool SaveTimerFile(frmTimer *window, const QString &name, bool ask, ExistingFile existing) {
    const QPointer<frmTimer> guard(window);
    return SaveTimerFile(
        [guard](const QString &) -> std::optional<QStringList> {
            if (!guard)
                return std::nullopt;
            return TimerFileLines(guard->state(), geometryInTwips(guard), guard->isVisible());
        },
        name, ask, existing);
}

frmTimer *StartTimerFile(QString &path) {
    // The main window's launch timer is a bare name: it means a file in MyTimers.
    path = FolderPart(path).isEmpty() ? TimerFilePath(path) : withExtension(path, kExtension);
    path = ResolvePath(path);
    if (!QFileInfo(path).isFile()) {
        Log::shared().log(QStringLiteral("WARNING - CANT LOAD TIMER ") + path, 0);
        return nullptr;
    }
    clsTimer timer;
    timer.CreateFromFile(path);
    return timer.StartTimer();
}

void FillTimerNameList(QComboBox *list) {
    FillListWithFiles(list, TimerFolder(), QStringLiteral("*.TMR"));
}

void FillTimerNameList(QListWidget *list) {
    FillListWithFiles(list, TimerFolder(), QStringLiteral("*.TMR"));
}
