/*
 * Builds the four example timer chains. Each example first asks everything it needs: a scenario
 * name typed into a box that rejects path separators and control characters, then any lengths,
 * counts or yes/no choices. Only then does it touch anything: it appends lines to the run scripts,
 * closes every timer and writes each chain timer as a counter file whose finish launches the next
 * timer's file. ChainFiles asks about every existing file before the first write, so no question
 * is open while chain timers run. After the writes the favourites menu is rebuilt, and the first
 * three examples offer the Startup Options dialog filled with the chain's file paths.
 */
#include "timer/main/scenarios.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/regularfile.h"
#include "support/timetext.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerlogic.h"
#include "timer/main/favourites.h"
#include "timer/main/frmoptionsstartup.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

namespace {

// Joins the parts of a name prompt into separate lines of one message.
const QString kLineBreak = QStringLiteral("\r\n");

const QString kNameTitle = QStringLiteral("Enter Name to call this Timer Scenario");

// With a single intro part the example sentence continues that line after a space. With more parts
// it becomes a line of its own. Examples 3 and 4 pass an intro plus an empty string, so ["intro",
// "", example, warning] joins to intro, a blank line, the example, then the warning.
QString namePrompt(const QStringList &intro) {
    static const QString example = QStringLiteral(
        "Please enter a name to call these timers (e.g. enter TEST to create TEST-TMR1, TEST-TMR2, etc)");
    static const QString warning = QStringLiteral(
        "Note that all existing Timers will be cancelled while this wizard generates the examples - press "
        "cancel if you do not wish to continue, or enter the name of this scenario");
    QStringList parts = intro;
    if (parts.size() == 1)
        parts[0] += QLatin1Char(' ') + example;
    else
        parts << example;
    parts << warning;
    return parts.join(kLineBreak);
}

// The scenario name; nothing when the box was cancelled or left empty.
std::optional<QString> askScenarioName(const QStringList &intro, const QString &preset = {}) {
    // AskTypedName keeps asking until the name has no slash, backslash or control character, so
    // only cancel or an empty answer reach the nullopt below.
    const std::optional<QString> name = AskTypedName(namePrompt(intro), kNameTitle, preset);
    if (!name || name->isEmpty())
        return std::nullopt;
    return name;
}

// A length typed into the box, asked again after a message until it has the form the box asks for;
// nothing when the box is cancelled.
std::optional<QString> askDuration(const QString &prompt, const QString &title, const QString &preset) {
    QString offered = preset;
    for (;;) {
        // The first box offers the preset; every later box offers the rejected text so it can be
        // edited rather than retyped.
        const std::optional<QString> typed = Platform::prompter().input(prompt, title, offered);
        if (!typed)
            return std::nullopt;
        // ScenarioDuration both checks the form and rebuilds the text, so the value returned is
        // the normalised one, not the raw typed string.
        if (const std::optional<QString> duration = ScenarioDuration(*typed))
            return duration;
        Platform::prompter().ask(title,
                                 QStringLiteral("\"") + *typed +
                                     QStringLiteral("\" is not a length this timer can count. Enter hours, "
                                                    "minutes and seconds as hh:mm:ss, for example 00:00:10 "
                                                    "for ten seconds or 01:30:00 for an hour and a half."),
                                 Prompter::Buttons::Ok, Prompter::Icon::Warning);
        // Offer the rejected text again in the next box.
        offered = *typed;
    }
}

bool yes(const QString &title, const QString &text) {
    return Platform::prompter().ask(title, text, Prompter::Buttons::YesNo, Prompter::Icon::Question) ==
           Prompter::Answer::Yes;
}

// The pointer to member picks which checkbox getter to call, e.g. &NewTimerPanel::chkSound. A
// panel that has gone (the QPointer is null) counts as unchecked.
bool panelBox(const ScenarioContext &context, QCheckBox *(NewTimerPanel::*box)() const) {
    return context.panel && (context.panel->*box)()->isChecked();
}

// ChainTimer has no sound file of its own, so the second example writes this setting right before
// each timer that needs a different sound.
void setSoundFile(const QString &path) {
    Settings::write(SettingKey::WaveFile, path);
}

// One timer of a chain: a counter written to MyTimers under its caption.
struct ChainTimer {
    QString name;
    QString duration;
    // The finish actions copied into the timer's CreateArgs; restart makes the counter start again
    // when it finishes.
    bool sound = false;
    bool popup = false;
    bool restart = false;
    // Passed as the timer's program; example 1 puts the runA.sh or runB.sh path here, the others
    // leave it empty.
    QString program;
    QString launches; // the next timer's name, completed to its file
    // Empty for every example except the exam chain.
    QString category;
};

// The files of a chain that may be written: each existing one is asked about before any timer of the
// chain opens, so nothing of the chain runs, finishes or starts an old file while a question is open.
// A file answered Cancel keeps its contents and the chain goes on without it.
class ChainFiles {
public:
    // MayWriteTimerFile is asked once per name, in list order, before any timer of the chain is
    // opened; a false answer keeps that name's file.
    explicit ChainFiles(const QStringList &names) {
        for (const QString &name : names)
            if (!MayWriteTimerFile(name))
                m_kept << name;
    }

    // Opens the timer and writes its file, unless its file is kept.
    void write(const ChainTimer &t) const;

private:
    // Names whose files stay as they were; write() matches them by exact string against
    // ChainTimer::name.
    QStringList m_kept;
};

void createChainTimer(const ChainTimer &t) {
    // A counter's colours: a file written with a stopwatch's would read as a stopwatch left running.
    TimerLogic::CreateArgs a;
    a.kind = TimerKind::Counter;
    a.caption = t.name;
    // Every chain timer is stamped with the time of day at which it is written.
    a.start = TimerLogic::TimeOfDayText(Platform::clock().now());
    a.duration = t.duration;
    a.sound = t.sound;
    a.popup = t.popup;
    a.restart = t.restart;
    a.category = t.category;
    a.program = t.program;
    // The next timer is referenced by its full file path. An empty name leaves launchTimer empty,
    // so that timer ends the chain, as the third timer of example 2 does.
    a.launchTimer = t.launches.isEmpty() ? QString() : TimerFilePath(t.launches);
    // Saving under the caption makes the file name match the names ChainFiles asked about and the
    // names the next timer's launches refers to.
    a.saveAs = t.name;
    CreateTimerWindow(a);
}

void ChainFiles::write(const ChainTimer &t) const {
    if (!m_kept.contains(t.name))
        createChainTimer(t);
}

// The menu may have been closed while a box was open; nothing is rebuilt then.
void rebuildFavourites(const ScenarioContext &context) {
    if (context.favourites)
        LoadFavMenu(context.favourites);
}

// The last part of the first three examples: the files are in place, the startup list is offered.
frmOptionsStartup *offerStartup(const ScenarioContext &context, const QStringList &names) {
    // The writes opened timer windows; these are closed here so only their files remain before the
    // startup question.
    TimerCollection::KillAllTimers();
    rebuildFavourites(context);
    if (!yes(QStringLiteral("Timer - Create Startup Script for This Scenario?"),
             QStringLiteral("The Timers have been created. Would you like to have these run at Startup to "
                            "test them out?")))
        return nullptr;
    // The startup list takes full timer file paths, one per line, built from the names in the
    // order given.
    QStringList lines;
    for (const QString &name : names)
        lines << TimerFilePath(name);
    return frmOptionsStartup::OpenWithList(context.owner, lines);
}

QString programFolderFile(const QString &name) {
    return JoinPath(AppInfo::programFolder(), name);
}

QString dataFolderFile(const QString &name) {
    return JoinPath(AppInfo::dataFolder(), name);
}

} // namespace

// One caption per example, four in all.
QStringList ExampleCaptions() {
    return {QStringLiteral("2 hourly Timers offset by half hour"),
            QStringLiteral("30 sec timer with 5 and 2 second warnings"),
            QStringLiteral("Custom Recurring Offset Timers (eg 10,30,10,30)"),
            QStringLiteral("Exam Timing - prep, standby then multiple warning/testing")};
}

// An empty name passes because the loop never runs. "a/b" fails on the slash, and a name
// containing a tab fails because a tab is an Other_Control character.
bool IsTypedNameAllowed(const QString &name) {
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QString> AskTypedName(const QString &prompt, const QString &title, const QString &preset) {
    for (;;) {
        // Unlike askDuration, each retry offers the original preset again, not the rejected
        // answer.
        const std::optional<QString> answer = Platform::prompter().input(prompt, title, preset);
        if (!answer || IsTypedNameAllowed(*answer))
            return answer;
    }
}

std::optional<QString> ScenarioDuration(const QString &typed) {
    // Hours take one or two digits, minutes and seconds exactly two below 60. "1:30:00" matches
    // and "01:60:00" does not. Surrounding spaces are removed before matching.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):([0-5]\\d):([0-5]\\d)$"));
    const QRegularExpressionMatch m = form.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    // A length of zero would finish at once, so "00:00:00" is refused like a malformed entry.
    if (hours == 0 && minutes == 0 && seconds == 0)
        return std::nullopt;
    // For "1:30:00" MakeTimeText receives 1, 30 and 0.
    return MakeTimeText(hours, minutes, seconds);
}

std::optional<int> ExamSetCount(const QString &typed) {
    const std::optional<int> value = NewTimerPanel::FieldValue(typed);
    // The range is 0 to kMaxExamSets (50), so "51" and "-1" are refused. "0" is accepted and gives
    // a chain of only the standby and prep timers.
    if (!value || *value < 0 || *value > kMaxExamSets)
        return std::nullopt;
    return value;
}

QString AppendScenarioScript(char letter) {
    const QString name = QStringLiteral("run%1.sh").arg(QLatin1Char(letter));
    // For 'A' this is runA.sh in the data folder.
    const QString path = ResolvePath(dataFolderFile(name));
    QFile file(path);
    // The file's existence is checked before it is opened for appending, because opening creates
    // it.
    const bool created = !file.exists();
    QByteArray bytes;
    // The interpreter line comes first and alone; a CR after it would name another interpreter.
    if (created)
        bytes += "#!/bin/sh\n";
    // These two comment lines are appended on every call, so each run of an example adds them to
    // the script again.
    bytes +=
        QStringLiteral("# Batch File #%1 called from the Timer Program\n").arg(QLatin1Char(letter)).toUtf8();
    bytes += "# insert your commands here (i.e. Network Backups, etc)\n";
    QString error;
    // A failed open or a short write is only logged, with RegularFile's error text if it gave one,
    // otherwise QFile's. The path is still returned and the example goes on.
    if (!RegularFile::open(file, QIODevice::WriteOnly | QIODevice::Append, &error) ||
        file.write(bytes) != bytes.size()) {
        WriteLog(QStringLiteral("WARNING - CANT WRITE SCRIPT ") + path + QLatin1Char(' ') +
                     (error.isEmpty() ? file.errorString() : error),
                 1);
        return path;
    }
    file.close();
    // A script the user made keeps the mode it has; a new one must be runnable by the finish action.
    if (created)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
    return path;
}

// Writes three timers. START2 runs at once every hour (10 s with short times) and calls runA.sh.
// START1 waits half an hour (5 s) and then launches OFFSET, which repeats hourly and calls
// runB.sh. Only START1 and START2 go into the startup list, so OFFSET runs half an hour behind
// START2.
frmOptionsStartup *CreateExample1(const ScenarioContext &context) {
    const std::optional<QString> s = askScenarioName({QStringLiteral(
        "This will create a set of timers so that you have 2 repating hourly timers calling BAT files which "
        "run half hour offset from each other.")});
    if (!s)
        return nullptr;
    const bool shortTimes =
        yes(QStringLiteral("Would you like shorter times to test this?"),
            QStringLiteral(
                "Do you want to use Shorter Times for this test to make sure everything works? (Press "
                "'Yes' the first time you try this, to make sure the batch files are called correctly "
                "(runA.sh and runB.sh) - once you are happy that it works, click 'No' to this question "
                "to have the full 30 minute offsets created"));
    // The scripts are appended before the timers are written, so the files the timers run exist by
    // the time any timer starts.
    const QString scriptA = AppendScenarioScript('A');
    const QString scriptB = AppendScenarioScript('B');
    TimerCollection::KillAllTimers();
    const QString p = shortTimes ? QStringLiteral("00:00:05") : QStringLiteral("00:30:00");
    const QString q = shortTimes ? QStringLiteral("00:00:10") : QStringLiteral("01:00:00");
    const QString start1 = *s + QStringLiteral("START1");
    const QString start2 = *s + QStringLiteral("START2");
    const QString offset = *s + QStringLiteral("OFFSET");
    // The overwrite questions come after the timers are closed and before the first write.
    const ChainFiles files({start1, start2, offset});
    files.write({start1, p, false, false, false, QString(), offset, QString()});
    files.write({start2, q, false, false, true, scriptA, QString(), QString()});
    files.write({offset, q, false, false, true, scriptB, QString(), QString()});
    return offerStartup(context, {start1, start2});
}

// The chain is 25 s, then 3 s, then 2 s. Started together, the first sounds at 25 s and the second
// at 28 s, 5 s and 2 s before the third ends the 30-second run with a sound and a popup window.
frmOptionsStartup *CreateExample2(const ScenarioContext &context) {
    const std::optional<QString> s =
        askScenarioName({QStringLiteral("This will create a 25 second timer with 2 timers going off at 5 "
                                        "seconds before and 2 seconds before .")});
    if (!s)
        return nullptr;
    TimerCollection::KillAllTimers();
    // Both sound files are taken from the program folder.
    const QString hit = ResolvePath(programFolderFile(QStringLiteral("hit1.WAV")));
    const QString steam = ResolvePath(programFolderFile(QStringLiteral("STEAMBLO.WAV")));
    const QString first = *s + QStringLiteral("1");
    const QString second = *s + QStringLiteral("2");
    const QString third = *s + QStringLiteral("3");
    const ChainFiles files({first, second, third});
    setSoundFile(hit);
    files.write({first, QStringLiteral("00:00:25"), true, false, false, QString(), second, QString()});
    setSoundFile(hit);
    files.write({second, QStringLiteral("00:00:03"), true, false, false, QString(), third, QString()});
    setSoundFile(steam);
    files.write({third, QStringLiteral("00:00:02"), true, true, false, QString(), QString(), QString()});
    // Only the first timer goes into the startup list; it launches the other two.
    frmOptionsStartup *dialog = offerStartup(context, {first});
    if (dialog)
        rebuildFavourites(context);
    return dialog;
}

frmOptionsStartup *CreateExample3(const ScenarioContext &context) {
    const std::optional<QString> s = askScenarioName(
        {QStringLiteral("This will create 2 offset timers so that you have 2 repeating at different times. "),
         QString()});
    if (!s)
        return nullptr;
    // Both lengths are settled before anything is touched: Cancel ends the example, leaving the
    // user's timers and files as they were.
    const std::optional<QString> d1 =
        askDuration(QStringLiteral("Enter the duration [hh:mm:ss] of the First Timer"),
                    QStringLiteral("Choose The First Time Period"), QStringLiteral("00:00:10"));
    if (!d1)
        return nullptr;
    const std::optional<QString> d2 =
        askDuration(QStringLiteral("Enter the duration [hh:mm:ss] of the SECOND Timer"),
                    QStringLiteral("Choose The Second Time Period"), QStringLiteral("00:00:04"));
    if (!d2)
        return nullptr;
    AppendScenarioScript('A');
    AppendScenarioScript('B');
    TimerCollection::KillAllTimers();
    const bool sound = panelBox(context, &NewTimerPanel::chkSound);
    const bool popup = panelBox(context, &NewTimerPanel::chkWindow);
    // Timer1 launches Timer2 and Timer2 launches Timer1, so with the default lengths the two take
    // turns, 10 s then 4 s, for as long as they are left running.
    const QString first = *s + QStringLiteral("Timer1");
    const QString second = *s + QStringLiteral("Timer2");
    const ChainFiles files({first, second});
    // Sound and popup follow the panel's boxes at the moment the files are written, and both
    // timers get the same two switches.
    files.write({first, *d1, sound, popup, false, QString(), second, QString()});
    files.write({second, *d2, sound, popup, false, QString(), first, QString()});
    frmOptionsStartup *dialog = offerStartup(context, {first});
    if (dialog)
        rebuildFavourites(context);
    return dialog;
}

void CreateExample4(const ScenarioContext &context) {
    const std::optional<QString> s = askScenarioName(
        {QStringLiteral("This is a custom example of a complex timer sequence created for a customer. "),
         QString()},
        QStringLiteral("exam"));
    if (!s)
        return;
    // Short times swap each length for a value given next to it in the link calls below; for
    // example, the one-minute standby becomes 6 s.
    const bool shortTimes = yes(QStringLiteral("Use Short Times for this test?"),
                                QStringLiteral("Do you want to choose SHORT times, so that you can test this "
                                               "example [1 sec == 1 minute ]?"));
    // A count beyond the limit would write hundreds of files; the box comes again until the answer
    // fits or is cancelled.
    std::optional<int> sets;
    while (!sets) {
        const std::optional<QString> typed = Platform::prompter().input(
            QStringLiteral("How many Warning/Interactive Sets do you want?"),
            QStringLiteral("Enter Number of Warning/Interactive Sessions"), QStringLiteral("4"));
        if (!typed)
            return;
        // A count that ExamSetCount refuses leaves sets empty, and the box appears again, offering
        // "4" each time.
        sets = ExamSetCount(*typed);
    }
    TimerCollection::KillAllTimers();
    const bool sound = panelBox(context, &NewTimerPanel::chkSound);
    // Every timer of the exam chain gets this one category.
    const QString category = NextTimer().glbCategory;
    QList<ChainTimer> chain;
    // Each link appends a timer named scenario plus suffix that launches scenario plus next. The
    // long or short length is chosen once from shortTimes.
    const auto link = [&](const QString &suffix, const QString &next, const char *longTime,
                          const char *shortTime) {
        chain.append({*s + suffix, QString::fromLatin1(shortTimes ? shortTime : longTime), sound, false,
                      false, QString(), *s + next, category});
    };
    link(QStringLiteral("01-Standby"), QStringLiteral("02-Prep"), "0:01:00", "0:00:06");
    link(QStringLiteral("02-Prep"), QStringLiteral("3-Warning"), "0:05:00", "0:00:25");
    // Set i uses the numbers 2i+1 and 2i+2. With a scenario named "exam", set 1 is exam3-Warning,
    // then exam4-Interactive, then exam5-Warning. Set 2 begins at exam5-Warning and goes on to
    // exam6-Interactive, and so on.
    for (int i = 1; i <= *sets; ++i) {
        const int a = 2 * i;
        link(QStringLiteral("%1-Warning").arg(a + 1), QStringLiteral("%1-Interactive").arg(a + 2), "0:02:00",
             "0:00:02");
        link(QStringLiteral("%1-Interactive").arg(a + 2), QStringLiteral("%1-Warning").arg(a + 3), "0:05:00",
             "0:00:05");
    }
    QStringList names;
    for (const ChainTimer &t : chain)
        names << t.name;
    // The whole chain is built first so that every overwrite question is asked before the first
    // file is written.
    const ChainFiles files(names);
    for (const ChainTimer &t : chain) {
        files.write(t);
        // Each timer is closed right after its file is written, so at most one window of the chain
        // is open at a time.
        TimerCollection::KillAllTimers();
    }
    rebuildFavourites(context);
}
