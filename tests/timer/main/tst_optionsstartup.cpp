// The Startup Options dialog: what it shows, its list buttons and what OK and Cancel keep.
#include "layoutcheck.h"
#include "timerfixture.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "timer/main/frmoptionsstartup.h"
#include "timer/main/programvalues.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Collects the item texts in row order. An empty list gives an empty QStringList, which matches
// the empty expected rows.
QStringList entries(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Reads one key from the [general] section of the settings file, so ok can check what OK wrote.
QString general(const char *key) {
    return ReadINI(SettingsFile(), QStringLiteral("general"), QString::fromLatin1(key));
}

} // namespace

class TestOptionsStartup : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

    // The list file sits under the platform's folder, so each test starts without one unless it
    // writes it.
    QString listFile() const { return m_platform->path(QStringLiteral("STARTUP.TXT")); }

    // These two Program() switches choose which option load() checks. The load rows show that when
    // both are set, the list option wins.
    void setSwitches(bool loadPrevious, bool launchList) {
        Program().loadPrevious = loadPrevious;
        Program().launchStartupList = launchList;
    }

private Q_SLOTS:
    // Program() keeps its values after the platform is deleted, so init and cleanup both reset the
    // switches and the list path. Each test then starts at option 0 with the fixture's list file.
    void init() {
        m_platform = new TimerPlatform;
        Program().startupListFile = listFile();
        setSwitches(false, false);
    }
    void cleanup() {
        setSwitches(false, false);
        delete m_platform;
        m_platform = nullptr;
    }

    void texts() {
        frmOptionsStartup dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Startup Options for Timer"));
        QCOMPARE(dialog.optStartup(0)->text(), QStringLiteral("Do Not Launch Any Timers"));
        QCOMPARE(dialog.optStartup(1)->text(), QStringLiteral("Launch any Previously Running Timers"));
        QCOMPARE(dialog.optStartup(2)->text(), QStringLiteral("Launch these Timers Only"));
        // The radio button's object name matches the accessor, so it can be found by name.
        QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("optStartup(2)")), dialog.optStartup(2));
        QCOMPARE(dialog.cmdAdd()->toolTip(), QStringLiteral("Add an existing Timer to the list"));
        QCOMPARE(dialog.cmdRemove()->toolTip(),
                 QStringLiteral("NOTE - only removes from startup list, does NOT delete from disk"));
        QCOMPARE(dialog.cmdAddAll()->text(), QStringLiteral("Add All"));
        QCOMPARE(dialog.cmdClearList()->text(), QStringLiteral("Clear List"));
        QVERIFY(dialog.isModal());
    }

    // A long entry is written so the list has something wide to show. Any control CutControls
    // reports is joined into the failure message.
    void textsFit() {
        QVERIFY(writeAll(listFile(), "A timer with a rather long name for the list\r\nTea\r\n"));
        frmOptionsStartup dialog;
        dialog.load();
        dialog.show();
        const QStringList cut = CutControls(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // An empty list column means no file is written at all. The blank-line row shows that empty
    // and whitespace-only lines are dropped on load, so "Tea, blank, spaces, Coffee" shows as two
    // entries.
    void load_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("loadPrevious");
        QTest::addColumn<bool>("launchList");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("option");
        QTest::newRow("nothing") << QByteArray() << false << false << QStringList{} << 0;
        QTest::newRow("previous timers") << QByteArray("Tea\r\n") << true << false << QStringList{"Tea"} << 1;
        QTest::newRow("the list, blank lines left out") << QByteArray("Tea\r\n\r\n  \r\nCoffee\r\n") << false
                                                        << true << QStringList{"Tea", "Coffee"} << 2;
        QTest::newRow("both switches: the list wins")
            << QByteArray("Tea\r\n") << true << true << QStringList{"Tea"} << 2;
    }

    void load() {
        QFETCH(QByteArray, list);
        QFETCH(bool, loadPrevious);
        QFETCH(bool, launchList);
        QFETCH(QStringList, shown);
        QFETCH(int, option);
        if (!list.isEmpty())
            QVERIFY(writeAll(listFile(), list));
        setSwitches(loadPrevious, launchList);
        frmOptionsStartup dialog;
        dialog.load();
        QCOMPARE(entries(dialog.lstTimers()), shown);
        // When there are entries, load() selects the first row.
        if (!shown.isEmpty())
            QCOMPARE(dialog.lstTimers()->currentRow(), 0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dialog.optStartup(i)->isChecked(), i == option);
        // The list and its buttons are for the third option only.
        for (QWidget *w :
             std::initializer_list<QWidget *>{dialog.lstTimers(), dialog.cmdAdd(), dialog.cmdRemove(),
                                              dialog.cmdAddAll(), dialog.cmdClearList()})
            QCOMPARE(w->isEnabled(), option == 2);
        // Clicking the opposite option flips the enabled state. With option 2 loaded, clicking 0
        // disables the list; with option 0 or 1, clicking 2 enables it.
        dialog.optStartup(option == 2 ? 0 : 2)->click();
        QCOMPARE(dialog.lstTimers()->isEnabled(), option != 2);
        QCOMPARE(dialog.cmdClearList()->isEnabled(), option != 2);
    }

    // The input column is the queued answer for the input box. The selected column is the row made
    // current before the click. The add-all row expects Tea and Coffee to be replaced by the .tmr
    // files in MyTimers, whatever the case of the extension. Only the last extension is cut, as in
    // Tea.STARTUP, and notes.txt is left out.
    void listButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("input"); // "<cancel>" cancels the box
        QTest::addColumn<int>("selected");  // row selected first, -1 none
        QTest::addColumn<QStringList>("after");
        // An added name is kept exactly as typed, with its leading space and extension, and
        // appended after the last entry.
        QTest::newRow("add at the end, as typed")
            << "cmdAdd"
            << " Soup.tmr" << 0 << QStringList{"Tea", "Coffee", " Soup.tmr"};
        QTest::newRow("add, cancelled") << "cmdAdd"
                                        << "<cancel>" << 0 << QStringList{"Tea", "Coffee"};
        QTest::newRow("add, empty answer") << "cmdAdd"
                                           << "" << 0 << QStringList{"Tea", "Coffee"};
        QTest::newRow("remove the selected") << "cmdRemove"
                                             << "" << 1 << QStringList{"Tea"};
        QTest::newRow("remove with none selected") << "cmdRemove"
                                                   << "" << -1 << QStringList{"Tea", "Coffee"};
        QTest::newRow("add all: every timer file") << "cmdAddAll"
                                                   << "" << 0 << QStringList{"Bread", "soup", "Tea.STARTUP"};
        QTest::newRow("clear") << "cmdClearList"
                               << "" << 0 << QStringList{};
    }

    void listButtons() {
        QFETCH(QString, button);
        QFETCH(QString, input);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        QVERIFY(writeAll(listFile(), "Tea\r\nCoffee\r\n"));
        // The folder add-all scans. It holds three timer files with mixed-case extensions and one
        // non-timer file.
        QVERIFY(QDir().mkpath(m_platform->path(QStringLiteral("MyTimers"))));
        for (const char *name : {"soup.TMR", "Bread.tmr", "Tea.STARTUP.TMR", "notes.txt"})
            QVERIFY(
                writeAll(m_platform->path(QStringLiteral("MyTimers/") + QLatin1String(name)), "Title=x\r\n"));
        setSwitches(false, true);
        frmOptionsStartup dialog;
        dialog.load();
        // setCurrentRow(-1) leaves no current row. clearSelection also makes sure no item stays
        // selected for the remove-with-none row.
        dialog.lstTimers()->setCurrentRow(selected);
        if (selected < 0)
            dialog.lstTimers()->clearSelection();
        // Queues the answer for the next input box. std::nullopt makes the box count as cancelled.
        m_platform->prompter.answerInput(input == QLatin1String("<cancel>") ? std::nullopt
                                                                            : std::optional<QString>(input));
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(entries(dialog.lstTimers()), after);
        if (button == QLatin1String("cmdAdd")) {
            // A single click on Add asks exactly once, with this text.
            QCOMPARE(m_platform->prompter.inputPrompts,
                     QStringList{
                         "Enter the name of the timer to add to the list of startup files. Note - you dont "
                         "need to include Path or Extension"});
        }
        // Only OK writes the list; a removed entry's file stays.
        QCOMPARE(readAll(listFile()), QByteArray("Tea\r\nCoffee\r\n"));
        QVERIFY(QFile::exists(m_platform->path(QStringLiteral("MyTimers/soup.TMR"))));
    }

    // The expected INI values are the strings "0" or "1". listKey is empty unless option 2 is
    // picked, and ok() replaces "{list}" with the list file path. The expected file keeps "Old"
    // unless the list option is saved.
    void ok_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("loadPrevious"); // written values
        QTest::addColumn<QString>("launchList");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<QByteArray>("listFile");
        const QByteArray old("Old\r\n");
        QTest::newRow("none") << 0 << "0"
                              << "0" << QString() << old;
        QTest::newRow("previous timers") << 1 << "1"
                                         << "0" << QString() << old;
        QTest::newRow("the list") << 2 << "0"
                                  << "1"
                                  << "{list}" << QByteArray("Tea\r\nSoup\r\n");
    }

    void ok() {
        QFETCH(int, option);
        QFETCH(QString, loadPrevious);
        QFETCH(QString, launchList);
        QFETCH(QString, listKey);
        QFETCH(QByteArray, listFile);
        // The list had one entry; the user picks the list, edits it, then picks `option`.
        QVERIFY(writeAll(this->listFile(), "Old\r\n"));
        // With both switches on, load() starts at option 2, so the list buttons are enabled for
        // the edits that follow.
        setSwitches(true, true);
        frmOptionsStartup dialog;
        dialog.load();
        dialog.cmdClearList()->click();
        m_platform->prompter.answerInput(QStringLiteral("Tea"));
        dialog.cmdAdd()->click();
        // A whitespace-only entry is put straight into the list. The expected "Tea\r\nSoup\r\n"
        // shows that OK drops it when writing.
        dialog.lstTimers()->addItem(QStringLiteral("   "));
        m_platform->prompter.answerInput(QStringLiteral("Soup"));
        dialog.cmdAdd()->click();
        // The option is picked only after the list has been edited, so options 0 and 1 must leave
        // the file untouched despite the edits.
        dialog.optStartup(option)->click();
        dialog.cmdOK()->click();

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(general("LoadPrevious"), loadPrevious);
        QCOMPARE(general("LaunchStartupList"), launchList);
        QCOMPARE(general("StartupList"), listKey.replace(QStringLiteral("{list}"), this->listFile()));
        // OK also updates the in-memory switches, not just the INI file.
        QCOMPARE(Program().loadPrevious, option == 1);
        QCOMPARE(Program().launchStartupList, option == 2);
        QCOMPARE(readAll(this->listFile()), listFile);
    }

    // Removing the fourth of four rows must leave a three-line file, so OK rewrites the file
    // rather than appending to it.
    void okReplacesTheWholeList() {
        QVERIFY(writeAll(listFile(), "One\r\nTwo\r\nThree\r\nFour\r\n"));
        setSwitches(false, true);
        frmOptionsStartup dialog;
        dialog.load();
        dialog.lstTimers()->setCurrentRow(3);
        dialog.cmdRemove()->click();
        dialog.cmdOK()->click();
        QCOMPARE(readAll(listFile()), QByteArray("One\r\nTwo\r\nThree\r\n"));
        // Nothing is left beside it from the write.
        QCOMPARE(QDir(m_platform->folder()).entryList({QStringLiteral("STARTUP.TXT*")}, QDir::Files),
                 QStringList{QStringLiteral("STARTUP.TXT")});
    }

    // A folder made at the list path makes the write fail. Exactly one message must be shown,
    // naming the path, and the folder must still be there afterwards.
    void listThatCannotBeWrittenIsReported() {
        // A folder where the list file should be: the write fails and says so.
        QVERIFY(QDir().mkpath(listFile()));
        setSwitches(false, true);
        frmOptionsStartup dialog;
        dialog.load();
        dialog.lstTimers()->addItem(QStringLiteral("Tea"));
        dialog.cmdOK()->click();
        // Runs any queued prompts so that the message from the failed write is recorded in asked.
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QVERIFY(m_platform->prompter.asked[0].text.startsWith(
            QStringLiteral("Could not save the startup list ") + listFile()));
        QVERIFY(QFileInfo(listFile()).isDir());
    }

    // Both the option and the list are changed before Cancel. The settings bytes are captured
    // beforehand, so any rewrite of the file, even with equal values, would show up.
    void cancelChangesNothing() {
        QVERIFY(writeAll(listFile(), "Tea\r\n"));
        setSwitches(true, false);
        const QByteArray settings = readAll(SettingsFile());
        frmOptionsStartup dialog;
        dialog.load();
        dialog.optStartup(2)->click();
        dialog.cmdClearList()->click();
        dialog.cmdCancel()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(readAll(SettingsFile()), settings);
        QCOMPARE(readAll(listFile()), QByteArray("Tea\r\n"));
        QVERIFY(Program().loadPrevious);
        QVERIFY(!Program().launchStartupList);
    }
};

QTEST_MAIN(TestOptionsStartup)
#include "tst_optionsstartup.moc"
