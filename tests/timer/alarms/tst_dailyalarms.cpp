// The daily alarm list: reading its lines, loading it as alarm windows, unloading it and the daily
// reload.
#include "timerfixture.h"

#include "support/clog.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/timetext.h"
#include "timer/alarms/alarmlist.h"
#include "timer/alarms/dailyalarms.h"
#include "timer/alarms/frmalarmedit.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/main/frmmain.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/programvalues.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimeZone>
#include <QtTest>

#include <memory>

using Schedule = QList<QPair<QString, bool>>; // check time (ISO), due then

// Each test starts from a fresh TimerPlatform and from fresh program values, with the fixture
// clock at 10:00:00 unless the test sets it; alarms.lis is written per test with putList.
class TestDailyAlarms : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TimerPlatform> m_platform;

    // Writes the list to alarms.lis in the platform's folder, the file LoadAlarms reads in these
    // tests.
    void putList(const QByteArray &bytes) {
        QVERIFY(writeAll(m_platform->path(QStringLiteral("alarms.lis")), bytes));
    }
    // Writes a key in the [alarms] section of the fixture's settings file, which the loader reads
    // for its options.
    static void setAlarmSetting(const char *key, const char *value) {
        WriteINI(QStringLiteral("alarms"), QString::fromLatin1(key), QString::fromLatin1(value),
                 SettingsFile());
    }
    // The captions of the live timers, oldest first.
    static QStringList openCaptions() {
        QStringList captions;
        for (const QPointer<frmTimer> &w : TimerCollection::TimerWindows())
            captions.prepend(w->state().caption);
        return captions;
    }
    // Returns the first live timer with that caption, or nullptr; the callers here use the result
    // at once, so the caption must be open.
    static frmTimer *openTimer(const QString &caption) {
        for (const QPointer<frmTimer> &w : TimerCollection::TimerWindows())
            if (w->state().caption == caption)
                return w;
        return nullptr;
    }
    // An autostarted stopwatch begun at 10:00:00 stands for a timer the user started, which
    // loading, unloading and reloading must leave open.
    static frmTimer *stopwatch(const QString &caption) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Stopwatch;
        a.caption = caption;
        a.start = QStringLiteral("10:00:00");
        a.autostart = true;
        return CreateTimerWindow(a);
    }

    // Four lines: three active alarms at 08:30, 12:00 and 17:00, and an inactive one at 15:00; the
    // last one's details hold a comma.
    static const QByteArray kDayList;

private Q_SLOTS:
    void init() {
        m_platform = std::make_unique<TimerPlatform>();
        QString log = m_platform->path(QStringLiteral("timer.log"));
        QString err = m_platform->path(QStringLiteral("timer_err.log"));
        QString temp;
        Log::shared().init(log, err, temp, true, 1);
        // Reload tests change Program()'s reloadAlarmsMidnight and alarmReloadTime, so every test
        // starts again from ProgramValues().
        Program() = ProgramValues();
    }
    void cleanup() {
        // Deleting the platform deletes the timer windows left open; settle then delivers any
        // deletions still posted.
        m_platform.reset();
        TimerPlatform::settle();
    }

    // An empty expected time means ParseClockTime gives no value. The rows accept hours of one or
    // two ASCII digits from 0 to 23, minutes of exactly two digits below 60 and seconds of two
    // digits, with blanks allowed only around the time.
    void parseClockTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time"); // empty: not a time
        QTest::newRow("two-digit hour") << "08:30:00"
                                        << "08:30:00";
        QTest::newRow("one-digit hour") << "8:30:00"
                                        << "08:30:00";
        QTest::newRow("midnight, short") << "0:00:00"
                                         << "00:00:00";
        QTest::newRow("blanks around") << "  23:59:59 "
                                       << "23:59:59";
        QTest::newRow("hour 24") << "24:00:00"
                                 << "";
        QTest::newRow("one-digit minute") << "8:3:00"
                                          << "";
        QTest::newRow("no seconds") << "08:30"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters") << "ab:cd:ef"
                                 << "";
        QTest::newRow("three-digit hour") << "008:30:00"
                                          << "";
        QTest::newRow("minute 60") << "8:60:00"
                                   << "";
        // An Arabic-Indic digit counts as a digit in Unicode but is refused here.
        QTest::newRow("other digits") << QStringLiteral("\u0668:30:00") << "";
        QTest::newRow("colons only") << "::::::"
                                     << "";
        QTest::newRow("colon for a digit") << "8:30:0:"
                                           << "";
        QTest::newRow("sign") << "+8:30:00"
                              << "";
        QTest::newRow("blank inside") << "8: 30:00"
                                      << "";
    }
    void parseClockTime() {
        QFETCH(QString, text);
        QFETCH(QString, time);
        const std::optional<QTime> parsed = ParseClockTime(text);
        QCOMPARE(parsed ? parsed->toString(QStringLiteral("HH:mm:ss")) : QString(), time);
    }

    // The flag is the first character after leading blanks, and the time follows ", ". The details
    // are everything after the one character that ends the time, with commas and blanks kept.
    void readAlarmLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("time"); // empty: no time
        QTest::addColumn<QString>("details");
        QTest::newRow("active") << "1, 08:30:00,Start Work"
                                << "1"
                                << "08:30:00"
                                << "Start Work";
        QTest::newRow("inactive") << "0, 15:00:00,Tea"
                                  << "0"
                                  << "15:00:00"
                                  << "Tea";
        QTest::newRow("greyed") << "2, 15:00:00,Tea"
                                << "2"
                                << "15:00:00"
                                << "Tea";
        QTest::newRow("commas in details") << "1, 12:00:00,Lunch, then a walk, then mail"
                                           << "1"
                                           << "12:00:00"
                                           << "Lunch, then a walk, then mail";
        QTest::newRow("empty details") << "1, 12:00:00,"
                                       << "1"
                                       << "12:00:00"
                                       << "";
        QTest::newRow("details keep their blanks") << "1, 12:00:00, two  spaces "
                                                   << "1"
                                                   << "12:00:00"
                                                   << " two  spaces ";
        QTest::newRow("one-digit hour") << "1, 8:30:00,Start Work"
                                        << "1"
                                        << "08:30:00"
                                        << "Start Work";
        QTest::newRow("one-digit hour, commas") << "1, 8:30:00,a,b"
                                                << "1"
                                                << "08:30:00"
                                                << "a,b";
        QTest::newRow("leading blanks") << "  1, 08:30:00,Early"
                                        << "1"
                                        << "08:30:00"
                                        << "Early";
        QTest::newRow("no comma after the time") << "1, 8:30:00"
                                                 << "1"
                                                 << "08:30:00"
                                                 << "";
        // The character after "08:30:00" is a blank here rather than a comma, and it is dropped
        // all the same, leaving "Memo".
        QTest::newRow("blank in column 12") << "1, 08:30:00 Memo"
                                            << "1"
                                            << "08:30:00"
                                            << "Memo";
        // The line is too short to hold a time, so only the flag is read.
        QTest::newRow("too short") << "1, 08:3"
                                   << "1"
                                   << ""
                                   << "";
        QTest::newRow("flag only") << "1"
                                   << "1"
                                   << ""
                                   << "";
        // A time that cannot be read still leaves the details after it.
        QTest::newRow("time out of range") << "1, 25:00:00,Late"
                                           << "1"
                                           << ""
                                           << "Late";
        QTest::newRow("blank line") << ""
                                    << ""
                                    << ""
                                    << "";
    }
    void readAlarmLine() {
        QFETCH(QString, line);
        QFETCH(QString, flag);
        QFETCH(QString, time);
        QFETCH(QString, details);
        const AlarmLine read = ReadAlarmLine(line);
        // A null flag, from a blank line, compares as the empty string.
        QCOMPARE(read.flag.isNull() ? QString() : QString(read.flag), flag);
        QCOMPARE(read.time ? read.time->toString(QStringLiteral("HH:mm:ss")) : QString(), time);
        QCOMPARE(read.details, details);
        // active() holds only for the flag '1', so greyed '2' lines are not active.
        QCOMPARE(read.active(), flag == QLatin1String("1"));
    }

    void writtenLinesReadBack() {
        // AlarmLineText pads the hour to two digits and writes the details as given, commas
        // included.
        const QStringList lines{AlarmLineText(QLatin1Char('1'), QTime(8, 30), QStringLiteral("Start, Work")),
                                AlarmLineText(QLatin1Char('2'), QTime(0, 0), QString())};
        QCOMPARE(lines[0], QStringLiteral("1, 08:30:00,Start, Work"));
        const QString path = m_platform->path(QStringLiteral("alarms.lis"));
        QVERIFY(WriteAlarmList(path, lines));
        // Every line, the last one too, ends with CRLF; empty details leave the line ending in a
        // comma.
        QCOMPARE(readAll(path), QByteArray("1, 08:30:00,Start, Work\r\n2, 00:00:00,\r\n"));
        // Reading back gives the lines without their CRLF, and a missing file gives a value that
        // tests false.
        QCOMPARE(ReadAlarmList(path), lines);
        QVERIFY(!ReadAlarmList(m_platform->path(QStringLiteral("none.lis"))));
    }

    // At noon, of three active alarms only the afternoon one is still to come.
    void loadAtNoon() {
        // At 12:00:00 both the 08:30 alarm and the 12:00 alarm count as passed, the time equal to
        // now included. Tea is inactive and not counted, so "2 of 3" is reported and only the
        // 17:00 alarm loads.
        m_platform->clock.setNow(QStringLiteral("2026-12-12T12:00:00"));
        putList(kDayList);
        // Each option set here is checked below on the loaded alarm's state: sound on, no popup,
        // diary logging and a hidden window.
        setAlarmSetting("WarnIfTimePassed", "1");
        setAlarmSetting("SoundAlarm", "1");
        setAlarmSetting("PopupWindow", "0");
        setAlarmSetting("LogAlarmsToDiary", "1");
        setAlarmSetting("LoadAlarmsHidden", "1");

        LoadAlarms();
        m_platform->prompter.drain();

        QCOMPARE(openCaptions(), QStringList{QStringLiteral("Go Home, by bike")});
        const frmTimer *alarm = openTimer(QStringLiteral("Go Home, by bike"));
        const TimerState &s = alarm->state();
        QCOMPARE(s.kind(), TimerKind::Alarm);
        // The alarm stops at the list's time, counting down to it, with its caption locked.
        QCOMPARE(s.stop, QStringLiteral("17:00:00"));
        QCOMPARE(s.category, QStringLiteral("ALARM"));
        QVERIFY(s.captionLocked);
        QVERIFY(s.countDown);
        QVERIFY(s.soundOn);
        QVERIFY(!s.popupOn);
        QVERIFY(s.logDiary);
        QVERIFY(!s.restartOn);
        QVERIFY(!s.runOn);
        QVERIFY(!alarm->isVisible());
        QVERIFY(TimerCollection::AlarmsLoaded());

        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked[0].title, QStringLiteral("Some Alarms have already passed"));
        QCOMPARE(m_platform->prompter.asked[0].text,
                 QStringLiteral("There were  2 of  3 alarms not loaded because the time has already passed"));
    }

    void passedAlarmsQuietWithoutTheWarning() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T12:00:00"));
        putList(kDayList);
        setAlarmSetting("WarnIfTimePassed", "0");
        LoadAlarms();
        m_platform->prompter.drain();
        // With the warning off, the same single alarm loads and no box is recorded.
        QCOMPARE(openCaptions().size(), 1);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // A fresh platform folder has no alarms.lis, so nothing loads and AlarmsLoaded stays false.
    void noListLoadsNothing() {
        LoadAlarms();
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
        QVERIFY(!TimerCollection::AlarmsLoaded());
    }

    void loadingTwiceAsks_data() {
        QTest::addColumn<bool>("unloadFirst");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("alarms");
        QTest::newRow("No keeps one set") << false << false << 1;
        // Yes opens a second window for the 17:00 alarm beside the first.
        QTest::newRow("Yes loads a second set") << false << true << 2;
        QTest::newRow("after unloading, no question") << true << false << 1;
    }
    void loadingTwiceAsks() {
        QFETCH(bool, unloadFirst);
        QFETCH(bool, yes);
        QFETCH(int, alarms);
        m_platform->clock.setNow(QStringLiteral("2026-12-12T12:00:00"));
        putList(kDayList);
        setAlarmSetting("WarnIfTimePassed", "0");
        LoadAlarms();
        if (unloadFirst)
            UnloadDailyAlarms();
        // settle delivers the deletions from unloading before the windows are counted. The answer
        // is preset only after the first load, which asks nothing because the warning is off and
        // no set was loaded yet.
        TimerPlatform::settle();
        m_platform->prompter.answer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        LoadAlarms();
        m_platform->prompter.drain();
        QCOMPARE(openCaptions().size(), alarms);
        if (unloadFirst) {
            QVERIFY(m_platform->prompter.asked.isEmpty());
            return;
        }
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box &box = m_platform->prompter.asked[0];
        QCOMPARE(box.title, QStringLiteral("Alarms have already loaded"));
        QCOMPARE(box.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(box.text,
                 QStringLiteral("The alarms have already been loaded during this session.You can load "
                                "them again, but you may get 2 of the same alarms reminding you at the "
                                "same time.\r\n\r\nPress <Yes> to load the alarms again, or press <No> "
                                "to \r\nreturn to the alarm program."));
    }

    // Unloading closes the unfinished daily alarms and nothing the user started.
    void unloadKeepsTheUsersTimers() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T12:00:00"));
        putList("1, 12:00:02,Soon\r\n1, 17:00:00,Later\r\n");
        QVERIFY(stopwatch(QStringLiteral("My stopwatch")));
        LoadAlarms();
        // From 12:00:00, three ticks pass "Soon" at 12:00:02, which finishes; "Later" at 17:00
        // keeps running.
        m_platform->runSeconds(3); // "Soon" finishes and stays open as finished
        QVERIFY(openTimer(QStringLiteral("Soon"))->state().finished);

        UnloadDailyAlarms();
        TimerPlatform::settle();
        // Only the unfinished "Later" is closed; the finished alarm and the stopwatch stay, oldest
        // first.
        QCOMPARE(openCaptions(), (QStringList{QStringLiteral("My stopwatch"), QStringLiteral("Soon")}));
        QVERIFY(!TimerCollection::AlarmsLoaded());
    }

    // The panel stays as the user left it: kind, alarm time, restart and the program to run.
    void loadingLeavesThePanelAlone() {
        m_platform->clock.setNow(QStringLiteral("2026-12-12T12:00:00"));
        putList(kDayList);
        frmMain main;
        NewTimerPanel *panel = main.panel();
        // Values other than the defaults are set on the panel and in NextTimer(), so the checks
        // after the load can see them unchanged.
        panel->selectKind(1);
        panel->chkRestart()->setChecked(true);
        panel->dtPickUntil()->setTime(QTime(15, 47, 0));
        NextTimer().glbRunEXE = QStringLiteral("/usr/bin/true");

        LoadAlarms();
        QCOMPARE(openCaptions().size(), 1);
        QCOMPARE(panel->checkedKind(), 1);
        QVERIFY(panel->chkRestart()->isChecked());
        QCOMPARE(panel->dtPickUntil()->time(), QTime(15, 47, 0));
        QCOMPARE(NextTimer().glbRunEXE, QStringLiteral("/usr/bin/true"));
        // NextTimer() is program-wide, so its defaults are put back for the tests that follow.
        NextTimer() = NextTimerValues();
    }

    // Without a list, "Load Daily Alarms" has the user write one first and loads what was saved.
    void loadMenuWithoutAListOpensTheEditor() {
        // LoadAtStartup "1" keeps Save from asking the start-up question, and with the warning off
        // no box comes between the steps.
        setAlarmSetting("LoadAtStartup", "1");
        setAlarmSetting("WarnIfTimePassed", "0");
        frmMain main;
        main.menuAction(QStringLiteral("mnuLoadAlarms"))->trigger();
        TimerPlatform::settle();
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
        // Without a list, the menu opens the editor modally instead of loading, and no timers
        // exist yet.
        auto *editor = qobject_cast<frmAlarmEdit *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        // Row 3, initially "Finish Work" at 17:00, is given the details "Home".
        editor->txtAlarm(3)->setText(QStringLiteral("Home"));
        QTest::mouseClick(editor->cmdSave(), Qt::LeftButton);
        TimerPlatform::settle();
        // At 10:00 the initial rows at 10:30, 12:30 and 17:00 are still to come.
        QCOMPARE(openCaptions(), (QStringList{QStringLiteral("Coffee Break"), QStringLiteral("Lunchtime"),
                                              QStringLiteral("Home")}));

        // After unloading, the list exists, so the same menu loads the three alarms directly and
        // no editor opens.
        main.menuAction(QStringLiteral("mnuUnloadAlarms"))->trigger();
        TimerPlatform::settle();
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
        main.menuAction(QStringLiteral("mnuLoadAlarms"))->trigger();
        TimerPlatform::settle();
        QCOMPARE(openCaptions().size(), 3);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Each check is a tick at the given instant paired with whether check() reports the reload due
    // then. The reload is due on the first tick at or past that local date's reload time, and not
    // again for the same date.
    void reloadSchedule_data() {
        QTest::addColumn<QString>("reloadTime");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Schedule>("checks");
        QTest::newRow("midnight, ticks either side") << "00:00:00"
                                                     << "2026-12-12T23:59:59.950"
                                                     << Schedule{{"2026-12-13T00:00:00.050", true},
                                                                 {"2026-12-13T00:00:00.150", false},
                                                                 {"2026-12-13T00:00:01.050", false}};
        // A tick exactly at 08:00:00.000 counts as reaching the moment.
        QTest::newRow("a tick right on the moment")
            << "08:00:00"
            << "2026-12-12T07:59:59.900"
            << Schedule{{"2026-12-12T08:00:00.000", true}, {"2026-12-12T08:00:00.100", false}};
        QTest::newRow("nothing before the moment")
            << "08:00:00"
            << "2026-12-12T07:00:00"
            << Schedule{{"2026-12-12T07:30:00", false}, {"2026-12-12T07:59:59.999", false}};
        // After a gap over the moment, the first tick afterwards reloads, even hours late.
        QTest::newRow("a suspend over the moment")
            << "00:00:00"
            << "2026-12-12T22:00:00"
            << Schedule{{"2026-12-13T07:15:00", true}, {"2026-12-13T07:15:01", false}};
        // Three reload moments fall inside the gap, yet one reload is made; the next comes at the
        // following 03:00.
        QTest::newRow("a suspend of three days reloads once") << "03:00:00"
                                                              << "2026-12-12T22:00:00"
                                                              << Schedule{{"2026-12-15T09:00:00", true},
                                                                          {"2026-12-16T02:59:59", false},
                                                                          {"2026-12-16T03:00:00.100", true}};
        // Setting the clock back and passing 12:00 again does not reload a second time on the same
        // date.
        QTest::newRow("the clock set back over the moment") << "12:00:00"
                                                            << "2026-12-12T11:59:59.900"
                                                            << Schedule{{"2026-12-12T12:00:00.100", true},
                                                                        {"2026-12-12T11:59:00", false},
                                                                        {"2026-12-12T12:00:00.200", false}};
        QTest::newRow("ticks a second apart around the moment")
            << "08:00:00"
            << "2026-12-12T07:59:58.020"
            << Schedule{{"2026-12-12T07:59:59.020", false},
                        {"2026-12-12T08:00:00.020", true},
                        {"2026-12-12T08:00:01.020", false}};
        QTest::newRow("a minute's gap over the moment")
            << "08:00:00"
            << "2026-12-12T07:59:30"
            << Schedule{{"2026-12-12T08:00:30", true}, {"2026-12-12T08:00:31", false}};
        // A start already past that day's moment leaves that date without a reload.
        QTest::newRow("started after the moment")
            << "00:00:00"
            << "2026-12-12T00:00:00.500" << Schedule{{"2026-12-12T00:00:00.600", false}};
    }
    void reloadSchedule() {
        QFETCH(QString, reloadTime);
        QFETCH(QString, start);
        QFETCH(Schedule, checks);
        AlarmReloadSchedule schedule(QDateTime::fromString(start, Qt::ISODateWithMs));
        // ReloadTimeOfDay turns the text into the QTime that check compares against.
        const QTime time = ReloadTimeOfDay(reloadTime);
        for (const auto &[at, due] : checks)
            QVERIFY2(schedule.check(QDateTime::fromString(at, Qt::ISODateWithMs), time) == due,
                     qPrintable(at));
    }

    // A clock ticking every second through nights of 23 and 25 hours and zone changes: the reload
    // comes once per date of the local clock, when its face shows the reload time or has jumped
    // over it.
    void reloadOncePerLocalDate_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("startUtc");
        QTest::addColumn<int>("hours");    // ticked through
        QTest::addColumn<int>("changeAt"); // seconds after the start the zone changes; -1: never
        QTest::addColumn<QByteArray>("toZone");
        QTest::addColumn<QString>("reloadTime");
        QTest::addColumn<QStringList>("reloads"); // the face of the clock at each
        const QByteArray berlin = "Europe/Berlin";
        // Berlin is UTC+1 in winter, so the start shows 23:00. At 01:00 UTC the face jumps from
        // 02:00 to 03:00, so 02:30 never shows and the reload comes at 03:00.
        QTest::newRow("summer time begins, a time the night skips")
            << berlin << "2027-03-27T22:00:00Z" << 6 << -1 << QByteArray() << "02:30:00"
            << QStringList{"2027-03-28T03:00:00"};
        QTest::newRow("summer time begins, midnight")
            << berlin << "2027-03-27T22:00:00Z" << 6 << -1 << QByteArray() << "00:00:00"
            << QStringList{"2027-03-28T00:00:00"};
        // When summer time ends, 02:00 to 03:00 local time runs twice; only the first 02:30
        // reloads.
        QTest::newRow("summer time ends, a time the night has twice")
            << berlin << "2027-10-30T21:00:00Z" << 7 << -1 << QByteArray() << "02:30:00"
            << QStringList{"2027-10-31T02:30:00"};
        // 49 hours from 23:00 summer time span two local midnights with the 25-hour day between
        // them; each midnight reloads once.
        QTest::newRow("a day of 25 hours between two midnights")
            << berlin << "2027-10-30T21:00:00Z" << 49 << -1 << QByteArray() << "00:00:00"
            << QStringList{"2027-10-31T00:00:00", "2027-11-01T00:00:00"};
        // Starting at 20:00 UTC, the zone becomes UTC+9 after 60 seconds, so the face jumps from
        // 20:01 to 05:01 on the next date, over midnight, and reloads at once.
        QTest::newRow("a zone further east jumps over midnight")
            << QByteArray("UTC") << "2026-12-12T20:00:00Z" << 2 << 60 << QByteArray("Asia/Tokyo")
            << "00:00:00" << QStringList{"2026-12-13T05:01:00"};
        // Tokyo shows 23:59 at the start, so midnight comes at 60 seconds and reloads. At 120
        // seconds UTC shows the earlier date again, and when that clock reaches its midnight about
        // nine hours later, the date is one already reloaded, so nothing more is recorded.
        QTest::newRow("a zone further west brings back a date already reloaded")
            << QByteArray("Asia/Tokyo") << "2026-12-12T14:59:00Z" << 10 << 120 << QByteArray("UTC")
            << "00:00:00" << QStringList{"2026-12-13T00:00:00"};
    }

    void reloadOncePerLocalDate() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, startUtc);
        QFETCH(int, hours);
        QFETCH(int, changeAt);
        QFETCH(QByteArray, toZone);
        QFETCH(QString, reloadTime);
        QFETCH(QStringList, reloads);
        QTimeZone in(zone);
        QVERIFY(in.isValid());
        const QDateTime start = QDateTime::fromString(startUtc, Qt::ISODate);
        AlarmReloadSchedule schedule(start.toTimeZone(in));
        const QTime time = ReloadTimeOfDay(reloadTime);
        QStringList seen;
        // Ticks come once a second starting one second after the start; a zone change takes effect
        // on the tick it is set for.
        for (int second = 1; second <= hours * 3600; ++second) {
            if (second == changeAt)
                in = QTimeZone(toZone);
            // The instant moves by whole seconds in UTC; only how it is shown depends on the zone.
            const QDateTime now = start.addSecs(second).toTimeZone(in);
            if (schedule.check(now, time))
                seen << now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        QCOMPARE(seen, reloads);
    }

    void reloadTimeText() {
        QCOMPARE(ReloadTimeOfDay(QStringLiteral("0:00:00")), QTime(0, 0));
        QCOMPARE(ReloadTimeOfDay(QStringLiteral("00:00:00")), QTime(0, 0));
        // A one-digit hour is read like a two-digit one.
        QCOMPARE(ReloadTimeOfDay(QStringLiteral("6:05:00")), QTime(6, 5));
        // Empty or unreadable text gives midnight.
        QCOMPARE(ReloadTimeOfDay(QString()), QTime(0, 0));
        QCOMPARE(ReloadTimeOfDay(QStringLiteral("noon")), QTime(0, 0));
    }

    // Across midnight the main window's tick replaces yesterday's unfinished daily alarms with
    // today's, once, while the user's stopwatch runs on; while the reload's own message is open
    // the ticks go on and nothing reloads again.
    void reloadAcrossMidnight() {
        putList(kDayList);
        setAlarmSetting("WarnIfTimePassed", "1");
        m_platform->clock.setNow(QStringLiteral("2026-12-12T23:59:57"));
        Program().reloadAlarmsMidnight = true;
        // The reload time is given in its one-digit-hour form.
        Program().alarmReloadTime = QStringLiteral("0:00:00");
        frmMain main;
        QVERIFY(stopwatch(QStringLiteral("My stopwatch")));
        TimerLogic::CreateArgs yesterday;
        yesterday.caption = QStringLiteral("Yesterday's alarm");
        yesterday.start = QStringLiteral("23:00:00");
        yesterday.duration = QStringLiteral("05:00:00");
        yesterday.lockCaption = true;
        yesterday.kind = TimerKind::Counter;
        // A counter with a locked caption, begun at 23:00 for five hours, stands for yesterday's
        // unfinished daily alarm; it is gone after the reload.
        QVERIFY(CreateTimerWindow(yesterday));

        int boxes = 0;
        // Each box is counted and ticks two more seconds while it is open, as time passing while
        // the user reads it.
        m_platform->prompter.onAsk = [&](const Prompter::Box &) {
            ++boxes;
            m_platform->runSeconds(2);
        };
        // Two ticks from 23:59:57 reach 23:59:59, still before the reload: the stopwatch and the
        // counter are open.
        m_platform->runSeconds(2); // 23:59:59
        QCOMPARE(openCaptions().size(), 2);
        // Three more ticks pass midnight. The counter is replaced by the three active alarms, all
        // still to come at 00:00, and Tea is left out.
        m_platform->runSeconds(3);
        TimerPlatform::settle();
        QCOMPARE(openCaptions(), (QStringList{QStringLiteral("My stopwatch"), QStringLiteral("Start Work"),
                                              QStringLiteral("Lunch"), QStringLiteral("Go Home, by bike")}));
        QCOMPARE(boxes, 0); // nothing has passed at midnight
        // Five more ticks on the same date reload nothing.
        m_platform->runSeconds(5);
        QCOMPARE(openCaptions().size(), 4);

        // The next night the machine sleeps through midnight, and the reload's box is open
        // while the clock ticks on.
        m_platform->clock.setNow(QStringLiteral("2026-12-14T10:00:00"));
        // The first tick after jumping over a missed midnight reloads. At 10:00 "Start Work"
        // (08:30) has passed, so the warning is asked, and the two ticks inside it reload nothing,
        // leaving boxes at 1.
        m_platform->runSeconds(1);
        m_platform->prompter.drain();
        TimerPlatform::settle();
        QCOMPARE(boxes, 1);
        QCOMPARE(m_platform->prompter.asked.last().text,
                 QStringLiteral("There were  1 of  3 alarms not loaded because the time has already passed"));
        // The earlier set is replaced: only Lunch and Go Home load beside the stopwatch.
        QCOMPARE(openCaptions(), (QStringList{QStringLiteral("My stopwatch"), QStringLiteral("Lunch"),
                                              QStringLiteral("Go Home, by bike")}));
    }

    // A list that cannot be read asks Abort, Retry or Ignore. The question waits for the event
    // loop, out of the tick that started the reload, so the user's stopwatch goes on counting while
    // it is open; Ignore then loads what was read (nothing here).
    void readErrorQuestionLetsTheTimersCount() {
        // A symbolic link points alarms.lis at the process's own memory file, whose start cannot
        // be read.
        QVERIFY(
            QFile::link(QStringLiteral("/proc/self/mem"), m_platform->path(QStringLiteral("alarms.lis"))));
        m_platform->clock.setNow(QStringLiteral("2026-12-12T23:59:58"));
        Program().reloadAlarmsMidnight = true;
        Program().alarmReloadTime = QStringLiteral("0:00:00");
        frmMain main;
        const QPointer<frmTimer> mine = stopwatch(QStringLiteral("My stopwatch"));
        QVERIFY(mine);

        QStringList timesWhileAsked;
        // Only the read-error box is acted on: the stopwatch's shown time is taken, three seconds
        // are ticked while the box is open, and the time is taken again.
        m_platform->prompter.onAsk = [&](const Prompter::Box &box) {
            if (box.title != QLatin1String("Error reading from File"))
                return;
            timesWhileAsked << mine->state().time;
            m_platform->runSeconds(3);
            timesWhileAsked << mine->state().time;
        };
        // Ignore is preset, so the reload goes on with what was read, which is nothing.
        m_platform->prompter.answer(Prompter::Answer::Ignore);
        // Four ticks from 23:59:58 pass midnight.
        m_platform->runSeconds(4); // past midnight
        m_platform->prompter.drain();
        TimerPlatform::settle();

        QCOMPARE(timesWhileAsked.size(), 2);
        // A difference of 3 shows that all three ticks reached the stopwatch while the question
        // was open.
        QCOMPARE(TimeDifference(timesWhileAsked.at(0), timesWhileAsked.at(1)), 3);
        QVERIFY(mine);
        QCOMPARE(openCaptions(), QStringList{QStringLiteral("My stopwatch")});
    }

    void reloadOffDoesNothing() {
        putList(kDayList);
        m_platform->clock.setNow(QStringLiteral("2026-12-12T23:59:58"));
        // reloadAlarmsMidnight stays as ProgramValues() leaves it after init; with only the time
        // set, passing midnight loads nothing.
        Program().alarmReloadTime = QStringLiteral("00:00:00");
        frmMain main;
        m_platform->runSeconds(4);
        QVERIFY(TimerCollection::TimerWindows().isEmpty());
    }
};

const QByteArray TestDailyAlarms::kDayList = "1, 08:30:00,Start Work\r\n"
                                             "1, 12:00:00,Lunch\r\n"
                                             "0, 15:00:00,Tea\r\n"
                                             "1, 17:00:00,Go Home, by bike\r\n";

QTEST_MAIN(TestDailyAlarms)
#include "tst_dailyalarms.moc"
