/*
 * Turns timer files into the properties window's fields and back, builds the timer preview, and
 * renames files. TimerFieldsOf maps the values the format reader parses into fields, and
 * ReadTimerFile and LoadTimerFile pair those fields with the document they came from.
 * SavedTimerFile compares the current fields with the loaded ones and sets only the keys whose
 * fields changed, so TimerFileLines, TimerFileBytes and WriteTimerFile all render the same
 * document. AskAndRenameTimerFile asks for a name, checks the folder for a clash, asks for
 * agreement and renames.
 */
#include "quillon/timerproperties.h"

#include "support/clspath.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// Seconds in a day; ForwardTimeDifference wraps differences into 0 to kDay - 1 with it.
constexpr qint64 kDay = 86400;

// Shown both when the folder check finds a clash and when the rename itself fails with EEXIST.
const QString kExistsReason = QStringLiteral("A file of that name already exists.");

// Whether `folder` holds an entry named `name` (ignoring letter case, as timer files are looked up)
// other than the file `self` being renamed.
bool otherEntryNamed(const QString &folder, const QString &name, const QString &self) {
    // Folders, hidden and system entries count too, since any of them would block the new name.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // The file's own name is skipped, so a rename that only changes letter case, such as a.TMR
        // to A.TMR, is not reported as a clash.
        if (entry != self && entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Renames in one step and never over an existing file, so no state exists in which the timer is
// in two files or in none. False with the system's reason when the system refused.
bool renameInPlace(const QString &from, const QString &to, bool caseOnly, QString *reason) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    int rc = 0;
    if (caseOnly) {
        // On a file system that ignores letter case the new spelling "exists" already: it is the
        // file itself, which the no-replace rename would refuse.
        rc = ::rename(src.constData(), dst.constData());
    } else {
        // With RENAME_NOREPLACE the kernel refuses with EEXIST when the target exists, so an entry
        // created after otherEntryNamed's check is still never replaced.
        rc = ::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
        // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other error stays a
        // failure.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace flag: the folder was checked just before.
            if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
                errno = EEXIST;
            } else {
                rc = ::rename(src.constData(), dst.constData());
            }
        }
    }
    if (rc == 0)
        return true;
    const int err = errno;
    *reason = err == EEXIST ? kExistsReason : qt_error_string(err);
    return false;
}

} // namespace

TimerFields TimerFieldsOf(const TimerFileValues &v) {
    // RunEXE counts as running a program only as TimerFileRunsProgram judges it; otherwise the
    // program box stays empty.
    const bool run = TimerFileRunsProgram(v.runExe);
    return {
        .caption = v.title,
        .timeStart = v.start,
        .timeFinish = v.stop,
        .current = v.current,
        .category = v.category,
        .timerType = v.timerType,
        .logDiary = v.logDiary,
        .popup = v.popup,
        .restart = v.restart,
        .countDown = v.countdown,
        .visible = !v.hidden,
        .run = run,
        .runExe = run ? v.runExe : QString(),
        // The timer starts any file named here, also one named "0".
        .launchTimer = !v.runTmr.isEmpty(),
        .launchTimerFile = v.runTmr,
        .sound = !v.soundFile.isEmpty(),
        .waveFile = v.soundFile,
        .formLeft = QString::number(v.formX),
        .formTop = QString::number(v.formY),
        .formWidth = QString::number(v.formWidth),
        .formHeight = QString::number(v.formHeight),
    };
}

TimerFields TimerFieldsFromLines(const QStringList &lines) {
    return TimerFieldsOf(TimerFileValuesOfLines(lines));
}

qint64 ForwardTimeDifference(const QString &first, const QString &second) {
    // In C++ the inner % can be negative, so kDay is added and the remainder taken again: a
    // difference of -79200 (start 23:00:00, current 01:00:00) gives 7200, two hours.
    return ((TimeDifference(first, second) % kDay) + kDay) % kDay;
}

TimerPreview PreviewTimer(const TimerFields &f) {
    TimerPreview p;
    // Every kind word is upper-cased for the label; an unknown word still gets it, with knownKind
    // left false and the show flags at their defaults.
    p.kindWord = f.timerType.toUpper();
    const std::optional<TimerKind> kind = TimerKindOfWord(f.timerType);
    // An alarm shows only its finish time, hiding start and current, with nothing to reset.
    if (kind == TimerKind::Alarm) {
        p.knownKind = true;
        p.time = f.timeFinish;
        p.outcome = QStringLiteral("This is an Alarm which will go off at ") + p.time;
        p.showStart = false;
        p.showCurrent = false;
        p.resetEnabled = false;
    } else if (kind == TimerKind::Stopwatch) {
        p.knownKind = true;
        // A stopwatch has no finish, so its time is how long it ran from start to current.
        p.time = FormatTime(ForwardTimeDifference(f.timeStart, f.current));
        p.outcome = QStringLiteral("This is a Stopwatch which has already run for ") + p.time;
        p.showFinish = false;
    } else if (kind == TimerKind::Counter) {
        p.knownKind = true;
        // The label shows the time already counted, while the sentence gives the full span from
        // start to finish, e.g. 10:00:00 to 10:10:00 is 600 seconds.
        p.time = FormatTime(ForwardTimeDifference(f.timeStart, f.current));
        p.outcome = QStringLiteral("This is a Counter which will count for ") +
                    FormatTime(ForwardTimeDifference(f.timeStart, f.timeFinish));
        // A blank current means the counter never ran: the time shows 0:00:00 and the "already
        // counted" clause is left out.
        if (f.current.trimmed().isEmpty())
            p.time = QStringLiteral("0:00:00");
        else
            p.outcome += QStringLiteral("\r\n(already counted for ") + p.time + QStringLiteral(" )");
    }
    return p;
}

LoadedTimerFile LoadTimerFile(const TimerFileDocument &document) {
    return {document, TimerFieldsOf(document.values())};
}

std::optional<LoadedTimerFile> ReadTimerFile(const QString &path) {
    // ResolvePath finds the file's spelling on disk before reading; a failed read gives nothing
    // rather than empty fields.
    const std::optional<TimerFileDocument> document = TimerFileDocument::read(ResolvePath(path));
    if (!document)
        return std::nullopt;
    return LoadTimerFile(*document);
}

TimerFileDocument SavedTimerFile(const TimerFields &f, const LoadedTimerFile *loaded) {
    using K = TimerFileKey;
    using F = TimerFields;
    // With no loaded file every field counts as edited, so a fresh document receives every line.
    const TimerFields *was = loaded ? &loaded->fields : nullptr;
    // Whether the user changed any of these fields; in a file written afresh every line is written.
    const auto edited = [&]<typename... M>(M F::*...fields) {
        // A fold over member pointers: true when any listed field differs from its loaded value,
        // e.g. edited(&F::run, &F::runExe) is true if either changed.
        return !was || ((f.*fields != was->*fields) || ...);
    };
    // Time and Running depend on the kind and all three times, so both are rewritten when any of
    // these four fields change.
    const bool kindOrTimesEdited = edited(&F::timerType, &F::timeStart, &F::timeFinish, &F::current);
    const struct {
        K key;
        QString value;
        bool edited;
    } lines[] = {
        {K::Title, f.caption, edited(&F::caption)},
        {K::Start, f.timeStart, edited(&F::timeStart)},
        {K::Stop, f.timeFinish, edited(&F::timeFinish)},
        {K::Category, f.category, edited(&F::category)},
        {K::LogDiary, FlagText(f.logDiary), edited(&F::logDiary)},
        {K::Current, f.current, edited(&F::current)},
        // A timer saved running goes on from where it was when used again; once its kind or times
        // are edited it starts afresh.
        {K::Running, FlagText(false), kindOrTimesEdited},
        {K::Popup, FlagText(f.popup), edited(&F::popup)},
        {K::Restart, FlagText(f.restart), edited(&F::restart)},
        {K::RunEXE, f.run ? f.runExe : QStringLiteral("0"), edited(&F::run, &F::runExe)},
        {K::RunTMR, f.launchTimer ? f.launchTimerFile : QString(),
         edited(&F::launchTimer, &F::launchTimerFile)},
        // Sound and RunWAV together; a sound picked while the sound is off is not saved.
        {K::Sound, f.waveFile, edited(&F::sound, &F::waveFile)},
        {K::Time, PreviewTimer(f).time, kindOrTimesEdited},
        {K::TimerType, f.timerType, edited(&F::timerType)},
        {K::Type, f.timerType, edited(&F::timerType)},
        {K::Countdown, FlagText(f.countDown), edited(&F::countDown)},
        {K::FormX, f.formLeft, edited(&F::formLeft)},
        {K::FormY, f.formTop, edited(&F::formTop)},
        {K::FormWidth, f.formWidth, edited(&F::formWidth)},
        {K::FormHeight, f.formHeight, edited(&F::formHeight)},
        {K::Hidden, FlagText(!f.visible), edited(&F::visible)},
    };
    // Starts from a copy of the loaded document so unknown lines and untouched keys keep their
    // text.
    TimerFileDocument document = loaded ? loaded->document : TimerFileDocument();
    for (const auto &line : lines) {
        if (!line.edited)
            continue;
        // Sound goes through setSound with the on/off flag and the wave file together, since both
        // fields share one entry of the table.
        if (line.key == K::Sound)
            document.setSound(f.sound, line.value);
        else
            document.setValue(line.key, line.value);
    }
    return document;
}

QStringList TimerFileLines(const TimerFields &fields, const LoadedTimerFile *loaded) {
    return SavedTimerFile(fields, loaded).lines();
}

QByteArray TimerFileBytes(const TimerFields &fields, const LoadedTimerFile *loaded) {
    return SavedTimerFile(fields, loaded).bytes();
}

bool WriteTimerFile(const QString &path, const TimerFields &fields, QString *error,
                    const LoadedTimerFile *loaded) {
    return SavedTimerFile(fields, loaded).write(ResolvePath(path), error);
}

QString RenameTargetName(const QString &answer) {
    QString name = answer.trimmed();
    if (name.isEmpty())
        return QString();
    for (QChar &c : name) {
        // A separator would move the file elsewhere; a control character makes a name nobody can type.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (!name.endsWith(QLatin1String(".TMR"), Qt::CaseInsensitive))
        name += QLatin1String(".TMR");
    return name;
}

std::optional<QString> AskAndRenameTimerFile(const QString &currentFile) {
    Prompter &prompter = Platform::prompter();
    // Resolved to its spelling on disk, so the name offered and compared is the real one.
    const QString oldPath = ResolvePath(currentFile);
    const QFileInfo oldInfo(oldPath);
    const QString oldName = oldInfo.fileName();

    const std::optional<QString> answer = prompter.input(QStringLiteral("Enter the new name of the file"),
                                                         QStringLiteral("Renaming File"), oldName);
    if (!answer)
        return std::nullopt;
    const QString newName = RenameTargetName(*answer);
    // An identical name needs nothing done; a change of letter case alone passes this test and
    // goes on.
    if (newName.isEmpty() || newName == oldName)
        return std::nullopt;

    const auto fail = [&](const QString &reason) {
        prompter.ask(QStringLiteral("Error renaming File"),
                     QStringLiteral("Problem renaming file from ") + oldName + QStringLiteral(" to ") +
                         newName + QStringLiteral("\r\n") + reason,
                     Prompter::Buttons::Ok, Prompter::Icon::Critical);
        return std::nullopt;
    };

    const QString folder = oldInfo.path();
    // Checked before asking, so the user is never asked to agree to a rename that will be refused.
    if (otherEntryNamed(folder, newName, oldName))
        return fail(kExistsReason);

    const Prompter::Answer agreed = prompter.ask(QStringLiteral("Renaming Timer File"),
                                                 QStringLiteral("Renaming timer file from : \r\n") + oldName +
                                                     QStringLiteral("\r\n to - ") + newName,
                                                 Prompter::Buttons::YesNo);
    if (agreed != Prompter::Answer::Yes)
        return std::nullopt;

    const QString newPath = QDir(folder).filePath(newName);
    QString reason;
    // A name differing only in letter case takes the plain rename inside renameInPlace, which the
    // no-replace flag would refuse.
    if (!renameInPlace(oldPath, newPath, newName.compare(oldName, Qt::CaseInsensitive) == 0, &reason))
        return fail(reason);
    return newPath;
}
