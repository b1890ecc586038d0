/*
 * Tests the favourites submenu of the main window and the MyTimers folder behind it.
 * CreateDefaultFavourites writes two fixed .tmr files byte for byte, and it does not overwrite a
 * file already there under any letter case. LoadFavMenu, the menu opening and Refresh list the
 * folder's .tmr files as entries. Triggering an entry starts a frmTimer or reports why it cannot.
 * Other entries save the new-timer panel as a favourite, pick a file through frmChooseFile, or
 * hand a program or a folder to the launcher. init and cleanup both reset NextTimer(), and each
 * test gets its own TimerPlatform.
 */
#include "timerfixture.h"

#include "support/ini.h"
#include "support/widgets/frmchoosefile.h"
#include "timer/engine/frmtimer.h"
#include "timer/main/favourites.h"
#include "timer/main/frmmain.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

// Lets std::optional<QString> travel in a data column, where an empty value means the name prompt
// is cancelled.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The exact bytes, CRLF line ends included, that the default favourites must hold; the tests
// compare whole files against them.
const QByteArray kPhoneCall =
    "Title=Time a Phone Call (Stopwatch)\r\nStart=22:44:21\r\nStop=0\r\nCategory=Sales\r\n"
    "logDiary=1\r\nCURRENT=22:44:21\r\nRunning=1\r\nPopup=0\r\nRestart=0\r\nRunEXE=\r\n"
    "RunWAV=\r\nSound=1\r\nTime=00:00:00\r\nTimerType=Stopwatch\r\nType=Stopwatch\r\n"
    "countDown=0\r\n";
const QByteArray kCoffee =
    "Title=15 Minute Coffee Break\r\nStart=22:00:00\r\nStop=22:15:00\r\nCategory=Coffee\r\n"
    "logDiary=1\r\nCURRENT=\r\nRunning=1\r\nPopup=0\r\nRestart=0\r\nRunEXE=\r\nRunWAV=\r\n"
    "Sound=1\r\nTime=00:00:00\r\nTimerType=Counter\r\nType=Timer - 00:15:00\r\ncountDown=0\r\n";
// These paths are relative to the platform folder; m_platform->path() turns them into full paths.
const QString kPhoneFile = QStringLiteral("MyTimers/Time a Phone Call (Stopwatch).tmr");
const QString kCoffeeFile = QStringLiteral("MyTimers/15 Minute Coffee Break.tmr");
// The favourite putFavourite writes unless told otherwise: a counter running from 10:00:00 to
// 10:05:00.
const QByteArray kTea =
    "Title=Tea\r\nStart=10:00:00\r\nStop=10:05:00\r\nTimerType=Counter\r\nCountdown=1\r\n";

// Collects every top-level timer window that is not hidden, so a favourite that started shows up
// here.
QList<frmTimer *> timerWindows() {
    QList<frmTimer *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<frmTimer *>(w); t && !t->isHidden())
            windows << t;
    return windows;
}

// The favourites live in the submenu of the mnuQuickLog action.
QMenu *favouritesMenu(const frmMain &window) {
    return window.menuAction(QStringLiteral("mnuQuickLog"))->menu();
}

// The favourites the menu lists, as their entries read.
QStringList favouriteEntries(const frmMain &window) {
    // Only visible actions whose object names start with "mnuQuickEvents(" count. This leaves out
    // the fixed entries and the hidden placeholder mnuQuickEvents(0).
    QStringList texts;
    for (QAction *a : favouritesMenu(window)->actions())
        if (a->objectName().startsWith(QLatin1String("mnuQuickEvents(")) && a->isVisible())
            texts << a->text();
    return texts;
}

// Matches the entry's text as the menu holds it, with any ampersand doubled, and ignores
// visibility; returns nullptr when nothing matches.
QAction *favouriteEntry(const frmMain &window, const QString &text) {
    for (QAction *a : favouritesMenu(window)->actions())
        if (a->objectName().startsWith(QLatin1String("mnuQuickEvents(")) && a->text() == text)
            return a;
    return nullptr;
}

// Reports false when the menu has no mnuFavDum action at all.
bool separatorShown(const frmMain &window) {
    for (QAction *a : favouritesMenu(window)->actions())
        if (a->objectName() == QLatin1String("mnuFavDum"))
            return a->isVisible();
    return false;
}

} // namespace

class TestFavourites : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

    // With no name the result ends in "/", which loadFavouriteFromFile strips before comparing it
    // with the chooser's folder.
    QString myTimers(const QString &name = QString()) const {
        return m_platform->path(QStringLiteral("MyTimers/") + name);
    }
    // Makes the folder first, since a test may start without one. A failed QVERIFY here returns
    // from this helper only, though the failure is still recorded.
    void putFavourite(const QString &name, const QByteArray &bytes = kTea) {
        QVERIFY(QDir().mkpath(myTimers()));
        QVERIFY(writeAll(myTimers(name), bytes));
    }

private Q_SLOTS:
    void init() {
        m_platform = new TimerPlatform;
        // NextTimer() is reset here and again in cleanup, so values one test leaves in it cannot
        // reach the next.
        NextTimer() = NextTimerValues();
    }
    void cleanup() {
        TimerPlatform::settle();
        delete m_platform;
        m_platform = nullptr;
        NextTimer() = NextTimerValues();
    }

    // --- the default favourites ------------------------------------------------------------------

    void defaultFavouritesByteForByte() {
        CreateDefaultFavourites();
        QCOMPARE(readAll(m_platform->path(kPhoneFile)), kPhoneCall);
        QCOMPARE(readAll(m_platform->path(kCoffeeFile)), kCoffee);
    }

    // Each row names a file written beforehand holding "Title=Mine", then the bytes each favourite
    // must hold afterwards. An existing file under either name keeps the user's text. A coffee
    // break file in capitals counts as the same favourite, so the default is not written beside
    // it.
    void defaultsNeverRevertTheUsersEdits_data() {
        QTest::addColumn<QString>("existing"); // a file there before, holding "Title=Mine"
        QTest::addColumn<QByteArray>("phone"); // the phone call favourite afterwards
        QTest::addColumn<QString>("coffeeName");
        QTest::addColumn<QByteArray>("coffee");
        QTest::newRow("nothing there") << "" << kPhoneCall << kCoffeeFile << kCoffee;
        QTest::newRow("edited coffee break")
            << kCoffeeFile << kPhoneCall << kCoffeeFile << QByteArray("Title=Mine\r\n");
        QTest::newRow("edited phone call")
            << kPhoneFile << QByteArray("Title=Mine\r\n") << kCoffeeFile << kCoffee;
        QTest::newRow("coffee break in other letters")
            << "MyTimers/15 MINUTE COFFEE BREAK.TMR" << kPhoneCall << "MyTimers/15 MINUTE COFFEE BREAK.TMR"
            << QByteArray("Title=Mine\r\n");
    }
    void defaultsNeverRevertTheUsersEdits() {
        QFETCH(QString, existing);
        QFETCH(QByteArray, phone);
        QFETCH(QString, coffeeName);
        QFETCH(QByteArray, coffee);
        QVERIFY(QDir().mkpath(myTimers()));
        if (!existing.isEmpty())
            QVERIFY(writeAll(m_platform->path(existing), "Title=Mine\r\n"));

        // Called twice to show that a second run neither rewrites files nor adds any. Every row
        // ends with exactly two files; in the capitals row the user's file is one of the two.
        CreateDefaultFavourites();
        CreateDefaultFavourites();

        QCOMPARE(readAll(m_platform->path(kPhoneFile)), phone);
        QCOMPARE(readAll(m_platform->path(coffeeName)), coffee);
        QCOMPARE(QDir(myTimers()).entryList(QDir::Files).size(), 2);
    }

    // With the folder gone, the menu entry rebuilds both files and refreshes the menu at once;
    // triggering it again leaves two entries, not four.
    void defaultsRecreateADeletedFolder() {
        CreateDefaultFavourites();
        QVERIFY(QDir(myTimers()).removeRecursively());
        frmMain window;
        window.menuAction(QStringLiteral("mnuFavCreateDefault"))->trigger();
        QCOMPARE(readAll(m_platform->path(kPhoneFile)), kPhoneCall);
        QCOMPARE(readAll(m_platform->path(kCoffeeFile)), kCoffee);
        QCOMPARE(favouriteEntries(window), QStringList({QStringLiteral("15 Minute Coffee Break"),
                                                        QStringLiteral("Time a Phone Call (Stopwatch)")}));
        window.menuAction(QStringLiteral("mnuFavCreateDefault"))->trigger();
        QCOMPARE(favouriteEntries(window).size(), 2);
    }

    // --- the menu --------------------------------------------------------------------------------

    void menuEntries_data() {
        QTest::addColumn<QStringList>("files"); // in MyTimers; a name ending in "/" is a folder
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("separator");
        // An entry is the file name without its last extension, sorted with letter case ignored:
        // "a", "b", "Coffee". Only the final ".tmr" goes, so "Tea.STARTUP.TMR" lists as
        // "Tea.STARTUP" and ".STARTUP.TMR" as ".STARTUP". An ampersand is doubled so the menu
        // shows it rather than taking it as a shortcut mark. Other extensions and folders named
        // like favourites are left out, and a folder holding no favourite shows no separator.
        QTest::newRow("no folder") << QStringList{} << QStringList{} << false;
        QTest::newRow("empty folder") << QStringList{"notes.txt"} << QStringList{} << false;
        QTest::newRow("one favourite") << QStringList{"Tea.tmr"} << QStringList{"Tea"} << true;
        QTest::newRow("any letter case, sorted without it")
            << QStringList{"b.TMR", "Coffee.tmr", "a.Tmr"} << QStringList{"a", "b", "Coffee"} << true;
        QTest::newRow("ampersand shown as it is")
            << QStringList{"Fish & Chips.tmr"} << QStringList{"Fish && Chips"} << true;
        QTest::newRow("previous timers and hidden names") << QStringList{"Tea.STARTUP.TMR", ".STARTUP.TMR"}
                                                          << QStringList{".STARTUP", "Tea.STARTUP"} << true;
        QTest::newRow("other files and folders left out")
            << QStringList{"Tea.tmr", "old.tmr.bak", "Folder.tmr/"} << QStringList{"Tea"} << true;
    }
    void menuEntries() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, entries);
        QFETCH(bool, separator);
        // A name ending in "/" makes a folder; any other name becomes a favourite holding kTea.
        for (const QString &name : files) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(myTimers(name)));
            else
                putFavourite(name);
        }
        frmMain window;
        LoadFavMenu(favouritesMenu(window));
        QCOMPARE(favouriteEntries(window), entries);
        QCOMPARE(separatorShown(window), separator);
        // The placeholder stays hidden; the fixed entries come first.
        const QList<QAction *> actions = favouritesMenu(window)->actions();
        QCOMPARE(actions.first()->objectName(), QStringLiteral("mnuQuickLogAddFavorite"));
        for (QAction *a : actions)
            if (a->objectName() == QLatin1String("mnuQuickEvents(0)"))
                QVERIFY(!a->isVisible());
    }

    // Form_Load with no favourites shows none; files added later only appear once the menu is
    // about to show or Refresh is triggered.
    void menuRebuiltWhenItOpens() {
        frmMain window;
        window.Form_Load();
        QCOMPARE(favouriteEntries(window), QStringList());
        putFavourite(QStringLiteral("Tea.tmr"));
        putFavourite(QStringLiteral("Coffee.tmr"));
        Q_EMIT favouritesMenu(window)->aboutToShow();
        QCOMPARE(favouriteEntries(window), QStringList({QStringLiteral("Coffee"), QStringLiteral("Tea")}));

        QVERIFY(QFile::remove(myTimers(QStringLiteral("Tea.tmr"))));
        window.menuAction(QStringLiteral("mnuFavRefresh"))->trigger();
        QCOMPARE(favouriteEntries(window), QStringList{QStringLiteral("Coffee")});
        // Once the menu has held a favourite its separator stays.
        QVERIFY(QFile::remove(myTimers(QStringLiteral("Coffee.tmr"))));
        window.menuAction(QStringLiteral("mnuFavRefresh"))->trigger();
        QCOMPARE(favouriteEntries(window), QStringList());
        QVERIFY(separatorShown(window));
    }

    // The file is named "Fish & Chips" but holds Title=Fish, so the timer's caption comes from the
    // Title line. Its Start and Stop, five minutes apart, give the count, and no message is shown.
    void clickStartsTheFavourite() {
        putFavourite(QStringLiteral("Fish & Chips.tmr"),
                     "Title=Fish\r\nStart=10:00:00\r\nStop=10:05:00\r\nTimerType=Counter\r\nCountdown=1\r\n");
        frmMain window;
        LoadFavMenu(favouritesMenu(window));
        favouriteEntry(window, QStringLiteral("Fish && Chips"))->trigger();
        QCOMPARE(timerWindows().size(), 1);
        QCOMPARE(timerWindows().first()->state().caption, QStringLiteral("Fish"));
        QCOMPARE(timerWindows().first()->state().countExactly, QStringLiteral("00:05:00"));
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void favouriteThatCannotStart_data() {
        QTest::addColumn<bool>("folder"); // a folder took the file's place; otherwise it vanished
        QTest::addColumn<QStringList>("texts");
        // A favourite that vanished after the menu was built starts nothing and shows nothing. A
        // folder in its place raises one Error message carrying the access error text.
        QTest::newRow("vanished: nothing shown") << false << QStringList{};
        QTest::newRow("a folder in its place")
            << true
            << QStringList{"An error occurred while trying to start the timer from the Favourites menu\r\n"
                           "75 = Path/File access error: Is a folder"};
    }
    void favouriteThatCannotStart() {
        QFETCH(bool, folder);
        QFETCH(QStringList, texts);
        putFavourite(QStringLiteral("Tea.tmr"));
        frmMain window;
        LoadFavMenu(favouritesMenu(window));
        QVERIFY(QFile::remove(myTimers(QStringLiteral("Tea.tmr"))));
        if (folder)
            QVERIFY(QDir().mkpath(myTimers(QStringLiteral("Tea.tmr"))));

        // The entry is still in the menu, because the menu was loaded before the file went.
        favouriteEntry(window, QStringLiteral("Tea"))->trigger();
        m_platform->prompter.drain();

        QVERIFY(timerWindows().isEmpty());
        QCOMPARE(m_platform->prompter.texts(), texts);
        if (folder)
            QCOMPARE(m_platform->prompter.asked.first().title, QStringLiteral("Error"));
    }

    // --- Add Current Settings as Favorite -------------------------------------------------------

    void addCurrentSettings_data() {
        // kind picks the panel's timer type and indexes the kinds and stops lists below: 0
        // stopwatch, 1 counter, 2 alarm. A slash in the answer becomes an underscore in both the
        // file name and the entry. Cancel writes no file and adds no entry.
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("file");        // written into MyTimers, empty when none
        QTest::addColumn<QStringList>("entries"); // of the menu afterwards
        QTest::newRow("counter") << 1 << std::optional<QString>(QStringLiteral("Brew")) << "Brew.tmr"
                                 << QStringList{"Brew"};
        QTest::newRow("alarm") << 2 << std::optional<QString>(QStringLiteral("Wake")) << "Wake.tmr"
                               << QStringList{"Wake"};
        QTest::newRow("stopwatch with a slash in the name")
            << 0 << std::optional<QString>(QStringLiteral("Tea/Brew")) << "Tea_Brew.tmr"
            << QStringList{"Tea_Brew"};
        QTest::newRow("cancel saves nothing") << 1 << std::optional<QString>() << "" << QStringList{};
    }
    void addCurrentSettings() {
        QFETCH(int, kind);
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, file);
        QFETCH(QStringList, entries);
        frmMain window;
        window.Form_Load();
        NewTimerPanel *panel = window.panel();
        // The panel holds 1 hour, 5 minutes, 0 seconds and an until time of 17:30; which of them
        // is saved depends on the kind.
        panel->selectKind(kind);
        panel->cmbHour()->setEditText(QStringLiteral("1"));
        panel->cmbMin()->setEditText(QStringLiteral("5"));
        panel->txtSeconds()->setText(QStringLiteral("0"));
        panel->dtPickUntil()->setTime(QTime(17, 30));
        panel->txtCaption()->setText(QStringLiteral("Brew"));
        m_platform->prompter.answerInput(answer);

        window.menuAction(QStringLiteral("mnuQuickLogAddFavorite"))->trigger();

        // The name prompt is shown even in the row where it is then cancelled.
        QCOMPARE(m_platform->prompter.inputPrompts, QStringList{"Enter the name to save this favourite to"});
        QCOMPARE(QDir(myTimers()).entryList(QDir::Files), file.isEmpty() ? QStringList() : QStringList{file});
        QCOMPARE(favouriteEntries(window), entries);
        if (file.isEmpty())
            return;
        // Every file starts with Title=Brew, taken from the caption rather than from the name
        // given, and with Start=10:00:00. Stop is empty for a stopwatch. For a counter it is
        // 10:00:00 plus the typed 1:05:00, which is 11:05:00. For an alarm it is the until time,
        // 17:30:00.
        const QStringList kinds{"STOPWATCH", "TIMER", "ALARM"};
        const QStringList stops{"", "11:05:00", "17:30:00"};
        const QByteArray bytes = readAll(myTimers(file));
        QVERIFY2(bytes.startsWith("Title=Brew\r\nStart=10:00:00\r\nStop=" + stops[kind].toLatin1() + "\r\n"),
                 bytes.constData());
        QVERIFY2(bytes.contains("\r\nTimerType=" + kinds[kind].toLatin1() + "\r\n"), bytes.constData());
    }

    // A minute count of 99999999 is refused before any name is asked. The refusal is one Error
    // message using the panel's own text for the minute field, and no favourite is written.
    void addCurrentSettingsRefusesABadDuration() {
        frmMain window;
        window.Form_Load();
        window.panel()->selectKind(1);
        window.panel()->cmbMin()->setEditText(QStringLiteral("99999999"));
        // Typing it raised the box's own check already.
        m_platform->prompter.asked.clear();
        window.menuAction(QStringLiteral("mnuQuickLogAddFavorite"))->trigger();
        QVERIFY(m_platform->prompter.inputPrompts.isEmpty());
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked.first().title, QStringLiteral("Error"));
        QCOMPARE(m_platform->prompter.asked.first().text,
                 NewTimerPanel::FieldMessage(NewTimerPanel::Field::Minute));
        // The folder may not exist at all, since nothing in this test created it.
        QVERIFY(!QFileInfo::exists(myTimers()) || QDir(myTimers()).isEmpty());
    }

    // --- Load Favourite from File ---------------------------------------------------------------

    void loadFavouriteFromFile_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("a file picked is started") << true;
        QTest::newRow("cancel starts nothing") << false;
    }
    // Checks how the chooser is set up, and that only an accepted pick is remembered under
    // Timers/Favourite and started.
    void loadFavouriteFromFile() {
        QFETCH(bool, ok);
        putFavourite(QStringLiteral("Tea.tmr"));
        frmMain window;
        bool modal = false;
        bool testShown = true;
        QString caption;
        QString pattern;
        QString folder;
        // The single shot fires inside the chooser's modal loop, since triggering the menu entry
        // returns only after the chooser closes. It records the chooser's setup, fills in the
        // favourite's full path, then accepts or rejects.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *chooser = qobject_cast<frmChooseFile *>(w);
                if (!chooser || !chooser->isVisible())
                    continue;
                modal = chooser == QApplication::activeModalWidget();
                testShown = chooser->findChild<QPushButton *>(QStringLiteral("cmdTest"))->isVisible();
                caption = chooser->windowTitle();
                pattern = chooser->pattern();
                folder = chooser->folder();
                chooser->findChild<QLineEdit *>(QStringLiteral("txtFullName"))
                    ->setText(myTimers(QStringLiteral("Tea.tmr")));
                if (ok)
                    chooser->accept();
                else
                    chooser->reject();
            }
        });

        window.menuAction(QStringLiteral("mnuLoadFavourite"))->trigger();

        QVERIFY(modal);
        QVERIFY(!testShown);
        QCOMPARE(caption, QStringLiteral("Choose Saved Timer File"));
        QCOMPARE(pattern, QStringLiteral("*.TMR"));
        // The chooser starts in MyTimers, without the trailing slash.
        QCOMPARE(folder, myTimers().chopped(1));
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("Timers"), QStringLiteral("Favourite")),
                 ok ? myTimers(QStringLiteral("Tea.tmr")) : QString());
        QCOMPARE(timerWindows().size(), ok ? 1 : 0);
    }

    // --- the other entries -----------------------------------------------------------------------

    void entriesThatLaunch_data() {
        // kind holds a FakeLauncher::Launch value as an int so it fits a data column.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("edit favourites starts quillon")
            << "mnuQuickEdit" << int(FakeLauncher::Launch::Program) << "quillon";
        QTest::newRow("show the folder")
            << "mnuQuickShowFolder" << int(FakeLauncher::Launch::Document) << "MyTimers";
    }
    void entriesThatLaunch() {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(QString, target);
        // CreateDefaultFavourites makes sure MyTimers exists for the folder entry. quillon is
        // written as an executable script in the platform folder, where the edit entry is expected
        // to find it.
        CreateDefaultFavourites();
        QVERIFY(writeAll(m_platform->path(QStringLiteral("quillon")), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(m_platform->path(QStringLiteral("quillon")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        frmMain window;
        window.menuAction(entry)->trigger();
        // Exactly one launch is recorded: of the expected kind, at the full path inside the
        // platform folder, with no arguments.
        QCOMPARE(m_platform->launcher.launches.size(), 1);
        QCOMPARE(int(m_platform->launcher.launches.first().kind), kind);
        QCOMPARE(m_platform->launcher.launches.first().target, m_platform->path(target));
        QVERIFY(m_platform->launcher.launches.first().arguments.isEmpty());
    }
};

QTEST_MAIN(TestFavourites)
#include "tst_favourites.moc"
