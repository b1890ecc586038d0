/*
 * Keeps the Favourites: timer files in the data folder's MyTimers, listed as menu entries behind a
 * hidden anchor and started by their caption. LoadFavMenu removes the entries it generated, makes
 * sure the anchor exists, then adds one entry per file. StartFavourite checks that the file can be
 * read before handing it to StartTimerFile. saveTimerFromCurrent writes a favourite from the
 * new-timer panel and the next-timer values, then rebuilds the menu. CreateDefaultFavourites
 * writes two example files only where no file of that name exists.
 */
#include "timer/main/favourites.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/regularfile.h"
#include "support/timerfileformat.h"
#include "support/widgets/frmchoosefile.h"
#include "support/widgets/menutext.h"
#include "timer/engine/timerfile.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimeEdit>

#include <optional>

namespace {

// The error number files that cannot be opened have always been reported with.
constexpr int kPathAccessError = 75;
// Generated entries are named mnuQuickEvents(n); isGenerated tells them apart by this prefix.
const char kEntryName[] = "mnuQuickEvents";
const QString kSeparatorName = QStringLiteral("mnuFavDum");
const QString kPlaceholderName = QStringLiteral("mnuQuickEvents(0)");

// An existing file of that name is never overwritten, whether the user has edited it or not.
void writeIfMissing(const QString &name, const QStringList &lines) {
    const QString path = ResolvePath(FavouritesFolder() + QLatin1Char('/') + name);
    if (QFileInfo::exists(path))
        return;
    WriteTimerFileLines(path, lines);
}

QAction *child(QMenu *menu, const QString &name) {
    for (QAction *a : menu->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// The placeholder shares the prefix but is excluded, so a rebuild keeps it and its separator as
// the list's anchor.
bool isGenerated(const QAction *a) {
    return a->objectName().startsWith(QLatin1String(kEntryName)) && a->objectName() != kPlaceholderName;
}

} // namespace

QString FavouritesFolder() {
    return AppInfo::inDataFolder(QStringLiteral("MyTimers"));
}

void CreateDefaultFavourites() {
    clsPath folder;
    folder.initFull(FavouritesFolder(), true);
    writeIfMissing(QStringLiteral("Time a Phone Call (Stopwatch).tmr"),
                   {QStringLiteral("Title=Time a Phone Call (Stopwatch)"), QStringLiteral("Start=22:44:21"),
                    QStringLiteral("Stop=0"), QStringLiteral("Category=Sales"), QStringLiteral("logDiary=1"),
                    QStringLiteral("CURRENT=22:44:21"), QStringLiteral("Running=1"),
                    QStringLiteral("Popup=0"), QStringLiteral("Restart=0"), QStringLiteral("RunEXE="),
                    QStringLiteral("RunWAV="), QStringLiteral("Sound=1"), QStringLiteral("Time=00:00:00"),
                    QStringLiteral("TimerType=Stopwatch"), QStringLiteral("Type=Stopwatch"),
                    QStringLiteral("countDown=0")});
    // A counter's length is carried in the Type line, here "Timer - 00:15:00", which matches Start
    // 22:00:00 to Stop 22:15:00.
    writeIfMissing(QStringLiteral("15 Minute Coffee Break.tmr"),
                   {QStringLiteral("Title=15 Minute Coffee Break"), QStringLiteral("Start=22:00:00"),
                    QStringLiteral("Stop=22:15:00"), QStringLiteral("Category=Coffee"),
                    QStringLiteral("logDiary=1"), QStringLiteral("CURRENT="), QStringLiteral("Running=1"),
                    QStringLiteral("Popup=0"), QStringLiteral("Restart=0"), QStringLiteral("RunEXE="),
                    QStringLiteral("RunWAV="), QStringLiteral("Sound=1"), QStringLiteral("Time=00:00:00"),
                    QStringLiteral("TimerType=Counter"), QStringLiteral("Type=Timer - 00:15:00"),
                    QStringLiteral("countDown=0")});
}

QStringList FavouriteCaptions() {
    QStringList captions;
    for (const QString &name : ListFileNames(FavouritesFolder(), QStringLiteral("*.tmr")))
        captions << name.chopped(4);
    return captions;
}

void LoadFavMenu(QMenu *favourites) {
    if (!favourites)
        return;
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // the walk.
    for (QAction *a : favourites->actions()) {
        if (isGenerated(a)) {
            favourites->removeAction(a);
            // The entry may be the one whose click is being handled.
            a->deleteLater();
        }
    }
    QAction *placeholder = child(favourites, kPlaceholderName);
    if (!placeholder) {
        // The list's anchor: kept hidden, the favourites follow it.
        QAction *separator = favourites->addSeparator();
        separator->setObjectName(kSeparatorName);
        separator->setVisible(false);
        placeholder = favourites->addAction(QStringLiteral("<AUTOMATICALLY GENERATED MENU>"));
        placeholder->setObjectName(kPlaceholderName);
        placeholder->setVisible(false);
    }
    // Numbering restarts at 1 on each rebuild, so entry names follow the files listed now and not
    // those of earlier rebuilds.
    int index = 0;
    for (const QString &caption : FavouriteCaptions()) {
        QAction *a = favourites->addAction(QString());
        SetMenuCaption(a, caption);
        a->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(kEntryName)).arg(++index));
        // The caption is captured rather than the index, so a click finds its file by name.
        QObject::connect(a, &QAction::triggered, favourites, [caption] { StartFavourite(caption); });
    }
    // Once shown the separator stays, as it always has, even when the folder empties later.
    if (index > 0)
        if (QAction *separator = child(favourites, kSeparatorName))
            separator->setVisible(true);
}

void StartFavourite(const QString &caption) {
    QString path = ResolvePath(FavouritesFolder() + QLatin1Char('/') + caption + QStringLiteral(".tmr"));
    const QFileInfo info(path);
    // A file that does not exist skips these checks and goes on to StartTimerFile unchecked.
    if (info.exists()) {
        // The reader would take a file it cannot open for an empty one and refuse its kind; the user
        // is told what went wrong instead.
        QString reason;
        QFile file(path);
        // A folder of that name is refused without trying to open it; otherwise a failed open
        // fills `reason`, and a successful one leaves it empty.
        if (info.isDir())
            reason = QStringLiteral("Is a folder");
        else
            RegularFile::open(file, QIODevice::ReadOnly, &reason);
        if (!reason.isEmpty()) {
            // For a folder the message ends "75 = Path/File access error: Is a folder", and
            // nothing is started.
            Platform::prompter().ask(
                QStringLiteral("Error"),
                QStringLiteral(
                    "An error occurred while trying to start the timer from the Favourites menu\r\n") +
                    QString::number(kPathAccessError) + QStringLiteral(" = Path/File access error: ") +
                    reason,
                Prompter::Buttons::Ok);
            return;
        }
    }
    StartTimerFile(path);
}

void saveTimerFromCurrent(NewTimerPanel *panel, QMenu *favourites) {
    if (!panel)
        return;
    // Guarded: if the menu is destroyed while the file is saved, LoadFavMenu is given null and
    // returns at once.
    const QPointer<QMenu> menu(favourites);
    MainWindowTimerSource source;
    source.caption = panel->txtCaption()->text();
    source.category = NextTimer().glbCategory;
    source.logDiary = panel->chkLogDiary()->isChecked();
    source.popup = panel->chkWindow()->isChecked();
    source.restart = panel->chkRestart()->isChecked();
    source.runEXE = NextTimer().glbRunEXE;
    source.sound = panel->chkSound()->isChecked();
    // The sound file comes from the settings, not from the panel.
    source.wavefile = Settings::read(SettingKey::WaveFile);
    source.kind = TimerKind(panel->checkedKind());
    source.countDown = panel->chkCountDown()->isChecked();
    source.launchTimer = panel->chkLaunchTimer()->isChecked();
    source.launchTimerText = panel->cmbLaunchTimer()->currentText();
    // The alarm time is always stored as 24-hour "HH:mm:ss", whatever the kind.
    source.alarmTime = panel->dtPickUntil()->time().toString(QStringLiteral("HH:mm:ss"));
    // Only a counter needs a duration; for the other kinds it stays unset.
    if (source.kind == TimerKind::Counter) {
        NewTimerPanel::Field refused = NewTimerPanel::Field::Hour;
        const std::optional<QString> duration = panel->durationText(&refused);
        if (!duration) {
            // The favourite would not count what the boxes show; Begin refuses them the same way.
            Platform::prompter().ask(QStringLiteral("Error"), NewTimerPanel::FieldMessage(refused),
                                     Prompter::Buttons::Ok);
            return;
        }
        source.duration = *duration;
    }
    // Saved before the menu is rebuilt, so the new file is listed among the entries.
    SaveTimerFile(source, QString(), true);
    LoadFavMenu(menu);
}

void LoadFavouriteFromFile(QWidget *owner) {
    QString chosen =
        frmChooseFile::Choose(owner, SettingsFile(), QStringLiteral("Timers"), QStringLiteral("Favourite"),
                              QStringLiteral("*.TMR"), QStringLiteral("Looking for Timer Files (TMR)"),
                              QStringLiteral("Choose Saved Timer File"), false, FavouritesFolder());
    // The chooser leaves the empty text after Cancel.
    if (!chosen.isEmpty())
        StartTimerFile(chosen);
}
