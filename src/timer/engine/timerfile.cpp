/*
 * Saves timer windows and the main window's panel as timer files, and starts timers read from such
 * files. Every save goes through the producer form of SaveTimerFile: the name is asked or taken,
 * pathToWrite settles the path, an overwrite question may follow, and only then does the producer
 * build the lines, so they show the timer as it is at writing time. Every start goes
 * StartTimerFile, clsTimer::CreateFromFile, startRead, startWithinLimit. Files outside MyTimers
 * that would act may wait on a queued question first. The pending-question count, the answered
 * hook and the refused-file set are function-local statics shared by these paths.
 */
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
#include "support/timerfileformat.h"
#include "support/timerfiletext.h"
#include "support/timetext.h"
#include "support/widgets/formposition.h"
#include "support/widgets/listfill.h"
#include "timer/engine/clstimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfiletrust.h"
#include "timer/engine/timerlogic.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSet>

namespace {

const QString kExtension = QStringLiteral(".TMR");
const QString kDefaultFavourite = QStringLiteral("Timer1.tmr");

// Compares the last four characters upper-cased, so "tea.Tmr" and "TEA.TMR" both match and "tea"
// does not; a name shorter than four characters gives itself from right(4), so it matches only
// when it is ".tmr" in some case.
bool hasTimerExtension(const QString &name) {
    return name.right(4).toUpper() == kExtension;
}

// Appends `extension` only when no case form of ".TMR" already ends the name: "Tea" with ".tmr"
// gives "Tea.tmr", while "Tea.TMR" is returned unchanged.
QString withExtension(const QString &name, const QString &extension) {
    return hasTimerExtension(name) ? name : name + extension;
}

QString flag(bool on) {
    return FlagText(on);
}

// Only an Ok answer allows the overwrite; any other answer refuses it.
bool agreesToOverwrite(const QString &path) {
    return Platform::prompter().ask(TimerFileOverwriteTitle(), TimerFileOverwriteQuestion(path),
                                    Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
}

// The box is queued, not waited for, so the failed save returns false before the user has seen the
// reason.
void reportWriteFailure(const QString &path, const QString &reason) {
    Platform::prompter().enqueue(
        QString(), QStringLiteral("Could not save the timer file ") + path + QStringLiteral("\r\n") + reason,
        Prompter::Buttons::Ok, Prompter::Icon::Warning);
}

bool writeLines(const QString &path, const QStringList &lines) {
    // MyTimers is created only when the file lies directly in it; the folder of any other path is
    // not created here.
    if (FolderPart(path) == TimerFolder() + QLatin1Char('/') && !QFileInfo(TimerFolder()).isDir())
        QDir().mkpath(TimerFolder());
    QString reason;
    if (WriteTimerFileLines(path, lines, &reason))
        return true;
    reportWriteFailure(path, reason);
    return false;
}

// Questions queued by startRead and not yet answered: raised just before the box is queued,
// lowered first thing in its answer.
int &pendingQuestions() {
    static int count = 0;
    return count;
}

// Called after every answer to a startRead question has been acted on, "Don't start" included.
std::function<void()> &answeredHook() {
    static std::function<void()> hook;
    return hook;
}

// The files whose last start was refused for having too many windows open: a file restarting and
// starting itself is refused again every period, and the user hears of it once.
QSet<QString> &refusedFiles() {
    static QSet<QString> files;
    return files;
}

frmTimer *startWithinLimit(clsTimer &timer) {
    // Windows are matched by this key, so different spellings of one file count together.
    const QString key = TimerFileTrust::SameFileKey(timer.SourceFile);
    int running = 0;
    for (const QPointer<frmTimer> &window : TimerCollection::TimerWindows()) {
        // Finished windows left open are done running: a chain that comes back to a file all day
        // is not held up by them.
        if (window && TimerCollection::IsLiveTimer(window) && !window->state().isFinished() &&
            window->state().sourceFile == key)
            ++running;
    }
    // Once the limit is reached, only the first refusal for a key writes the log line and queues
    // the box; later refusals of the same file return null silently until a start succeeds.
    if (running >= TimerFileTrust::kMaxWindowsPerFile) {
        if (!refusedFiles().contains(key)) {
            refusedFiles().insert(key);
            WriteLog(QStringLiteral("REFUSED TO START TIMER ") + timer.SourceFile + QStringLiteral(" - ") +
                         QString::number(running) + QStringLiteral(" windows of it are running"),
                     0);
            Platform::prompter().enqueue(QStringLiteral("Cannot Load this Timer"),
                                         QStringLiteral("The timer file") + QStringLiteral("\r\n") +
                                             timer.SourceFile + QStringLiteral("\r\n") +
                                             QStringLiteral("is running in ") + QString::number(running) +
                                             QStringLiteral(" windows already; it was not started again."),
                                         Prompter::Buttons::Ok, Prompter::Icon::Warning);
        }
        return nullptr;
    }
    // A start that goes through clears the mark, so the next refusal of this file is reported
    // again.
    refusedFiles().remove(key);
    return timer.StartTimer();
}

QRect geometryInTwips(const QWidget *window) {
    // Uses pos() and size() converted to twips, the place and size TimerFileLines writes.
    return PixelsToTwips(QRect(window->pos(), window->size()));
}

// Starts a timer read from a file: at once from MyTimers, after a question when a file from elsewhere
// would run something.
frmTimer *startRead(clsTimer &timer) {
    const QString &path = timer.SourceFile;
    // Files in MyTimers never ask, but they still pass the per-file window limit.
    if (TimerFileTrust::IsOwnTimerFile(path))
        return startWithinLimit(timer);
    // Set on every file from outside MyTimers, whether or not a question follows; the answer
    // lambda's copy keeps it.
    timer.FromElsewhere = true;
    const TimerFileTrust::Actions actions = TimerFileTrust::ActionsOf(timer);
    // A file from elsewhere that asks for no program, next timer, hidden running or restart starts
    // without a question.
    if (!actions.any())
        return startWithinLimit(timer);

    WriteLog(QStringLiteral("ASKING BEFORE STARTING TIMER FROM ANOTHER FOLDER ") + path, 0);
    Prompter::Box box;
    box.title = TimerFileTrust::QuestionTitle();
    box.text = TimerFileTrust::QuestionText(path, actions);
    box.buttons = Prompter::Buttons::YesNoCancel;
    box.icon = Prompter::Icon::Warning;
    box.buttonTexts = TimerFileTrust::QuestionButtons();
    // No, which the answer below treats as the safe start, is the default.
    box.defaultAnswer = Prompter::Answer::No;
    ++pendingQuestions();
    // The answer may come while other timers tick and finish: the file is started as it was read and
    // shown, not as it may have been changed on disk meanwhile.
    Platform::prompter().enqueue(box, [timer](Prompter::Answer answer) mutable {
        --pendingQuestions();
        if (answer == Prompter::Answer::Yes) {
            WriteLog(QStringLiteral("STARTING TIMER FROM ANOTHER FOLDER AS IT IS ") + timer.SourceFile, 0);
            startWithinLimit(timer);
        } else if (answer == Prompter::Answer::No) {
            WriteLog(QStringLiteral("STARTING TIMER FROM ANOTHER FOLDER SAFELY ") + timer.SourceFile, 0);
            // The safe start drops the program, the next timer and hidden running; IsRestart is
            // kept as it was read.
            timer.LaunchEXE.clear();
            timer.LaunchTMR.clear();
            timer.IsHidden = false;
            startWithinLimit(timer);
        } else {
            WriteLog(QStringLiteral("NOT STARTING TIMER FROM ANOTHER FOLDER ") + timer.SourceFile, 0);
        }
        // The hook runs after every answer, including the one that starts nothing.
        if (answeredHook())
            answeredHook()();
    });
    // Null is returned even when a later Yes or No opens a window, so the caller never gets that
    // window.
    return nullptr;
}

} // namespace

QString TimerFolder() {
    return AppInfo::inDataFolder(QStringLiteral("MyTimers"));
}

QString TimerFilePath(const QString &name) {
    // Any name that does not begin with the data folder is joined under MyTimers, including one
    // that contains "/"; for example "Tea" becomes MyTimers/Tea.TMR and "Tea.tmr" keeps its own
    // ending.
    const QString path = name.startsWith(AppInfo::dataFolder()) ? name : JoinPath(TimerFolder(), name);
    return withExtension(path, kExtension);
}

QString CommandLineTimerPath(const QString &argumentText) {
    QString path = argumentText;
    // "~/x" is expanded by hand to the home folder plus "x", so the absolute-path test below can
    // accept it.
    if (path.startsWith(QLatin1String("~/")))
        path = JoinPath(QDir::homePath(), path.mid(2));
    if (QDir::isAbsolutePath(path)) {
        path = withExtension(path, kExtension);
        // Existence is tested on the ResolvePath form, but the path returned is the completed one
        // without that resolution.
        if (QFileInfo(ResolvePath(path)).isFile())
            return path;
    }
    // The fallback uses the argument as given, not the "~/" expansion.
    return TimerFilePath(argumentText);
}

QString AskFavouriteName(const QString &defaultName) {
    const QString preset = defaultName.isEmpty() ? kDefaultFavourite : defaultName;
    const std::optional<QString> answer = Platform::prompter().input(
        QStringLiteral("Enter the name to save this favourite to"), QStringLiteral("Name of Timer"), preset);
    // A cancelled box gives no value; the empty text tells the caller to save nothing.
    if (!answer)
        return QString();
    // People type captions here; one with a "/" would otherwise name a file outside MyTimers.
    const QString name = answer->isEmpty() ? kDefaultFavourite : FileNameFromCaption(*answer);
    // The lower-case ".tmr" is appended here, unlike the ".TMR" the other paths add.
    return withExtension(name, QStringLiteral(".tmr"));
}

QString FileNameFromCaption(const QString &caption) {
    QString name = caption;
    // Each character is replaced in place, so the length stays the same: "Work/Home" becomes
    // "Work_Home".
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
    const bool running = s.running && s.kind() == TimerKind::Stopwatch && !s.isFinished();
    // RunEXE is written as "0" when running a program is off, RunWAV is empty when sound is off,
    // and Hidden is the inverse of `visible`.
    return {
        TimerFileLine(TimerFileKey::Title, s.caption),
        TimerFileLine(TimerFileKey::Start, s.start),
        TimerFileLine(TimerFileKey::Stop, s.stop),
        TimerFileLine(TimerFileKey::Category, s.category),
        TimerFileLine(TimerFileKey::LogDiary, flag(s.logDiary)),
        TimerFileLine(TimerFileKey::Current, s.elapsed),
        TimerFileLine(TimerFileKey::Running, flag(running)),
        TimerFileLine(TimerFileKey::Popup, flag(s.popupOn)),
        TimerFileLine(TimerFileKey::Restart, flag(s.restartOn)),
        TimerFileLine(TimerFileKey::RunEXE, s.runOn ? s.runProgram : QStringLiteral("0")),
        TimerFileLine(TimerFileKey::RunTMR, s.runTMR),
        TimerFileLine(TimerFileKey::Sound, flag(s.soundOn)),
        TimerFileLine(TimerFileKey::RunWAV, s.soundOn ? s.soundFile : QString()),
        TimerFileLine(TimerFileKey::Time, s.time),
        TimerFileLine(TimerFileKey::TimerType, s.timerType),
        TimerFileLine(TimerFileKey::Type, s.typeCaption),
        TimerFileLine(TimerFileKey::Countdown, flag(s.countDown)),
        TimerFileLine(TimerFileKey::FormX, QString::number(geometryTwips.x())),
        TimerFileLine(TimerFileKey::FormY, QString::number(geometryTwips.y())),
        TimerFileLine(TimerFileKey::FormWidth, QString::number(geometryTwips.width())),
        TimerFileLine(TimerFileKey::FormHeight, QString::number(geometryTwips.height())),
        TimerFileLine(TimerFileKey::Hidden, flag(!visible)),
    };
}

QStringList MainWindowTimerLines(const MainWindowTimerSource &source, const QDateTime &now) {
    QString title = source.caption;
    if (title.isEmpty()) {
        // With no caption, the title is the file name with its folder and last four characters
        // cut: ".../MyTimers/Tea.TMR" gives "Tea"; qMax makes a name shorter than four characters
        // give an empty title.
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
        TimerFileLine(TimerFileKey::Title, title),
        TimerFileLine(TimerFileKey::Start, start),
        TimerFileLine(TimerFileKey::Stop, stop),
        TimerFileLine(TimerFileKey::Category, source.category),
        TimerFileLine(TimerFileKey::LogDiary, flag(source.logDiary)),
        TimerFileLine(TimerFileKey::Current, QString()),
        TimerFileLine(TimerFileKey::Running, flag(false)),
        TimerFileLine(TimerFileKey::Popup, flag(source.popup)),
        TimerFileLine(TimerFileKey::Restart, flag(source.restart)),
        TimerFileLine(TimerFileKey::RunEXE, source.runEXE),
    };
    // Without sound, the Sound and RunWAV lines are left out entirely rather than written as off.
    if (source.sound) {
        lines << TimerFileLine(TimerFileKey::Sound, flag(true));
        lines << TimerFileLine(TimerFileKey::RunWAV, source.wavefile);
    }
    // Time is always written as zero, TimerType and Type both hold the kind word, and RunTMR comes
    // last, out of the order TimerFileLines uses.
    lines << TimerFileLine(TimerFileKey::Time, QStringLiteral("00:00:00"));
    lines << TimerFileLine(TimerFileKey::TimerType, TimerKindWord(source.kind));
    lines << TimerFileLine(TimerFileKey::Type, TimerKindWord(source.kind));
    lines << TimerFileLine(TimerFileKey::Countdown, flag(source.countDown));
    lines << TimerFileLine(TimerFileKey::RunTMR, source.launchTimer ? source.launchTimerText : QString());
    return lines;
}

namespace {
// The file a name stands for when a timer is saved under it.
QString pathToWrite(QString fileName) {
    // A name containing "/" is taken as a path of its own; a bare name goes into MyTimers.
    if (!fileName.contains(QLatin1Char('/')))
        fileName = JoinPath(TimerFolder(), fileName);
    // An existing "Tea.tmr" is what "Tea.TMR" means, and it keeps its spelling when rewritten.
    return ResolvePath(withExtension(fileName, kExtension));
}
} // namespace

bool MayWriteTimerFile(const QString &name) {
    // Uses the same path rule as SaveTimerFile, so this question concerns exactly the file
    // SaveTimerFile would write.
    const QString path = pathToWrite(name);
    return !QFileInfo::exists(path) || agreesToOverwrite(path);
}

bool SaveTimerFile(const TimerLinesProducer &produce, const QString &name, bool ask, ExistingFile existing) {
    QString fileName = name;
    if (ask) {
        // The name given is offered as the default in the box, and the answer replaces it.
        fileName = AskFavouriteName(fileName);
        if (fileName.isEmpty())
            return false;
    }
    const QString path = pathToWrite(fileName);

    // Replace skips the question; Ask asks it only when the file already exists.
    if (existing == ExistingFile::Ask && QFileInfo::exists(path) && !agreesToOverwrite(path))
        return false;
    // The producer runs only after every question, so the lines reflect the source at writing
    // time; nullopt ends the save with false and no message.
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
            // The resolved path stands in for the file name, so an empty caption takes its title
            // from the file actually written; the clock is also read now, not when saving began.
            named.fileName = path;
            return std::optional<QStringList>(MainWindowTimerLines(named, Platform::clock().now()));
        },
        name, ask);
}

bool SaveTimerFile(frmTimer *window, const QString &name, bool ask, ExistingFile existing) {
    // The guard turns a window closed while a question was open into nullopt, and nothing is
    // written.
    const QPointer<frmTimer> guard(window);
    return SaveTimerFile(
        [guard](const QString &) -> std::optional<QStringList> {
            if (!guard)
                return std::nullopt;
            return TimerFileLines(guard->state(), geometryInTwips(guard), guard->isVisible());
        },
        name, ask, existing);
}

int PendingTimerFileQuestions() {
    return pendingQuestions();
}

void SetTimerFileAnsweredHook(std::function<void()> hook) {
    answeredHook() = std::move(hook);
}

frmTimer *StartTimerFile(QString &path) {
    // The main window's launch timer is a bare name: it means a file in MyTimers.
    path = FolderPart(path).isEmpty() ? TimerFilePath(path) : withExtension(path, kExtension);
    path = ResolvePath(path);
    // A missing file is only logged; no box is shown.
    if (!QFileInfo(path).isFile()) {
        Log::shared().log(QStringLiteral("WARNING - CANT LOAD TIMER ") + path, 0);
        return nullptr;
    }
    clsTimer timer;
    // A file whose read failed part way starts once the read error's question has been answered.
    if (!timer.CreateFromFile(path, [](clsTimer &read) { startRead(read); }))
        return nullptr;
    // Null here also means a question was queued or the per-file limit refused the start.
    return startRead(timer);
}

void FillTimerNameList(QComboBox *list) {
    FillListWithFiles(list, TimerFolder(), QStringLiteral("*.TMR"));
}

void FillTimerNameList(QListWidget *list) {
    FillListWithFiles(list, TimerFolder(), QStringLiteral("*.TMR"));
}
