// The main window's menus and the ways out of the program.
#include "timer/main/frmmain.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/launch.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/sound.h"
#include "support/textload.h"
#include "support/widgets/formposition.h"
#include "support/widgets/frmchoosefile.h"
#include "support/widgets/frmtextview.h"
#include "timer/alarms/alarmlist.h"
#include "timer/alarms/dailyalarms.h"
#include "timer/alarms/frmalarmedit.h"
#include "timer/engine/frmtimerstatus.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/traymenu.h"
#include "timer/engine/windowmenu.h"
#include "timer/main/categorylist.h"
#include "timer/main/favourites.h"
#include "timer/main/frmalarmoptions.h"
#include "timer/main/frmcolour.h"
#include "timer/main/frmoptionsstartup.h"
#include "timer/main/frmproducts.h"
#include "timer/main/frmtimeroptions.h"
#include "timer/main/frmwizrdsscenario.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/scenarios.h"
#include "timer/main/startuplists.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>

#include <functional>

namespace {

// Gives each entry an object name, through which menuAction and tests find it; an empty key
// sequence leaves the entry without a shortcut.
QAction *entry(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {}) {
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

// Entries whose windows come in later releases: present, in their place, not yet usable.
QAction *later(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {}) {
    QAction *a = entry(menu, name, text, shortcut);
    // A disabled entry still carries its name, so menuAction can find it and another part can
    // enable it later.
    a->setEnabled(false);
    return a;
}

} // namespace

// Runs from the constructor before the panel exists, so every lambda reads m_panel and
// m_favourites when its entry is triggered, not when it is connected. The menus appear in the
// order they are added: File, Timer, Favorites, Options, Window, Help.
void frmMain::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(entry(file, "mnuShowStatus", QStringLiteral("Show Timer Status"), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, [this] { frmTimerStatus::Open(this); });
    connect(entry(file, "mnuLoadAlarms", QStringLiteral("Load Daily Alarms")), &QAction::triggered, this,
            &frmMain::loadDailyAlarms);
    connect(entry(file, "mnuEditAlarms", QStringLiteral("Edit Daily Alarms")), &QAction::triggered, this,
            [this] { frmAlarmEdit::Open(this); });
    connect(entry(file, "mnuUnloadAlarms", QStringLiteral("Unload Daily Alarms")), &QAction::triggered, this,
            [] { UnloadDailyAlarms(); });
    file->addSeparator();
    connect(entry(file, "mnuMinimizeToTray", QStringLiteral("&Minimize to System Tray"),
                  QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, &frmMain::minimiseToTray);
    file->addSeparator();
    // Exit goes through EndProgram, which may ask and may only minimise; the close box never
    // reaches it.
    connect(entry(file, "mnuExit", QStringLiteral("E&xit")), &QAction::triggered, this, &frmMain::EndProgram);

    QMenu *timer = menuBar()->addMenu(QStringLiteral("&Timer"));
    // Left disabled and unconnected here; the window's constructor enables it and connects it to
    // the panel's Begin once the panel exists.
    later(timer, "mnuBegin", QStringLiteral("&Begin"), QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(entry(timer, "mnuWizard", QStringLiteral("Timer Sequence Wizard...")), &QAction::triggered, this,
            [this] {
                // The Favorites menu is rebuilt as soon as Open returns.
                frmWizrdsScenario::Open(this, m_favourites);
                LoadFavMenu(m_favourites);
            });
    QMenu *scenarios = timer->addMenu(QStringLiteral("Create Example Scenarios"));
    scenarios->menuAction()->setObjectName(QStringLiteral("mnuScenarios"));
    // The captions are read by index for four examples below, so the list must hold at least four.
    const QStringList exampleCaptions = ExampleCaptions();
    const std::function<void(const ScenarioContext &)> examples[4] = {
        [](const ScenarioContext &c) { CreateExample1(c); },
        [](const ScenarioContext &c) { CreateExample2(c); },
        [](const ScenarioContext &c) { CreateExample3(c); },
        [](const ScenarioContext &c) { CreateExample4(c); }};
    for (int i = 0; i < 4; ++i) {
        // The names run from mnuTimerExample1 to mnuTimerExample4, one above the array index.
        const QByteArray name = "mnuTimerExample" + QByteArray::number(i + 1);
        connect(entry(scenarios, name.constData(), exampleCaptions[i]), &QAction::triggered, this,
                [this, run = examples[i]] {
                    run({this, m_panel, m_favourites});
                });
    }
    timer->addSeparator();
    // The five kill entries differ in reach: reminders only, finished timers, both, all but daily
    // alarms, and everything. Each calls one static of the collection.
    connect(entry(timer, "mnuKillReminders", QStringLiteral("&Kill All Reminder boxes"),
                  QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, [] { TimerCollection::KillAllReminders(); });
    connect(entry(timer, "mnuKillFinished", QStringLiteral("Kill All &Finished Timers"),
                  QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [] { TimerCollection::KillFinishedTimers(); });
    connect(entry(timer, "mnuKillFinishedAndReminders",
                  QStringLiteral("Kill All Finished Timers and Reminder boxes")),
            &QAction::triggered, this, [] { TimerCollection::KillFinishedTimersAndReminders(); });
    connect(entry(timer, "mnuKillExceptDailyAlarms",
                  QStringLiteral("&Kill All Timers and Reminder boxes except Daily Alarms")),
            &QAction::triggered, this, [] { TimerCollection::KillAllExceptDailyAlarms(); });
    connect(entry(timer, "mnuKillAll", QStringLiteral("KIll &All Timers and Reminder boxes"),
                  QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, [] { TimerCollection::KillAllTimersAndReminders(); });

    // Kept in m_favourites because the load, the wizard, the scenarios and the options below all
    // rebuild this menu through LoadFavMenu.
    m_favourites = menuBar()->addMenu(QStringLiteral("&Favorites"));
    m_favourites->menuAction()->setObjectName(QStringLiteral("mnuQuickLog"));
    connect(entry(m_favourites, "mnuQuickLogAddFavorite", QStringLiteral("Add Current Settings as Favorite")),
            &QAction::triggered, this, [this] { saveTimerFromCurrent(m_panel, m_favourites); });
    connect(
        entry(m_favourites, "mnuQuickEdit", QStringLiteral("&Edit Favorite List"), QKeySequence(Qt::Key_F2)),
        &QAction::triggered, this, [] { LaunchFile(AppInfo::inProgramFolder(QStringLiteral("quillon"))); });
    QMenu *favouriteOptions = m_favourites->addMenu(QStringLiteral("Options"));
    favouriteOptions->menuAction()->setObjectName(QStringLiteral("mnuFavOptions"));
    connect(entry(favouriteOptions, "mnuLoadFavourite", QStringLiteral("&Load Favourite from File")),
            &QAction::triggered, this, [this] { LoadFavouriteFromFile(this); });
    connect(entry(favouriteOptions, "mnuFavRefresh", QStringLiteral("Refresh Favourites Menu")),
            &QAction::triggered, this, [this] { LoadFavMenu(m_favourites); });
    connect(entry(favouriteOptions, "mnuFavCreateDefault", QStringLiteral("Create Default Timers")),
            &QAction::triggered, this, [this] {
                CreateDefaultFavourites();
                LoadFavMenu(m_favourites);
            });
    connect(entry(favouriteOptions, "mnuQuickShowFolder", QStringLiteral("Show Favourites Folder")),
            &QAction::triggered, this, [] { LaunchFile(FavouritesFolder()); });
    // Files the editor or another program put into the folder show the next time the menu opens.
    connect(m_favourites, &QMenu::aboutToShow, this, [this] { LoadFavMenu(m_favourites); });

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    connect(entry(options, "mnuGeneralOptions", QStringLiteral("General Timer Options...")),
            &QAction::triggered, this, [this] { frmTimerOptions::Open(this); });
    connect(entry(options, "mnuAlarmOptions", QStringLiteral("Daily Alarm Options...")), &QAction::triggered,
            this, [this] { frmAlarmOptions::Open(this); });
    connect(entry(options, "mnuEditCategories", QStringLiteral("Edit Category List ..."),
                  QKeySequence(Qt::Key_F4)),
            &QAction::triggered, this, [this] { EditCategoryList(this); });
    connect(entry(options, "mnuStartupOptions", QStringLiteral("Startup Options")), &QAction::triggered, this,
            [this] { frmOptionsStartup::Open(this); });
    connect(entry(options, "mnuColours", QStringLiteral("Choose Timer Colors...")), &QAction::triggered, this,
            [this] {
                // Open timer windows keep their colours; the status line shows the counter's.
                frmColour::Open(this, [this](const QColor &fore, const QColor &back) {
                    // The dialog's callback gives the text colour first, while setStatusColours
                    // takes the background first, so the two swap places here.
                    setStatusColours(StoredColour{back.red(), back.green(), back.blue()},
                                     StoredColour{fore.red(), fore.green(), fore.blue()});
                });
            });
    connect(entry(options, "mnuChooseSound", QStringLiteral("Choose Sound to play...")), &QAction::triggered,
            this, &frmMain::chooseSound);

    QMenu *window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->menuAction()->setObjectName(QStringLiteral("mnuWindow"));
    // WindowMenu manages this menu's entries; showTimerList and the constructor's refresh hook
    // reach it through m_windowMenu.
    m_windowMenu = new WindowMenu(window);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    // ResolvePath lets the help file be found even when its name on disk differs in letter case,
    // as with the Whats New file.
    connect(entry(help, "mnuContents", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this,
            [] { LaunchFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("help-timer.html")))); });
    connect(entry(help, "mnuWhatsNew", QStringLiteral("&Whats New ?")), &QAction::triggered, this,
            &frmMain::showWhatsNew);
    connect(entry(help, "mnuOtherProducts", QStringLiteral("Other Products from Kestrix Software...")),
            &QAction::triggered, this, [this] { frmProducts::showProducts(this); });
    connect(entry(help, "mnuAbout", QStringLiteral("&About"), QKeySequence(Qt::SHIFT | Qt::Key_F1)),
            &QAction::triggered, this, &frmMain::showAbout);
}

void frmMain::showTimerList(const QList<TimerCollection::TimerMenuEntry> &entries) {
    // Does nothing while no Window menu has been built.
    if (m_windowMenu)
        m_windowMenu->ShowTimerList(entries);
}

QAction *frmMain::menuAction(const QString &objectName) const {
    // findChildren searches the whole tree under the menu bar, so entries of submenus such as the
    // example scenarios are found too. The first match wins, and nullptr means there is no such
    // entry; each call walks all the actions.
    for (QAction *a : menuBar()->findChildren<QAction *>())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

void frmMain::loadDailyAlarms() {
    // isFile is false both for a missing path and for a folder, and either case opens the editor.
    if (QFileInfo(AlarmListFile()).isFile()) {
        LoadAlarms();
        return;
    }
    // No list yet: the user writes one first, and whatever the editor leaves behind is loaded.
    connect(frmAlarmEdit::Open(this), &QDialog::finished, this, [] { LoadAlarms(); });
}

void frmMain::chooseSound() {
    // The settings file, section sound and key wavefile are passed for the chooser to keep the
    // choice in; only WAV files are offered.
    frmChooseFile::Choose(this, SettingsFile(), QStringLiteral("sound"), QStringLiteral("wavefile"),
                          QStringLiteral("*.WAV"), QStringLiteral("Looking for Sound Files (WAV)"),
                          QStringLiteral("Choose Sound File to play when Timer finishes"));
}

void frmMain::showWhatsNew() {
    frmTextView::showText(this, QStringLiteral("Whats New in Kestrix Ririzidur Timer"),
                          LoadTextFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("WHATSNEW.TXT")))),
                          true, true);
}

void frmMain::minimiseToTray() {
    // The tray tip is brought up to date after the window has gone to the tray.
    MinimiseToTray(this, windowTitle());
    TimerCollection::UpdateTrayTip();
}

void frmMain::EndProgram() {
    // A save or a question may let the window be deleted, so self is checked after each before any
    // member is touched.
    QPointer<frmMain> self(this);
    // With repeating sound switched on, the silence file is played before anything else.
    if (modTimer::Options().repeatSound)
        PlaySoundFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("silence.wav"))));
    // The window's place is saved whatever the answer, even on Cancel.
    SaveFormPosition(this, SettingsFile());
    // The running timers are kept before the question: neither a Cancel nor a crash while it is open
    // loses them. When the program goes on, the next save replaces these files and removes those of
    // timers gone by then.
    SaveRunningTimers();
    if (!self)
        return;
    // Counted after the save; with no timers the program ends at once, without asking.
    const int count = TimerCollection::CountTimers().total;
    if (count > 0) {
        const QString crlf = QStringLiteral("\r\n");
        const Prompter::Answer answer = Platform::prompter().ask(
            QStringLiteral("Quitting Program with Running Timers"),
            QStringLiteral("You still have ") + QString::number(count) + QStringLiteral(" timer(s) running") +
                crlf + crlf + QStringLiteral("This main screen can be minimized to the system tray.") + crlf +
                QStringLiteral("    Click 'Yes' to minimize to the system tray") + crlf +
                QStringLiteral("    Click 'No' to End the program and lose the running timers") + crlf +
                QStringLiteral("    Click 'Cancel' to do nothing"),
            Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
        // Cancel leaves everything as it was, apart from the saves already made.
        if (!self || answer == Prompter::Answer::Cancel)
            return;
        // Yes sends the window to the tray and the program goes on; No falls through to endNow.
        if (answer == Prompter::Answer::Yes) {
            minimiseToTray();
            return;
        }
    }
    endNow();
}

void frmMain::endNow() {
    // The panel's two switches are written first, because after exit nothing more of this window
    // runs.
    saveAtExit();
    // Ends at once: the timer windows do not run their closing steps.
    QCoreApplication::exit(0);
}

void frmMain::EndSession() {
    // Unlike EndProgram, the timers are saved before anything else, files from an earlier save are
    // replaced, no question is asked and exit is not called here.
    SaveRunningTimers(ExistingFile::Replace);
    if (modTimer::Options().repeatSound)
        PlaySoundFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("silence.wav"))));
    SaveFormPosition(this, SettingsFile());
    saveAtExit();
}

void frmMain::saveAtExit() {
    // Only the panel's popup and sound switches are kept at exit, both written as flag text in one
    // call.
    const PanelSettings panel = m_panel->values();
    Settings::write({{SettingKey::PopupWindow, Settings::flagText(panel.popup)},
                     {SettingKey::SoundAlarm, Settings::flagText(panel.sound)}});
}
