/*
 * Builds, names, writes and lists the editor's timer files. NewTimerLines gives a new file's
 * lines, NewTimerPath places the file in the MyTimers data folder, and WriteTimerLines writes it,
 * creating that folder first when needed. TimerFileNames and TimerFiles list a folder's .TMR files
 * with blank names dropped, and TimerFolderFromAnswer turns a typed folder into one ending in "/".
 */
#include "quillon/quillonfiles.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/timerfileformat.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Compared against the upper-cased last four characters of the name, so "a.tmr" keeps its spelling
// and "a" becomes "a.TMR".
const QString kExtension = QStringLiteral(".TMR");

} // namespace

QString DefaultTimerFolder() {
    return AppInfo::inDataFolder(QStringLiteral("MyTimers")) + QLatin1Char('/');
}

QStringList NewTimerLines(NewTimerKind kind, const QString &title) {
    QStringList lines{TimerFileLine(TimerFileKey::Title, title)};
    switch (kind) {
    case NewTimerKind::Alarm:
        lines << QStringLiteral("Start=09:00:00") << QStringLiteral("Stop=10:00:00")
              << QStringLiteral("Time=0:00:00") << QStringLiteral("CURRENT=09:00:00")
              << QStringLiteral("TimerType=Alarm") << QStringLiteral("Type=ALARM");
        break;
    case NewTimerKind::Timer:
        lines << QStringLiteral("Start=10:00:00") << QStringLiteral("TimerType=Counter")
              << QStringLiteral("Stop=10:10:00") << QStringLiteral("CURRENT=10:00:00")
              << QStringLiteral("Time=00:00:00") << QStringLiteral("Type=Timer - 00:10:00");
        break;
    case NewTimerKind::Stopwatch:
        lines << QStringLiteral("Start=10:00:00") << QStringLiteral("CURRENT=10:00:01")
              << QStringLiteral("Stop=0") << QStringLiteral("Time=00:00:01")
              << QStringLiteral("TimerType=Stopwatch") << QStringLiteral("Type=Stopwatch")
              << QStringLiteral("Running=1");
        break;
    }
    // Lines every kind shares, appended after the kind's own lines.
    lines << QStringLiteral("Countdown=0") << QStringLiteral("FormX=0") << QStringLiteral("FormY=0")
          << QStringLiteral("FormWidth=2760") << QStringLiteral("FormHeight=4080")
          << QStringLiteral("Hidden=0");
    return lines;
}

QString NewTimerPath(const QString &answer) {
    // The name is one file in MyTimers: a "/" would reach into other folders, and a line break in a
    // file name would break every listing that shows it.
    QString name = TimerFileValue(answer);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.right(4).toUpper() != kExtension)
        name += kExtension;
    return ResolvePath(DefaultTimerFolder() + name);
}

bool WriteTimerLines(const QString &path, const QStringList &lines, QString *error) {
    const QString timerFolder = DefaultTimerFolder();
    // Only a path under the default folder gets its folder made; startsWith compares plain text,
    // so a path spelt another way is handed to WriteTimerFileLines as it is.
    if (path.startsWith(timerFolder) && !QFileInfo(timerFolder).isDir())
        QDir().mkpath(timerFolder);
    return WriteTimerFileLines(path, lines, error);
}

QStringList TimerFileNames(const QString &folder) {
    QStringList names;
    for (const QString &name : ListFileNames(folder, QStringLiteral("*.TMR"))) {
        // Names made only of blanks are skipped.
        if (!name.trimmed().isEmpty())
            names.append(name);
    }
    return names;
}

QList<ListedFile> TimerFiles(const QString &folder) {
    QList<ListedFile> files;
    for (const ListedFile &file : ListFiles(folder, QStringLiteral("*.TMR"))) {
        // Same filter as TimerFileNames, so both list the same files.
        if (!file.name.trimmed().isEmpty())
            files.append(file);
    }
    return files;
}

std::optional<QString> TimerFolderFromAnswer(const QString &answer) {
    QString folder = answer.trimmed();
    if (folder.isEmpty())
        return std::nullopt;
    // Only a bare "~" or a "~/" prefix is expanded, so "~/t" becomes the home path plus "/t",
    // while "~user" stays as typed.
    if (folder == QLatin1String("~"))
        folder = QDir::homePath();
    else if (folder.startsWith(QLatin1String("~/")))
        folder = QDir::homePath() + folder.mid(1);
    // One trailing backslash is removed before the slash is added: "x\" and "x" both give "x/",
    // and "x/" is kept.
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
