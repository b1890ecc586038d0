#include "quillon/timerproperties.h"

#include "support/clspath.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/regularfile.h"
#include "support/textlines.h"
#include "support/timerfileformat.h"
#include "support/timetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

constexpr qint64 kDay = 86400;

const QString kExistsReason = QStringLiteral("A file of that name already exists.");

// A check box's state from a file value: a whole number, 0 for clear and anything else for ticked
// (as the timer itself reads flags); nullopt for a value that is no whole number.
std::optional<bool> flagValue(const QString &value) {
    bool ok = false;
    const qlonglong n = value.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n != 0;
}

void setFlag(bool &flag, const QString &value) {
    if (const auto v = flagValue(value))
        flag = *v;
}

QString flagText(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// Whether `folder` holds an entry named `name` (ignoring letter case, as timer files are looked up)
// other than the file `self` being renamed.
bool otherEntryNamed(const QString &folder, const QString &name, const QString &self) {
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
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
        rc = ::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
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

void ApplyTimerFileLine(TimerFields &f, const QString &line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QString key = line.left(eq);
    const QString value = line.mid(eq + 1);

    if (key == QLatin1String("Title")) {
        f.caption = value;
    } else if (key == QLatin1String("Start")) {
        f.timeStart = value;
    } else if (key == QLatin1String("Stop")) {
        f.timeFinish = value;
    } else if (key == QLatin1String("CURRENT")) {
        f.current = value;
    } else if (key == QLatin1String("Category")) {
        f.category = value;
    } else if (key == QLatin1String("logDiary") || key == QLatin1String("LogDiary")) {
        setFlag(f.logDiary, value);
    } else if (key == QLatin1String("Popup")) {
        setFlag(f.popup, value);
    } else if (key == QLatin1String("Restart")) {
        setFlag(f.restart, value);
    } else if (key == QLatin1String("Countdown")) {
        setFlag(f.countDown, value);
    } else if (key == QLatin1String("Hidden")) {
        if (const auto hidden = flagValue(value))
            f.visible = !*hidden;
    } else if (key == QLatin1String("TimerType")) {
        f.timerType = value;
    } else if (key == QLatin1String("RunEXE")) {
        // "0" is how the timer writes "no program".
        f.run = !value.isEmpty() && value != QLatin1String("0");
        f.runExe = f.run ? value : QString();
    } else if (key == QLatin1String("RunTMR")) {
        f.launchTimerFile = value;
        if (!value.isEmpty() && value != QLatin1String("0"))
            f.launchTimer = true;
    } else if (key == QLatin1String("RunWAV")) {
        f.waveFile = value;
        if (!value.isEmpty())
            f.sound = true;
    } else if (key == QLatin1String("FormX")) {
        f.formLeft = value;
    } else if (key == QLatin1String("FormY")) {
        f.formTop = value;
    } else if (key == QLatin1String("FormWidth")) {
        f.formWidth = value;
    } else if (key == QLatin1String("FormHeight")) {
        f.formHeight = value;
    }
}

TimerFields TimerFieldsFromLines(const QStringList &lines, TimerFields fields) {
    for (const QString &line : lines)
        ApplyTimerFileLine(fields, line);
    return fields;
}

std::optional<QStringList> ReadTimerFileLines(const QString &path) {
    QFile file(ResolvePath(path));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    QStringList lines;
    QList<QByteArray> raw = data.split('\n');
    // The file's last line end leaves an empty piece behind it, which is no line.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    lines.reserve(raw.size());
    for (const QByteArray &line : raw)
        lines << TextLines::decode(TextLines::withoutLineEnd(line));
    return lines;
}

qint64 ForwardTimeDifference(const QString &first, const QString &second) {
    return ((TimeDifference(first, second) % kDay) + kDay) % kDay;
}

TimerPreview PreviewTimer(const TimerFields &f) {
    TimerPreview p;
    p.kindWord = f.timerType.toUpper();
    if (p.kindWord == QLatin1String("ALARM")) {
        p.knownKind = true;
        p.time = f.timeFinish;
        p.outcome = QStringLiteral("This is an Alarm which will go off at ") + p.time;
        p.showStart = false;
        p.showCurrent = false;
        p.resetEnabled = false;
    } else if (p.kindWord == QLatin1String("STOPWATCH")) {
        p.knownKind = true;
        p.time = FormatTime(ForwardTimeDifference(f.timeStart, f.current));
        p.outcome = QStringLiteral("This is a Stopwatch which has already run for ") + p.time;
        p.showFinish = false;
    } else if (p.kindWord == QLatin1String("TIMER") || p.kindWord == QLatin1String("COUNTER")) {
        p.knownKind = true;
        p.time = FormatTime(ForwardTimeDifference(f.timeStart, f.current));
        p.outcome = QStringLiteral("This is a Counter which will count for ") +
                    FormatTime(ForwardTimeDifference(f.timeStart, f.timeFinish));
        if (f.current.trimmed().isEmpty())
            p.time = QStringLiteral("0:00:00");
        else
            p.outcome += QStringLiteral("\r\n(already counted for ") + p.time + QStringLiteral(" )");
    }
    return p;
}

LoadedTimerFile LoadTimerFile(const QStringList &lines, TimerFields fields) {
    LoadedTimerFile loaded;
    for (const QString &line : lines) {
        ApplyTimerFileLine(fields, line);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        QString key = line.left(eq);
        if (key == QLatin1String("logDiary"))
            key = QStringLiteral("LogDiary");
        loaded.values.insert(key, line.mid(eq + 1));
    }
    loaded.fields = fields;
    return loaded;
}

namespace {

// One line of the file: its key, the value the fields give it, and whether the user changed any
// field the value is made from.
struct SavedLine {
    QLatin1String key;
    QString value;
    bool edited;
};

} // namespace

QStringList TimerFileLines(const TimerFields &f, const LoadedTimerFile *loaded) {
    const TimerFields &was = loaded ? loaded->fields : f;
    const bool kindOrTimesEdited = f.timerType != was.timerType || f.timeStart != was.timeStart ||
                                   f.timeFinish != was.timeFinish || f.current != was.current;
    const bool soundEdited = f.sound != was.sound || f.waveFile != was.waveFile;
    const QList<SavedLine> entries = {
        {QLatin1String("Title"), f.caption, f.caption != was.caption},
        {QLatin1String("Start"), f.timeStart, f.timeStart != was.timeStart},
        {QLatin1String("Stop"), f.timeFinish, f.timeFinish != was.timeFinish},
        {QLatin1String("Category"), f.category, f.category != was.category},
        {QLatin1String("LogDiary"), flagText(f.logDiary), f.logDiary != was.logDiary},
        {QLatin1String("CURRENT"), f.current, f.current != was.current},
        // A timer saved running goes on from where it was when used again; once its kind or times
        // are edited it starts afresh.
        {QLatin1String("Running"), QStringLiteral("0"), kindOrTimesEdited},
        {QLatin1String("Popup"), flagText(f.popup), f.popup != was.popup},
        {QLatin1String("Restart"), flagText(f.restart), f.restart != was.restart},
        {QLatin1String("RunEXE"), f.run ? f.runExe : QStringLiteral("0"),
         f.run != was.run || f.runExe != was.runExe},
        {QLatin1String("RunTMR"), f.launchTimer ? f.launchTimerFile : QString(),
         f.launchTimer != was.launchTimer || f.launchTimerFile != was.launchTimerFile},
        {QLatin1String("Sound"), flagText(f.sound), soundEdited},
        // A sound picked while the sound is off must not switch it on when the timer reads the file.
        {QLatin1String("RunWAV"), f.sound ? f.waveFile : QString(), soundEdited},
        {QLatin1String("Time"), PreviewTimer(f).time, kindOrTimesEdited},
        {QLatin1String("TimerType"), f.timerType, f.timerType != was.timerType},
        {QLatin1String("Type"), f.timerType, f.timerType != was.timerType},
        {QLatin1String("Countdown"), flagText(f.countDown), f.countDown != was.countDown},
        {QLatin1String("FormX"), f.formLeft, f.formLeft != was.formLeft},
        {QLatin1String("FormY"), f.formTop, f.formTop != was.formTop},
        {QLatin1String("FormWidth"), f.formWidth, f.formWidth != was.formWidth},
        {QLatin1String("FormHeight"), f.formHeight, f.formHeight != was.formHeight},
        {QLatin1String("Hidden"), flagText(!f.visible), f.visible != was.visible},
    };
    QStringList lines;
    lines.reserve(entries.size());
    for (const SavedLine &line : entries) {
        QString value = line.value;
        if (loaded && !line.edited) {
            const auto kept = loaded->values.constFind(QString(line.key));
            if (kept == loaded->values.cend())
                continue;
            value = *kept;
        }
        lines << line.key + QLatin1Char('=') + TimerFileValue(value);
    }
    return lines;
}

QByteArray TimerFileBytes(const TimerFields &fields, const LoadedTimerFile *loaded) {
    return TimerFileBytes(TimerFileLines(fields, loaded));
}

bool WriteTimerFile(const QString &path, const TimerFields &fields, QString *error,
                    const LoadedTimerFile *loaded) {
    return WriteTimerFileLines(ResolvePath(path), TimerFileLines(fields, loaded), error);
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
    const QString oldPath = ResolvePath(currentFile);
    const QFileInfo oldInfo(oldPath);
    const QString oldName = oldInfo.fileName();

    const std::optional<QString> answer = prompter.input(QStringLiteral("Enter the new name of the file"),
                                                         QStringLiteral("Renaming File"), oldName);
    if (!answer)
        return std::nullopt;
    const QString newName = RenameTargetName(*answer);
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
    if (!renameInPlace(oldPath, newPath, newName.compare(oldName, Qt::CaseInsensitive) == 0, &reason))
        return fail(reason);
    return newPath;
}
