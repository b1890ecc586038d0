// The Daily Alarm Options dialog: what it shows from the settings and what OK keeps, the reload
// time above all, which must hold after the next start too.
#include "layoutcheck.h"
#include "timerfixture.h"

#include "support/ini.h"
#include "timer/main/frmalarmoptions.h"
#include "timer/main/programvalues.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Pairs a key of the alarms section with the object name of the check box that shows it.
struct Switch {
    const char *key;
    const char *box;
};
// The seven switches, in the order tickedBoxes() reports them; every expected list in the tests
// follows this order.
const Switch kSwitches[] = {
    {"SoundAlarm", "chkSound"},
    {"PopupWindow", "chkWindow"},
    {"LogAlarmsToDiary", "chkLogDiary"},
    {"LoadAtStartup", "chkLoadStartup"},
    {"LoadAlarmsHidden", "chkLoadAlarmsHidden"},
    {"WarnIfTimePassed", "chkWarnIfTimePassed"},
    {"ReloadAlarmsMidnight", "chkReloadMidnight"},
};

QString alarms(const char *key) {
    return ReadINI(SettingsFile(), QStringLiteral("alarms"), QString::fromLatin1(key));
}

// When a write fails, QVERIFY records it and returns only from this helper, so the calling test
// carries on and is already marked failed.
void store(const char *key, const QString &value) {
    QVERIFY(WriteINI(QStringLiteral("alarms"), QString::fromLatin1(key), value, SettingsFile()));
}

// Looks the box up by object name; the result is null when no box has that name.
QCheckBox *box(const QWidget *dialog, const char *name) {
    return dialog->findChild<QCheckBox *>(QString::fromLatin1(name));
}

QStringList tickedBoxes(const QWidget *dialog) {
    QStringList on;
    for (const Switch &s : kSwitches)
        if (box(dialog, s.box)->isChecked())
            on << QString::fromLatin1(s.box);
    return on;
}

} // namespace

class TestAlarmOptions : public QObject {
    Q_OBJECT

private:
    TimerPlatform *m_platform = nullptr;

private Q_SLOTS:
    // Program() is shared, so it is reset to defaults before and after each test.
    void init() {
        m_platform = new TimerPlatform;
        Program() = ProgramValues();
    }

    void cleanup() {
        // Lets dialogs that were opened with Open() and closed finish deleting before Program() is
        // reset and the platform goes.
        TimerPlatform::settle();
        Program() = ProgramValues();
        delete m_platform;
        m_platform = nullptr;
    }

    void texts() {
        frmAlarmOptions dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options for Daily Alarms"));
        QVERIFY(dialog.isModal());
        const QList<QPair<const char *, QString>> captions = {
            {"chkSound", "Sound Alarm"},
            {"chkWindow", "Popup Window"},
            {"chkLogDiary", "Record Event to diary"},
            {"chkLoadStartup", "Alarms are loaded on startup (if any are activated)"},
            {"chkLoadAlarmsHidden", "Alarms are loaded Hidden"},
            {"chkWarnIfTimePassed",
             "Warn me if an alarm time has already passed while loading the list of alarms"},
            {"chkReloadMidnight", "Reload Daily Alarms at"},
        };
        for (const auto &[name, caption] : captions) {
            // Checked first, so a missing box fails with its name instead of crashing on the next
            // line.
            QVERIFY2(box(&dialog, name), name);
            QCOMPARE(box(&dialog, name)->text(), caption);
        }
        // The frames group what happens when an alarm goes off and how the list is loaded.
        const auto frameOf = [&](const char *name) {
            // Each box's direct parent must be the group box whose title is compared.
            return qobject_cast<QGroupBox *>(box(&dialog, name)->parentWidget())->title();
        };
        for (const char *name : {"chkSound", "chkWindow", "chkLogDiary"})
            QCOMPARE(frameOf(name), QStringLiteral("When a Daily Alarm goes off"));
        for (const char *name :
             {"chkLoadStartup", "chkLoadAlarmsHidden", "chkWarnIfTimePassed", "chkReloadMidnight"})
            QCOMPARE(frameOf(name), QStringLiteral("When Loading the Daily Alarms"));
        QCOMPARE(dialog.chkReloadMidnight()->toolTip(),
                 QStringLiteral(
                     "Tick this option if you leave your on overnight and want the daily alarms reloaded"));
        // The accessor and the object name dtPickReload must lead to the same editor.
        QCOMPARE(dialog.findChild<QTimeEdit *>(QStringLiteral("dtPickReload")), dialog.dtPickReload());
        QCOMPARE(dialog.dtPickReload()->displayFormat(), QStringLiteral("HH:mm:ss"));
        QCOMPARE(dialog.dtPickReload()->toolTip(), QStringLiteral("Pick the Time you want to Alarm for"));
        QCOMPARE(dialog.cmdOK()->text(), QStringLiteral("OK"));
        QVERIFY(dialog.cmdOK()->isDefault());
        QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
    }

    void textsFit() {
        // Open() puts the dialog up itself; after close(), deleting it is left to the settle() in
        // cleanup().
        frmAlarmOptions *dialog = frmAlarmOptions::Open(nullptr);
        const QStringList cut = CutControls(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        dialog->close();
    }

    void opening_data() {
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QString>("others");
        QTest::addColumn<QStringList>("ticked");
        // Each row gives the keys set to " 1 ", the value written to every other key and the boxes
        // expected ticked. An empty value, 2 and 0 all leave a box off.
        QTest::newRow("all off") << QStringList{} << "0" << QStringList{};
        QTest::newRow("all missing") << QStringList{} << "<missing>" << QStringList{};
        QTest::newRow("numbers other than 1 are off") << QStringList{} << "2" << QStringList{};
        // One row per switch, so each key is shown to tick only its own box.
        for (const Switch &s : kSwitches)
            QTest::newRow(s.key) << QStringList{s.key} << "0" << QStringList{s.box};
    }

    void opening() {
        QFETCH(QStringList, on);
        QFETCH(QString, others);
        QFETCH(QStringList, ticked);
        for (const Switch &s : kSwitches) {
            // The spaces show that the value is trimmed before it is read as 1.
            if (on.contains(QString::fromLatin1(s.key)))
                store(s.key, QStringLiteral(" 1 "));
            else if (others != QLatin1String("<missing>"))
                store(s.key, others);
            else
                store(s.key, QString());
        }
        // Set opposite to the file, so the check below proves load() takes the switch from the
        // file.
        Program().reloadAlarmsMidnight = !on.contains(QStringLiteral("ReloadAlarmsMidnight"));
        frmAlarmOptions dialog;
        dialog.load();
        QCOMPARE(tickedBoxes(&dialog), ticked);
        // The reload switch in force follows the file as the dialog reads it.
        QCOMPARE(Program().reloadAlarmsMidnight, on.contains(QStringLiteral("ReloadAlarmsMidnight")));
    }

    void pickerOnOpening_data() {
        QTest::addColumn<QString>("stored");  // glbTimeAlarmsReloaded, "<missing>" for none
        QTest::addColumn<QString>("inForce"); // the reload time in force
        QTest::addColumn<QString>("shown");
        // A stored time wins over the one in force, and a one-digit hour such as 6:45:00 is read
        // as 06:45:00.
        QTest::newRow("stored") << "07:30:15"
                                << "00:00:00"
                                << "07:30:15";
        QTest::newRow("one-digit hour") << "0:00:00"
                                        << "05:00:00"
                                        << "00:00:00";
        QTest::newRow("one-digit hour, morning") << "6:45:00"
                                                 << "05:00:00"
                                                 << "06:45:00";
        // A missing, unreadable or out-of-range stored time falls back to the time in force. That
        // time may itself have a one-digit hour: 5:15:00 shows as 05:15:00.
        QTest::newRow("missing: the time in force") << "<missing>"
                                                    << "05:15:00"
                                                    << "05:15:00";
        QTest::newRow("unreadable: the time in force") << "half past"
                                                       << "05:15:00"
                                                       << "05:15:00";
        QTest::newRow("out of range: the time in force") << "25:00:00"
                                                         << "5:15:00"
                                                         << "05:15:00";
    }

    void pickerOnOpening() {
        QFETCH(QString, stored);
        QFETCH(QString, inForce);
        QFETCH(QString, shown);
        if (stored != QLatin1String("<missing>"))
            store("glbTimeAlarmsReloaded", stored);
        Program().alarmReloadTime = inForce;
        frmAlarmOptions dialog;
        dialog.load();
        QCOMPARE(dialog.dtPickReload()->time().toString(QStringLiteral("HH:mm:ss")), shown);
    }

    void okWritesTheSwitches_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }

    void okWritesTheSwitches() {
        QFETCH(bool, on);
        // The file and Program() start opposite to the boxes, so OK has to change every key and
        // both Program switches.
        for (const Switch &s : kSwitches)
            store(s.key, on ? QStringLiteral("0") : QStringLiteral("1"));
        Program().loadAlarmsAtStartup = !on;
        frmAlarmOptions dialog;
        dialog.load();
        for (const Switch &s : kSwitches)
            box(&dialog, s.box)->setChecked(on);
        dialog.cmdOK()->click();
        // OK hides the dialog and ends it as Accepted.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (const Switch &s : kSwitches)
            QCOMPARE(alarms(s.key), on ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(Program().reloadAlarmsMidnight, on);
        QCOMPARE(Program().loadAlarmsAtStartup, on);
    }

    void reloadTimeGoesToBothKeys() {
        store("ReloadAlarmsMidnight", QStringLiteral("0"));
        // A one-digit hour is stored beforehand, so the padded 03:05:09 below shows the form OK
        // writes.
        store("glbTimeAlarmsReloaded", QStringLiteral("0:00:00"));
        frmAlarmOptions dialog;
        dialog.load();
        dialog.chkReloadMidnight()->setChecked(true);
        dialog.dtPickReload()->setTime(QTime(3, 5, 9));
        dialog.cmdOK()->click();
        QCOMPARE(alarms("ReloadAlarmsMidnight"), QStringLiteral("1"));
        QCOMPARE(alarms("glbTimeAlarmsReloaded"), QStringLiteral("03:05:09"));
        // The key start-up reads: the time holds after the next start.
        QCOMPARE(alarms("TimeAlarmsReloaded"), QStringLiteral("03:05:09"));
        QVERIFY(Program().reloadAlarmsMidnight);
        QCOMPARE(Program().alarmReloadTime, QStringLiteral("03:05:09"));
        // Clearing Program() and rereading the start-up values shows that the time and the switch
        // come back from the file alone.
        Program() = ProgramValues();
        ReadStartValues();
        ReadMainWindowSwitches();
        QCOMPARE(Program().alarmReloadTime, QStringLiteral("03:05:09"));
        QVERIFY(Program().reloadAlarmsMidnight);
    }

    void untickingKeepsTheReloadTime() {
        store("ReloadAlarmsMidnight", QStringLiteral("1"));
        store("glbTimeAlarmsReloaded", QStringLiteral("04:00:00"));
        store("TimeAlarmsReloaded", QStringLiteral("04:00:00"));
        Program().alarmReloadTime = QStringLiteral("04:00:00");
        {
            frmAlarmOptions dialog;
            dialog.load();
            // load() has taken the switch as ticked from the file.
            QVERIFY(Program().reloadAlarmsMidnight);
            // A new time is picked and then the switch is unticked. OK writes 0, but the time keys
            // and the time in force stay at 04:00:00, and the 09:00 picked here is dropped.
            dialog.dtPickReload()->setTime(QTime(9, 0, 0));
            dialog.chkReloadMidnight()->setChecked(false);
            dialog.cmdOK()->click();
        }
        QCOMPARE(alarms("ReloadAlarmsMidnight"), QStringLiteral("0"));
        QVERIFY(!Program().reloadAlarmsMidnight);
        QCOMPARE(Program().alarmReloadTime, QStringLiteral("04:00:00"));
        QCOMPARE(alarms("glbTimeAlarmsReloaded"), QStringLiteral("04:00:00"));
        QCOMPARE(alarms("TimeAlarmsReloaded"), QStringLiteral("04:00:00"));
        frmAlarmOptions again;
        again.load();
        // A fresh dialog shows what was kept: the box unticked and 04:00 in the picker.
        QVERIFY(!again.chkReloadMidnight()->isChecked());
        QCOMPARE(again.dtPickReload()->time(), QTime(4, 0, 0));
    }

    void reopeningShowsWhatOkKept() {
        // The dialog Open() returns is gone after OK and settle(), which the QPointer check below
        // shows.
        QPointer<frmAlarmOptions> dialog = frmAlarmOptions::Open(nullptr);
        const QStringList ticked{"chkWindow", "chkLoadAlarmsHidden", "chkReloadMidnight"};
        for (const Switch &s : kSwitches)
            box(dialog, s.box)->setChecked(ticked.contains(QString::fromLatin1(s.box)));
        dialog->dtPickReload()->setTime(QTime(23, 59, 30));
        dialog->cmdOK()->click();
        TimerPlatform::settle();
        QVERIFY(!dialog);
        // Program() is reset so the second dialog can only show what OK wrote to the file.
        Program() = ProgramValues();
        frmAlarmOptions again;
        again.load();
        QCOMPARE(tickedBoxes(&again), ticked);
        QCOMPARE(again.dtPickReload()->time(), QTime(23, 59, 30));
    }

    void cancelWritesNothing() {
        const QByteArray before = readAll(SettingsFile());
        // Set here so the checks below can see that Cancel left both the time in force and the
        // switch as they were.
        Program().alarmReloadTime = QStringLiteral("00:00:00");
        QPointer<frmAlarmOptions> dialog = frmAlarmOptions::Open(nullptr);
        dialog->chkReloadMidnight()->setChecked(true);
        dialog->dtPickReload()->setTime(QTime(1, 2, 3));
        dialog->chkSound()->setChecked(true);
        dialog->cmdCancel()->click();
        TimerPlatform::settle();
        QVERIFY(!dialog);
        // Byte for byte as before, though the picker and two boxes were changed.
        QCOMPARE(readAll(SettingsFile()), before);
        QCOMPARE(Program().alarmReloadTime, QStringLiteral("00:00:00"));
        QVERIFY(!Program().reloadAlarmsMidnight);
    }
};

QTEST_MAIN(TestAlarmOptions)
#include "tst_alarmoptions.moc"
