// The General Options dialog: what it shows from the settings, its click rules, and what OK writes
// to the settings file and to the values the running program uses.
#include "layoutcheck.h"
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/engine/modtimer.h"
#include "timer/main/frmtimeroptions.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/programvalues.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// The switches: section, key, and the box that shows it.
struct Switch {
    const char *section;
    const char *key;
    const char *box;
};
// Nine switches, each stored as its own flag. The date-logging box is absent because it is kept as
// the text of logging/dateFile. The table's order sets the order tickedBoxes reports and the
// per-switch rows of opening_data.
const Switch kSwitches[] = {
    {"sound", "RepeatSound", "chkRepeatSound"},
    {"general", "LoadPrevious", "chkLoadPrevious"},
    {"general", "ClearRunFileOnStart", "chkClearRunFileOnStart"},
    {"general", "LaunchMinimized", "chkLaunchMinimized"},
    {"general", "FlashTimers", "chkFlashTimers"},
    {"general", "HideNotClosed", "chkHideNotClosed"},
    {"general", "startMinimized", "chkStartMinimized"},
    {"general", "CloseFinishedTimers", "chkCloseFinished"},
    {"general", "DesktopNotification", "chkDesktopNotification"},
};

// Reads the raw stored text from the settings file currently in use, so callers can compare exact
// values such as "0" and "1".
QString setting(const char *section, const char *key) {
    return ReadINI(SettingsFile(), QString::fromLatin1(section), QString::fromLatin1(key));
}

// QVERIFY here ends only this helper on failure; the calling test goes on.
void store(const char *section, const char *key, const QString &value) {
    QVERIFY(WriteINI(QString::fromLatin1(section), QString::fromLatin1(key), value, SettingsFile()));
}

// Looks the box up by object name and returns null when there is none. texts checks for null
// before using the result.
QCheckBox *box(const QWidget *dialog, const char *name) {
    return dialog->findChild<QCheckBox *>(QString::fromLatin1(name));
}

// Box names come in kSwitches order, so expected lists must follow that order or be sorted, as
// reopeningShowsWhatOkKept does.
QStringList tickedBoxes(const QWidget *dialog) {
    QStringList on;
    for (const Switch &s : kSwitches)
        if (box(dialog, s.box)->isChecked())
            on << QString::fromLatin1(s.box);
    return on;
}

} // namespace

// init gives each test a new platform, program-wide values reset, and the main CSV and diary
// folder inside the platform folder. cleanup settles the platform before resetting and deleting
// it.
class TestTimerOptions : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

    QString path(const QString &name) const { return m_platform->path(name); }

    // Every switch stored as `value`, except those named in `on`, stored "1".
    void storeSwitches(const QStringList &on, const QString &value = QStringLiteral("0")) {
        for (const Switch &s : kSwitches)
            store(s.section, s.key, on.contains(QString::fromLatin1(s.key)) ? QStringLiteral("1") : value);
    }

    // Puts the program-wide values a pressed OK changes back to their starting state, so one
    // test's OK does not carry into the next.
    void resetProgramValues() {
        TimerProgram::Reset();
        ResetDiaryForTest();
        SetSecondCsvFile(QString());
    }

private Q_SLOTS:
    // Set once for the whole run. The "Dec" in datedSecondLog's monthly row depends on English
    // month names.
    void initTestCase() {
        // The monthly log name uses the short month name of the user's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init() {
        m_platform = new TimerPlatform;
        resetProgramValues();
        SetCsvFile(path(QStringLiteral("timerlog.csv")));
        SetDiaryFolder(m_platform->folder());
    }

    void cleanup() {
        TimerPlatform::settle();
        resetProgramValues();
        delete m_platform;
        m_platform = nullptr;
    }

    // Checks every caption, tooltip, label and list entry exactly, and that the dialog is modal
    // with OK as its default button.
    void texts() {
        frmTimerOptions dialog;
        dialog.load();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("General Options for the Timer"));
        QVERIFY(dialog.isModal());
        const QList<QPair<const char *, QString>> captions = {
            {"chkStartMinimized", "Start the Main Timer form minimized"},
            {"chkHideNotClosed", "Timers are Hidden not closed when form closed"},
            {"chkCloseFinished", "Close Timers when Finished"},
            {"chkFlashTimers", "Flash Timers when Finished"},
            {"chkRepeatSound", "Repeat Sound until turned off (If sound is set on)"},
            {"chkLaunchMinimized", "Launch External files minimized"},
            {"chkClearRunFileOnStart", "Clear 'run exe' flag after starting a Timer which runs an EXE"},
            {"chkLoadPrevious", "Load previously running Timers on startup"},
            {"chkDesktopNotification", "Show a desktop notification when a Timer finishes"},
            {"chkLogfileByDate", "Save a 2nd logfile, using the Date as the filename"},
        };
        // QVERIFY2 runs before the dereference, so a missing box fails with its name instead of
        // crashing.
        for (const auto &[name, caption] : captions) {
            QVERIFY2(box(&dialog, name), name);
            QCOMPARE(box(&dialog, name)->text(), caption);
        }
        QCOMPARE(dialog.chkHideNotClosed()->toolTip(),
                 QStringLiteral(
                     "When the Top right 'X' is clicked the timer is hidden instead of being shutdown"));
        QCOMPARE(
            dialog.chkRepeatSound()->toolTip(),
            QStringLiteral("Turn this on, if you want the WAV file you choose to play continuously when the "
                           "timer goes off"));
        QCOMPARE(
            dialog.chkLaunchMinimized()->toolTip(),
            QStringLiteral("This is when running EXEs when the timer goes off - tick this box to make them "
                           "start minimized"));
        QCOMPARE(
            dialog.chkClearRunFileOnStart()->toolTip(),
            QStringLiteral("Turn this on if you only want ONE timer to launch a exe file (saves going back "
                           "and forth to advanced menu)"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl(0)"))->text(),
                 QStringLiteral("Main Logfile for CSV records"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl(1)"))->text(),
                 QStringLiteral("Path to record Diary Records"));
        // The named children must be the very objects the accessors return, so finding by name and
        // using the accessor reach the same control.
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("txtDataPath")), dialog.txtDataPath());
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("Text1")), dialog.Text1());
        QStringList entries;
        for (int i = 0; i < dialog.cmbDateType()->count(); ++i)
            entries << dialog.cmbDateType()->itemText(i);
        QCOMPARE(entries, (QStringList{"YY_MM_DD (Daily)", "YYYY_WW  (Weekly)", "YYYY_MMM  (Monthly)"}));
        QVERIFY(!dialog.cmbDateType()->isEditable());
        QCOMPARE(dialog.cmdOK()->text(), QStringLiteral("OK"));
        QVERIFY(dialog.cmdOK()->isDefault());
        QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
    }

    // Monthly is stored so the list shows its longest entry, 19 characters against 16 for daily
    // and 17 for weekly. CutControls returns the names of clipped controls, so an empty list means
    // none is cut.
    void textsFit() {
        store("logging", "dateFile", QStringLiteral("YYYY_MMM  (Monthly)"));
        frmTimerOptions *dialog = frmTimerOptions::Open(nullptr);
        const QStringList cut = CutControls(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        // The list's entries end with their period: it must not be cut off either.
        QVERIFY(dialog->cmbDateType()->width() >= dialog->cmbDateType()->sizeHint().width());
        dialog->close();
    }

    // Rows give the keys stored "1", what every other key holds, and the boxes expected ticked.
    // Only "1" ticks a box; "0", empty text and "yes" leave it clear. Flash and Close both stored
    // "1" tick only Close, so "all on" expects every box but chkFlashTimers.
    void opening_data() {
        QTest::addColumn<QStringList>("on");     // keys stored "1"
        QTest::addColumn<QString>("others");     // what the other keys hold
        QTest::addColumn<QStringList>("ticked"); // boxes ticked
        QTest::newRow("all off") << QStringList{} << "0" << QStringList{};
        QTest::newRow("all empty") << QStringList{} << "" << QStringList{};
        QTest::newRow("not exactly 1") << QStringList{} << "yes" << QStringList{};
        // One row per switch, named after its key, with only that key stored "1".
        for (const Switch &s : kSwitches)
            QTest::newRow(s.key) << QStringList{s.key} << "0" << QStringList{s.box};
        QTest::newRow("flash and close: close wins")
            << QStringList{"FlashTimers", "CloseFinishedTimers"} << "0" << QStringList{"chkCloseFinished"};
        QStringList allBoxes;
        QStringList allKeys;
        for (const Switch &s : kSwitches) {
            allKeys << s.key;
            if (QByteArray(s.key) != "FlashTimers")
                allBoxes << s.box;
        }
        QTest::newRow("all on") << allKeys << "0" << allBoxes;
    }

    void opening() {
        QFETCH(QStringList, on);
        QFETCH(QString, others);
        QFETCH(QStringList, ticked);
        storeSwitches(on, others);
        frmTimerOptions dialog;
        dialog.load();
        QCOMPARE(tickedBoxes(&dialog), ticked);
    }

    // The stored value has blanks around the 1, and it still ticks the box.
    void flagWithBlanksIsOn() {
        storeSwitches({});
        store("sound", "RepeatSound", QStringLiteral(" 1 "));
        frmTimerOptions dialog;
        dialog.load();
        QCOMPARE(tickedBoxes(&dialog), QStringList{"chkRepeatSound"});
    }

    // Rows give the stored dateFile text, whether the dated-log box ticks, and the list index
    // shown. Any non-empty text ticks it. A Daily, Weekly or Monthly word picks its entry, the
    // later-checked Monthly winning in "Monthly or Daily". Without such a word the weekly entry,
    // index 1, stays, as it also does when empty.
    void datedLogOnOpening_data() {
        QTest::addColumn<QString>("dateFile");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("entry");
        QTest::newRow("monthly") << "YYYY_MMM  (Monthly)" << true << 2;
        QTest::newRow("daily") << "YY_MM_DD (Daily)" << true << 0;
        QTest::newRow("weekly") << "YYYY_WW  (Weekly)" << true << 1;
        QTest::newRow("the last word found wins") << "Monthly or Daily" << true << 2;
        QTest::newRow("no word: weekly stays") << "YYYY" << true << 1;
        QTest::newRow("empty") << "" << false << 1;
    }

    // The list is enabled exactly when the box is ticked, and one click flips both.
    void datedLogOnOpening() {
        QFETCH(QString, dateFile);
        QFETCH(bool, ticked);
        QFETCH(int, entry);
        store("logging", "dateFile", dateFile);
        frmTimerOptions dialog;
        dialog.load();
        QCOMPARE(dialog.chkLogfileByDate()->isChecked(), ticked);
        QCOMPARE(dialog.cmbDateType()->isEnabled(), ticked);
        QCOMPARE(dialog.cmbDateType()->currentIndex(), entry);
        dialog.chkLogfileByDate()->click();
        QCOMPARE(dialog.cmbDateType()->isEnabled(), !ticked);
    }

    // Stored paths and the values in force differ on purpose. The dialog must show the values in
    // force, the diary folder with a trailing '/'.
    void pathsInForceAreShown() {
        // The values in force, not the stored ones: the file says something else.
        store("logging", "csvfile", QStringLiteral("/elsewhere/log.csv"));
        store("diary", "dataPath", QStringLiteral("/elsewhere/"));
        SetCsvFile(path(QStringLiteral("records.csv")));
        SetDiaryFolder(path(QStringLiteral("diary")));
        frmTimerOptions dialog;
        dialog.load();
        QCOMPARE(dialog.txtDataPath()->text(), path(QStringLiteral("records.csv")));
        QCOMPARE(dialog.Text1()->text(), path(QStringLiteral("diary/")));
    }

    // Ticking Flash or Close unticks the other; unticking one never ticks the other.
    void flashAndCloseAreExclusive() {
        storeSwitches({});
        frmTimerOptions dialog;
        dialog.load();
        dialog.chkFlashTimers()->click();
        QVERIFY(dialog.chkFlashTimers()->isChecked());
        dialog.chkCloseFinished()->click();
        QVERIFY(dialog.chkCloseFinished()->isChecked());
        QVERIFY(!dialog.chkFlashTimers()->isChecked());
        dialog.chkFlashTimers()->click();
        QVERIFY(!dialog.chkCloseFinished()->isChecked());
        // Unticking leaves the other alone.
        dialog.chkFlashTimers()->click();
        QVERIFY(!dialog.chkFlashTimers()->isChecked());
        QVERIFY(!dialog.chkCloseFinished()->isChecked());
    }

    void okWrites_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }

    // Stored flags and the values in force all start at the opposite of `on`, so each check can
    // only pass if OK wrote it.
    void okWrites() {
        QFETCH(bool, on);
        storeSwitches({}, on ? QStringLiteral("0") : QStringLiteral("1"));
        // Every finish option in force starts at the opposite of `on`.
        modTimer::Options() = {!on, !on, !on, !on, !on, !on};
        Program().loadPrevious = !on;
        NextTimer().clearRunFileOnStart = !on;
        frmTimerOptions dialog;
        dialog.load();
        for (const Switch &s : kSwitches)
            box(&dialog, s.box)->setChecked(on);
        // The pair cannot both be on; Flash is ticked last here and wins.
        dialog.chkCloseFinished()->setChecked(false);
        if (on)
            dialog.chkFlashTimers()->setChecked(true);
        dialog.cmdOK()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The stored text expected for each switch other than CloseFinishedTimers.
        const QString one = on ? QStringLiteral("1") : QStringLiteral("0");
        for (const Switch &s : kSwitches) {
            const bool closeKey = QByteArray(s.key) == "CloseFinishedTimers";
            QCOMPARE(setting(s.section, s.key), closeKey ? QStringLiteral("0") : one);
        }
        const modTimer::FinishOptions &o = modTimer::Options();
        QCOMPARE(o.repeatSound, on);
        QCOMPARE(o.launchMinimized, on);
        QCOMPARE(o.flashTimers, on);
        QCOMPARE(o.hideNotClosed, on);
        QCOMPARE(o.closeFinishedTimers, false);
        QCOMPARE(o.desktopNotification, on);
        QCOMPARE(Program().loadPrevious, on);
        QCOMPARE(NextTimer().clearRunFileOnStart, on);
    }

    // Flash starts stored and in force. Clicking Close unticks Flash, and OK must write and apply
    // both changes: Close on, Flash off.
    void closeFinishedWrittenAndInForce() {
        storeSwitches({QStringLiteral("FlashTimers")});
        modTimer::Options().flashTimers = true;
        frmTimerOptions dialog;
        dialog.load();
        dialog.chkCloseFinished()->click();
        dialog.cmdOK()->click();
        QCOMPARE(setting("general", "CloseFinishedTimers"), QStringLiteral("1"));
        QCOMPARE(setting("general", "FlashTimers"), QStringLiteral("0"));
        QVERIFY(modTimer::Options().closeFinishedTimers);
        QVERIFY(!modTimer::Options().flashTimers);
    }

    // Rows give whether the clear box is ticked, and the program to run expected after OK. With it
    // clear, OK reads run/exefile again and trims its blanks; with it ticked, the emptied value
    // stays empty.
    void clearRunFileReloadsTheProgramToRun_data() {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("runExe");
        QTest::newRow("unticked: reloaded, trimmed") << false << "/opt/tools/backup.sh";
        QTest::newRow("ticked: left as it is") << true << "";
    }

    void clearRunFileReloadsTheProgramToRun() {
        QFETCH(bool, clear);
        QFETCH(QString, runExe);
        store("run", "exefile", QStringLiteral("  /opt/tools/backup.sh  "));
        // Cleared after a start, as the switch does.
        NextTimer().glbRunEXE.clear();
        frmTimerOptions dialog;
        dialog.load();
        dialog.chkClearRunFileOnStart()->setChecked(clear);
        dialog.cmdOK()->click();
        QCOMPARE(NextTimer().glbRunEXE, runExe);
    }

    // Rows give the box, the list index, the dateFile text expected stored, and the dated name
    // expected after the main log's path without ".csv". The dated part follows the platform's
    // clock. With the box clear, dateFile is stored empty and the second log is cleared.
    void datedSecondLog_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("dateFile");
        QTest::addColumn<QString>("secondLog"); // after the main log's path without ".csv"
        QTest::newRow("daily") << true << 0 << "YY_MM_DD (Daily)"
                               << "26_12_12.CSV";
        QTest::newRow("weekly") << true << 1 << "YYYY_WW  (Weekly)"
                                << "2026_50.CSV";
        QTest::newRow("monthly") << true << 2 << "YYYY_MMM  (Monthly)"
                                 << "2026_Dec.CSV";
        QTest::newRow("off") << false << 2 << ""
                             << "";
    }

    // The dated second log takes records.csv, the main log in force before OK, and becomes
    // path("records") plus the dated name. Only afterwards does the typed other/new.csv become the
    // stored and in-force main log.
    void datedSecondLog() {
        QFETCH(bool, ticked);
        QFETCH(int, entry);
        QFETCH(QString, dateFile);
        QFETCH(QString, secondLog);
        store("logging", "dateFile", QStringLiteral("YYYY_WW  (Weekly)"));
        SetSecondCsvFile(path(QStringLiteral("old2026_49.CSV")));
        const QString mainLog = path(QStringLiteral("records.csv"));
        SetCsvFile(mainLog);
        frmTimerOptions dialog;
        dialog.load();
        dialog.chkLogfileByDate()->setChecked(ticked);
        dialog.cmbDateType()->setCurrentIndex(entry);
        // The second log is named after the main log in force when OK is pressed.
        const QString newMain = path(QStringLiteral("other/new.csv"));
        dialog.txtDataPath()->setText(newMain);
        dialog.cmdOK()->click();
        QCOMPARE(setting("logging", "dateFile"), dateFile);
        // In the off row the stored text is empty, so this tells a written empty value apart from
        // a missing key.
        QVERIFY(INIKeyExists(SettingsFile(), QStringLiteral("logging"), QStringLiteral("dateFile")));
        QCOMPARE(SecondCsvFile(),
                 secondLog.isEmpty() ? QString() : path(QStringLiteral("records")) + secondLog);
        QCOMPARE(setting("logging", "csvfile"), newMain);
        QCOMPARE(CsvFile(), newMain);
    }

    // An existing folder typed without a trailing separator gets '/' appended in the box, the
    // setting and the value in force, with no prompt.
    void diaryFolderGetsItsSeparator() {
        const QString folder = path(QStringLiteral("diary"));
        QVERIFY(QDir().mkpath(folder));
        frmTimerOptions dialog;
        dialog.load();
        dialog.Text1()->setText(folder);
        dialog.cmdOK()->click();
        QCOMPARE(dialog.Text1()->text(), folder + QLatin1Char('/'));
        QCOMPARE(setting("diary", "dataPath"), folder + QLatin1Char('/'));
        QCOMPARE(DiaryFolder(), folder + QLatin1Char('/'));
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Rows give the folder typed, relative to the platform folder, and the box's text after the
    // refused OK. A '/' is appended unless the text is empty or already ends in one. A missing
    // folder, a path under a regular file, a regular file, and empty text are all refused.
    void invalidDiaryFolderWritesNothing_data() {
        QTest::addColumn<QString>("folder"); // under the program folder; "<empty>" for none
        QTest::addColumn<QString>("shown");  // what the box shows afterwards
        QTest::newRow("missing") << "nowhere"
                                 << "nowhere/";
        QTest::newRow("under a regular file") << "notes.txt/diary/"
                                              << "notes.txt/diary/";
        QTest::newRow("a regular file") << "notes.txt"
                                        << "notes.txt/";
        QTest::newRow("empty") << "<empty>"
                               << "<empty>";
    }

    // notes.txt is a regular file for the rows that need one. The settings bytes and diary folder
    // are captured, and a refused OK must leave them and every value in force unchanged, though
    // other controls were changed too.
    void invalidDiaryFolderWritesNothing() {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QVERIFY(writeAll(path(QStringLiteral("notes.txt")), "not a folder\r\n"));
        const auto typed = [this](const QString &name) {
            return name == QLatin1String("<empty>") ? QString() : path(name);
        };
        storeSwitches({});
        const QByteArray before = readAll(SettingsFile());
        const QString diaryBefore = DiaryFolder();

        // The QPointer becomes null once the opened dialog is destroyed, which is how a closing OK
        // is seen after settling.
        QPointer<frmTimerOptions> dialog = frmTimerOptions::Open(nullptr);
        dialog->chkRepeatSound()->setChecked(true);
        dialog->chkLogfileByDate()->setChecked(true);
        dialog->txtDataPath()->setText(path(QStringLiteral("changed.csv")));
        dialog->Text1()->setText(typed(folder));
        dialog->cmdOK()->click();
        m_platform->prompter.drain();
        TimerPlatform::settle();

        // Exactly one OK-only box with this title and text, and the dialog stays open with the
        // corrected folder text.
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box &box = m_platform->prompter.asked.first();
        QCOMPARE(box.title, QStringLiteral("Diary Datapath does not exist"));
        QCOMPARE(box.text, QStringLiteral("Diary Datapath is not valid - the path does not exist"));
        QCOMPARE(box.buttons, Prompter::Buttons::Ok);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->Text1()->text(), typed(shown));
        QCOMPARE(readAll(SettingsFile()), before);
        QCOMPARE(DiaryFolder(), diaryBefore);
        QCOMPARE(CsvFile(), path(QStringLiteral("timerlog.csv")));
        QVERIFY(!modTimer::Options().repeatSound);

        // Put right, the same OK closes the dialog and everything is written.
        const QString diary = path(QStringLiteral("diary"));
        QVERIFY(QDir().mkpath(diary));
        dialog->Text1()->setText(diary);
        dialog->cmdOK()->click();
        TimerPlatform::settle();
        QVERIFY(!dialog);
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(setting("diary", "dataPath"), diary + QLatin1Char('/'));
        QCOMPARE(setting("sound", "RepeatSound"), QStringLiteral("1"));
        QCOMPARE(setting("logging", "csvfile"), path(QStringLiteral("changed.csv")));
        QVERIFY(modTimer::Options().repeatSound);
    }

    // Cancel destroys the dialog and writes nothing. It raises no prompt, even with a missing
    // diary folder typed.
    void cancelWritesNothing() {
        const QByteArray before = readAll(SettingsFile());
        QPointer<frmTimerOptions> dialog = frmTimerOptions::Open(nullptr);
        dialog->chkRepeatSound()->setChecked(true);
        dialog->Text1()->setText(path(QStringLiteral("nowhere")));
        dialog->cmdCancel()->click();
        TimerPlatform::settle();
        QVERIFY(!dialog);
        QCOMPARE(readAll(SettingsFile()), before);
        QVERIFY(!modTimer::Options().repeatSound);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Rows give the boxes ticked before OK and the list index, where -1 leaves the dated log off.
    // No row ticks both Flash and Close, so every ticked box can survive OK.
    void reopeningShowsWhatOkKept_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("entry"); // -1: no dated log
        QTest::newRow("some on, monthly")
            << QStringList{"chkRepeatSound", "chkHideNotClosed", "chkCloseFinished", "chkStartMinimized"}
            << 2;
        QTest::newRow("others on, no dated log") << QStringList{"chkLoadPrevious", "chkClearRunFileOnStart",
                                                                "chkLaunchMinimized", "chkFlashTimers"}
                                                 << -1;
        QTest::newRow("notification only") << QStringList{"chkDesktopNotification"} << 0;
        QTest::newRow("none, daily") << QStringList{} << 0;
    }

    // Names with spaces are used. After OK the values in force are reset and read back from the
    // settings file as the next start would read them, and a new dialog must show the same
    // choices.
    void reopeningShowsWhatOkKept() {
        QFETCH(QStringList, ticked);
        QFETCH(int, entry);
        const QString diary = path(QStringLiteral("my diary"));
        QVERIFY(QDir().mkpath(diary));
        const QString csv = path(QStringLiteral("my records.csv"));
        {
            QPointer<frmTimerOptions> dialog = frmTimerOptions::Open(nullptr);
            for (const Switch &s : kSwitches)
                box(dialog, s.box)->setChecked(ticked.contains(QString::fromLatin1(s.box)));
            dialog->chkLogfileByDate()->setChecked(entry >= 0);
            if (entry >= 0)
                dialog->cmbDateType()->setCurrentIndex(entry);
            dialog->txtDataPath()->setText(csv);
            dialog->Text1()->setText(diary);
            dialog->cmdOK()->click();
            TimerPlatform::settle();
            QVERIFY(!dialog);
        }
        // What the next start reads too: the values in force are read again from the file.
        resetProgramValues();
        SetCsvFile(ReadCsvFileSetting());
        InitDiary(SettingsFile());
        frmTimerOptions again;
        again.load();
        QStringList expected = ticked;
        QStringList shown = tickedBoxes(&again);
        // Both lists are sorted because tickedBoxes follows kSwitches order while the rows do not.
        expected.sort();
        shown.sort();
        QCOMPARE(shown, expected);
        QCOMPARE(again.chkLogfileByDate()->isChecked(), entry >= 0);
        if (entry >= 0)
            QCOMPARE(again.cmbDateType()->currentIndex(), entry);
        QCOMPARE(again.txtDataPath()->text(), csv);
        QCOMPARE(again.Text1()->text(), diary + QLatin1Char('/'));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTimerOptions)
#include "tst_timeroptions.moc"
