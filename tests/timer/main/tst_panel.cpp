/*
 * Qt Test suite that drives the new-timer panel through its widgets and checks what it shows, what
 * it writes to the settings file and which timer windows it opens. Before each test, init builds a
 * fresh fake platform, default settings, a log path, a fixed clock, cleared next-timer values and
 * a new panel. After each test, cleanup removes the panel, every timer window and the platform.
 * Most tests set fields, call Begin(), and inspect the returned window's state(), the settings
 * read back through ini(), or the boxes recorded by the fake prompter. Data-driven tests pair a
 * _data slot with QFETCH columns.
 */
#include "fakes.h"

#include "support/ini.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/main/frmadvancedevents.h"
#include "timer/main/newtimerpanel.h"
#include "timer/records/csvlog.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>

using Field = NewTimerPanel::Field;
// Registers the enum with Qt's meta-type system, which addColumn<Field> and QFETCH need before it
// can be a data column.
Q_DECLARE_METATYPE(NewTimerPanel::Field)

class TestPanel : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted last in cleanup, because the settings file, the CSV log and the
    // MyTimers paths all point under it. It also owns the fake clock and prompter.
    FakePlatform *m_platform = nullptr;
    // Rebuilt for every test so that widget states and focus never carry over between rows.
    NewTimerPanel *m_panel = nullptr;

    // The way tests count open timer windows, and the list cleanup deletes; qobject_cast skips the
    // panel, menus and dialogs among the top-level widgets.
    QList<frmTimer *> timers() const {
        QList<frmTimer *> list;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<frmTimer *>(w))
                list.append(t);
        return list;
    }
    // Reads back from whatever settings file init pointed SettingsFile() at, so tests can check
    // what the panel persisted.
    QString ini(const QString &section, const QString &key) const {
        return ReadINI(SettingsFile(), section, key);
    }

private Q_SLOTS:
    // Everything the panel depends on is set up before it is constructed, so it sees the fresh
    // settings, log path, clock and next-timer values from the moment it exists.
    void init() {
        m_platform = new FakePlatform;
        // Turns off automatic ticking on the shared ticker, so opened timer windows only move when
        // a test drives them.
        SharedTicker::instance().setAutomatic(false);
        SetSettingsFile(m_platform->path(QStringLiteral("timer.ini")));
        CreateDefaultIniFile(SettingsFile());
        SetCsvFile(m_platform->path(QStringLiteral("timerlog.csv")));
        // Every expected start, stop and picker time below is computed from 10:41:17 on this day.
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:41:17"));
        // NextTimer() is shared by all tests; resetting it keeps glbRunEXE, glbCategory and
        // similar values set by one row from leaking into the next.
        NextTimer() = NextTimerValues();
        m_panel = new NewTimerPanel;
    }
    // Order matters: the panel goes first, then every timer window, then the count is zeroed so
    // beginEachKind can expect exactly 1, and the platform goes last because the files live under
    // it.
    void cleanup() {
        delete m_panel;
        m_panel = nullptr;
        qDeleteAll(timers());
        modTimer::SetTimerCount(0);
        NextTimer() = NextTimerValues();
        delete m_platform;
        m_platform = nullptr;
    }

    // An alarm time that has passed today says "tomorrow" beside the picker before the timer begins,
    // and the window's "Stop at" carries the date in its tooltip.
    void alarmTimePassedTodaySaysTomorrow_data() {
        // With the clock at 10:41:17, 10:51:17 is still ahead today, while 10:40:17 and 08:00:00
        // have passed and so fall on the next day.
        QTest::addColumn<QTime>("picked");
        QTest::addColumn<bool>("tomorrow");
        QTest::newRow("ten minutes on") << QTime(10, 51, 17) << false;
        QTest::newRow("a minute ago") << QTime(10, 40, 17) << true;
        QTest::newRow("this morning") << QTime(8, 0, 0) << true;
    }
    void alarmTimePassedTodaySaysTomorrow() {
        QFETCH(QTime, picked);
        QFETCH(bool, tomorrow);
        // Kind 2 is count-until, the only kind that enables the picker (see kindSelection).
        m_panel->selectKind(2);
        m_panel->dtPickUntil()->setTime(picked);
        QCOMPARE(m_panel->lblTomorrow()->isVisibleTo(m_panel), tomorrow);
        // Not for the other kinds.
        m_panel->selectKind(1);
        QVERIFY(!m_panel->lblTomorrow()->isVisibleTo(m_panel));
        m_panel->selectKind(2);
        m_panel->dtPickUntil()->setTime(picked);

        // QPointer turns null if the window is deleted, so the QVERIFY also catches a window that
        // closes itself at once.
        QPointer<frmTimer> w = m_panel->Begin();
        QVERIFY(w);
        const QDate day = tomorrow ? QDate(2026, 12, 13) : QDate(2026, 12, 12);
        const QString tip = w->findChild<QWidget *>(QStringLiteral("lblStop"))->toolTip();
        // The tooltip joins the locale's long date and the time as HH:mm:ss with one space, so the
        // expected text is built the same way from the chosen day.
        QCOMPARE(tip, QLocale().toString(day, QLocale::LongFormat) + ' ' + picked.toString("HH:mm:ss"));
    }

    void controlsCarryTheirNames() {
        // Other tests find widgets by these object names, so every name listed here must resolve
        // to a child widget.
        for (const char *name :
             {"Frame1",       "optType(0)",  "optType(1)",          "optType(2)",     "cmbHour",
              "cmbMin",       "txtSeconds",  "cmdCountExactlyMenu", "dtPickUntil",    "cmdCountUntil",
              "chkCountDown", "cmdShowAll",  "frameAlarm",          "chkSound",       "chkWindow",
              "chkRestart",   "chkLogDiary", "chkLaunchTimer",      "cmbLaunchTimer", "txtCaption",
              "cmdAdvanced",  "cmdBegin"})
            QVERIFY2(m_panel->findChild<QWidget *>(QLatin1String(name)), name);
        // Defaults of a fresh panel: counter kind selected and a duration of 0 h 10 min 0 s.
        QVERIFY(m_panel->optType(1)->isChecked());
        QCOMPARE(m_panel->cmbHour()->currentText(), QStringLiteral("0"));
        QCOMPARE(m_panel->cmbMin()->currentText(), QStringLiteral("10"));
        QCOMPARE(m_panel->txtSeconds()->text(), QStringLiteral("0"));
    }

    void kindSelection_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("soundWindow");
        QTest::addColumn<bool>("duration");
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<bool>("picker");
        // Stopwatch disables restart, sound, window, duration and countdown; the counter enables
        // everything except the picker; count-until enables sound, window, countdown and the
        // picker, but not restart or the duration boxes.
        QTest::newRow("stopwatch") << 0 << false << false << false << false << false;
        QTest::newRow("count for exactly") << 1 << true << true << true << true << false;
        QTest::newRow("count until") << 2 << false << true << false << true << true;
    }
    void kindSelection() {
        QFETCH(int, kind);
        QFETCH(bool, restart);
        QFETCH(bool, soundWindow);
        QFETCH(bool, duration);
        QFETCH(bool, countDown);
        QFETCH(bool, picker);
        // Both are set before the click so the test can see that selecting any kind unchecks
        // restart, and that only the stopwatch clears the run program (last check).
        NextTimer().glbRunEXE = QStringLiteral("/bin/true");
        m_panel->chkRestart()->setChecked(true);
        m_panel->optType(kind)->click();
        QCOMPARE(m_panel->checkedKind(), kind);
        QVERIFY(!m_panel->chkRestart()->isChecked());
        QCOMPARE(m_panel->chkRestart()->isEnabled(), restart);
        QCOMPARE(m_panel->chkSound()->isEnabled(), soundWindow);
        QCOMPARE(m_panel->chkWindow()->isEnabled(), soundWindow);
        // The three duration boxes and the preset-menu button are enabled or disabled together.
        for (const char *name : {"cmbHour", "cmbMin", "txtSeconds", "cmdCountExactlyMenu"})
            QCOMPARE(m_panel->findChild<QWidget *>(QLatin1String(name))->isEnabled(), duration);
        QCOMPARE(m_panel->chkCountDown()->isEnabled(), countDown);
        QCOMPARE(m_panel->dtPickUntil()->isEnabled(), picker);
        QCOMPARE(m_panel->findChild<QWidget *>(QStringLiteral("cmdCountUntil"))->isEnabled(), picker);
        QVERIFY(m_panel->chkLogDiary()->isEnabled());
        QVERIFY(m_panel->chkLaunchTimer()->isEnabled());
        QVERIFY(m_panel->cmbLaunchTimer()->isEnabled());
        QCOMPARE(NextTimer().glbRunEXE.isEmpty(), kind == 0);
    }

    void countUntilSetsThePickerTenMinutesOn_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QTime>("picked");
        // The picker gets now plus ten minutes with the seconds dropped: 10:41:17 gives 10:51:00,
        // 10:55:59 gives 11:05:00, and 23:54:00 wraps past midnight to 00:04:00.
        QTest::newRow("plain") << "2026-12-12T10:41:17" << QTime(10, 51, 0);
        QTest::newRow("into the hour") << "2026-12-12T10:55:59" << QTime(11, 5, 0);
        QTest::newRow("past midnight") << "2026-12-12T23:54:00" << QTime(0, 4, 0);
    }
    void countUntilSetsThePickerTenMinutesOn() {
        QFETCH(QString, now);
        QFETCH(QTime, picked);
        m_platform->clock.setNow(now);
        m_panel->optType(2)->click();
        QCOMPARE(m_panel->dtPickUntil()->time(), picked);
    }

    void fieldChecks_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Hours are clamped into 0..23 and minutes and seconds into 0..99, for example 75 to 23,
        // -4 to 0 and 150 to 99. Numbers past a larger limit are left as typed and raise an
        // "Invalid" error, and non-numeric text such as "abc" is left with no prompt.
        QTest::newRow("hour in range") << Field::Hour << "5"
                                       << "5"
                                       << "";
        QTest::newRow("hour above 23") << Field::Hour << "75"
                                       << "23"
                                       << "";
        QTest::newRow("hour below 0") << Field::Hour << "-4"
                                      << "0"
                                      << "";
        QTest::newRow("hour too large") << Field::Hour << "99999"
                                        << "99999"
                                        << "Invalid Hour";
        // Fractions round half to even before clamping: 23.5 becomes 24 and is shown as 23, 22.5
        // becomes 22, which is in range, so the typed text stays; 99.5 becomes 100 and is shown as
        // 99.
        QTest::newRow("hour 23.5 rounds to even 24") << Field::Hour << "23.5"
                                                     << "23"
                                                     << "";
        QTest::newRow("hour 22.5 rounds to even 22") << Field::Hour << "22.5"
                                                     << "22.5"
                                                     << "";
        QTest::newRow("hour words") << Field::Hour << "abc"
                                    << "abc"
                                    << "";
        QTest::newRow("minute 99") << Field::Minute << "99"
                                   << "99"
                                   << "";
        QTest::newRow("minute 100") << Field::Minute << "100"
                                    << "99"
                                    << "";
        QTest::newRow("minute 150") << Field::Minute << "150"
                                    << "99"
                                    << "";
        QTest::newRow("minute too large") << Field::Minute << "40000"
                                          << "40000"
                                          << "Invalid Minute";
        QTest::newRow("second 150") << Field::Second << "150"
                                    << "99"
                                    << "";
        QTest::newRow("second 99.5") << Field::Second << "99.5"
                                     << "99"
                                     << "";
        QTest::newRow("second -1") << Field::Second << "-1"
                                   << "0"
                                   << "";
        // For seconds the error limit lies between these two rows: 32768 is refused, while 32767
        // is only clamped to 99.
        QTest::newRow("second too large") << Field::Second << "32768"
                                          << "32768"
                                          << "Invalid Second";
        QTest::newRow("second 32767") << Field::Second << "32767"
                                      << "99"
                                      << "";
    }
    void fieldChecks() {
        QFETCH(Field, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // The panel is shown and made active so focus changes take effect. Focus starts on an
        // option button, so a box that holds focus at the end shows the panel moved it there after
        // the error.
        m_panel->show();
        QApplication::setActiveWindow(m_panel);
        m_panel->optType(0)->setFocus();
        QWidget *box = nullptr;
        QString text;
        switch (field) {
        case Field::Hour:
            m_panel->cmbHour()->setEditText(typed);
            box = m_panel->cmbHour();
            text = m_panel->cmbHour()->currentText();
            break;
        case Field::Minute:
            m_panel->cmbMin()->setEditText(typed);
            box = m_panel->cmbMin();
            text = m_panel->cmbMin()->currentText();
            break;
        case Field::Second:
            m_panel->txtSeconds()->setText(typed);
            box = m_panel->txtSeconds();
            text = m_panel->txtSeconds()->text();
            break;
        }
        // The check runs as soon as the text is set, so the clamped or unchanged text can be read
        // back right away.
        QCOMPARE(text, shown);
        if (message.isEmpty()) {
            QVERIFY(m_platform->prompter.asked.isEmpty());
        } else {
            QCOMPARE(m_platform->prompter.asked.size(), 1);
            QCOMPARE(m_platform->prompter.asked[0].title, QStringLiteral("Error"));
            QCOMPARE(m_platform->prompter.asked[0].text, message);
            QCOMPARE(m_platform->prompter.asked[0].buttons, Prompter::Buttons::Ok);
            // An editable combo box keeps focus on its inner line edit, hence the ancestor test as
            // an alternative.
            QVERIFY(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
        }
    }

    // What the user types into the duration boxes stays as typed, also where the list holds a
    // longer number beginning with it.
    void typedNumbersStayAsTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        for (const char *typed : {"2", "4", "1", "3"})
            QTest::newRow(qPrintable(QStringLiteral("minutes %1").arg(QLatin1String(typed))))
                << "cmbMin" << typed;
        QTest::newRow("hours 1") << "cmbHour"
                                 << "1";
    }
    void typedNumbersStayAsTyped() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        m_panel->show();
        QApplication::setActiveWindow(m_panel);
        auto *combo = m_panel->findChild<QComboBox *>(box);
        QVERIFY(combo);
        combo->lineEdit()->setFocus();
        // Select all so the keystrokes replace the current text, then Tab out so any handling done
        // on leaving the box has run before the text is compared.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), typed);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        QCOMPARE(combo->currentText(), typed);
    }

    void durations_data() {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("duration");
        // Each part is written as two digits without carrying past 59, so 0/99/99 stays 00:99:99.
        QTest::newRow("1 h 5 min") << "1"
                                   << "5"
                                   << "0"
                                   << "01:05:00";
        QTest::newRow("0 99 99") << "0"
                                 << "99"
                                 << "99"
                                 << "00:99:99";
        QTest::newRow("defaults") << "0"
                                  << "10"
                                  << "0"
                                  << "00:10:00";
        // Fractions round half to even: 2.5 to 2, 7.6 to 8 and 0.4 to 0, giving 02:08:00.
        QTest::newRow("fractions round") << "2.5"
                                         << "7.6"
                                         << "0.4"
                                         << "02:08:00";
        // Only a leading number is taken: "3h" gives 3, an empty box gives 0 and "12 sec" gives
        // 12, giving 03:00:12.
        QTest::newRow("leading number") << "3h"
                                        << ""
                                        << "12 sec"
                                        << "03:00:12";
    }
    void durations() {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, second);
        QFETCH(QString, duration);
        m_panel->cmbHour()->setEditText(hour);
        m_panel->cmbMin()->setEditText(minute);
        m_panel->txtSeconds()->setText(second);
        // value_or gives a readable mismatch if durationText() refuses the input instead of
        // failing on an empty optional.
        QCOMPARE(m_panel->durationText().value_or(QStringLiteral("refused")), duration);
        frmTimer *w = m_panel->Begin();
        QVERIFY(w);
        // The panel starts on the counter kind, so Begin opens a Counter whose countExactly is the
        // same text.
        QCOMPARE(w->state().countExactly, duration);
        QCOMPARE(w->state().timerType, QStringLiteral("Counter"));
    }

    void refusedFieldOpensNoTimerAndKeepsFocus_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("hour") << Field::Hour << "Invalid Hour";
        QTest::newRow("minute") << Field::Minute << "Invalid Minute";
        QTest::newRow("second") << Field::Second << "Invalid Second";
    }
    void refusedFieldOpensNoTimerAndKeepsFocus() {
        QFETCH(Field, field);
        QFETCH(QString, message);
        m_panel->show();
        QApplication::setActiveWindow(m_panel);
        QWidget *box = field == Field::Hour     ? static_cast<QWidget *>(m_panel->cmbHour())
                       : field == Field::Minute ? static_cast<QWidget *>(m_panel->cmbMin())
                                                : static_cast<QWidget *>(m_panel->txtSeconds());
        // 70000 is past the error limit for every field, as the fieldChecks rows show.
        if (field == Field::Hour)
            m_panel->cmbHour()->setEditText(QStringLiteral("70000"));
        else if (field == Field::Minute)
            m_panel->cmbMin()->setEditText(QStringLiteral("70000"));
        else
            m_panel->txtSeconds()->setText(QStringLiteral("70000"));
        // Focus is moved away and earlier prompts are cleared, since setting an over-limit text
        // already prompts; this way only Begin's prompt is counted and focus must be moved back by
        // the panel.
        m_panel->txtCaption()->setFocus();
        m_platform->prompter.asked.clear();
        // A refused field means Begin returns null and opens no window.
        QVERIFY(!m_panel->Begin());
        QVERIFY(timers().isEmpty());
        QCOMPARE(m_platform->prompter.texts(), QStringList{message});
        QVERIFY(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
        // The caption box stays empty, so the refusal comes before the default caption would be
        // written back (defaultCaptions shows Begin writes it back).
        QCOMPARE(m_panel->txtCaption()->text(), QString());
    }

    void defaultCaptions_data() {
        QTest::addColumn<int>("open");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        // An empty caption, or one starting with a capital "Timer", becomes Timer plus one more
        // than the number open: none open gives Timer1, two open give Timer3. Lower-case "timer"
        // and other text are kept.
        QTest::newRow("empty, none open") << 0 << ""
                                          << "Timer1";
        QTest::newRow("empty, two open") << 2 << ""
                                         << "Timer3";
        QTest::newRow("Timer and words") << 1 << "Timer for tea"
                                         << "Timer2";
        QTest::newRow("lower-case timer kept") << 1 << "timer for tea"
                                               << "timer for tea";
        QTest::newRow("own caption kept") << 0 << "Coffee"
                                          << "Coffee";
    }
    void defaultCaptions() {
        QFETCH(int, open);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        for (int i = 0; i < open; ++i) {
            // Each earlier timer is begun with an empty caption so it takes a default name of its
            // own.
            m_panel->txtCaption()->clear();
            QVERIFY(m_panel->Begin());
        }
        m_panel->txtCaption()->setText(typed);
        frmTimer *w = m_panel->Begin();
        QVERIFY(w);
        QCOMPARE(w->state().caption, caption);
        // Begin writes the caption it chose back into the box.
        QCOMPARE(m_panel->txtCaption()->text(), caption);
    }

    void defaultCaptionSkipsOneInUse() {
        m_panel->txtCaption()->setText(QStringLiteral("Timer2"));
        m_panel->Begin(); // becomes Timer1: a caption beginning with "Timer" is replaced
        m_panel->txtCaption()->setText(QStringLiteral("x"));
        m_panel->Begin();
        // After this rename the captions in use are Timer1 and Timer3. With two open, the
        // candidate is Timer3, which is taken, so the next empty caption must become Timer4 rather
        // than the free Timer2.
        for (frmTimer *t : timers())
            if (t->state().caption == QLatin1String("x"))
                t->state().caption = QStringLiteral("Timer3");
        m_panel->txtCaption()->clear();
        frmTimer *w = m_panel->Begin();
        QCOMPARE(w->state().caption, QStringLiteral("Timer4"));
    }

    void beginEachKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("timerType");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("countExactly");
        QTest::addColumn<bool>("running");
        // At 10:41:17 a 25-minute counter stops at 11:06:17 and keeps "00:25:00"; the alarm stops
        // at the picked 23:30:00; the stopwatch stores "0" for both and is not running.
        QTest::newRow("stopwatch") << 0 << "Stopwatch"
                                   << "0"
                                   << "0" << false;
        QTest::newRow("counter") << 1 << "Counter"
                                 << "11:06:17"
                                 << "00:25:00" << true;
        QTest::newRow("alarm") << 2 << "Alarm"
                               << "23:30:00"
                               << "0" << true;
    }
    void beginEachKind() {
        QFETCH(int, kind);
        QFETCH(QString, timerType);
        QFETCH(QString, stop);
        QFETCH(QString, countExactly);
        QFETCH(bool, running);
        // The kind is clicked first because that click resets restart and, for a stopwatch, clears
        // glbRunEXE; setting the other fields afterwards keeps them as written.
        m_panel->optType(kind)->click();
        m_panel->cmbMin()->setEditText(QStringLiteral("25"));
        m_panel->dtPickUntil()->setTime(QTime(23, 30, 0));
        m_panel->txtCaption()->setText(QStringLiteral("Tea"));
        m_panel->chkLogDiary()->setChecked(true);
        m_panel->chkCountDown()->setChecked(kind != 0);
        // Sound and window are disabled for a stopwatch, so they are only checked for the other
        // kinds.
        if (kind != 0) {
            m_panel->chkSound()->setChecked(true);
            m_panel->chkWindow()->setChecked(true);
        }
        NextTimer().glbCategory = QStringLiteral("work");
        // Set after the kind click, so even the stopwatch keeps the run program and runOn is true
        // for every row.
        NextTimer().glbRunEXE = QStringLiteral("/bin/true");

        QPointer<frmTimer> w = m_panel->Begin();
        QVERIFY(w);
        const TimerState &s = w->state();
        QCOMPARE(s.timerType, timerType);
        QCOMPARE(s.caption, QStringLiteral("Tea"));
        QCOMPARE(s.start, QStringLiteral("10:41:17"));
        QCOMPARE(s.stop, stop);
        QCOMPARE(s.countExactly, countExactly);
        QCOMPARE(s.running, running);
        QCOMPARE(s.logDiary, true);
        QCOMPARE(s.category, QStringLiteral("work"));
        QCOMPARE(s.soundOn, kind != 0);
        QCOMPARE(s.popupOn, kind != 0);
        QCOMPARE(s.runOn, true);
        QCOMPARE(s.runProgram, QStringLiteral("/bin/true"));
        QCOMPARE(s.countDown, kind != 0);
        QCOMPARE(s.restartOn, false);
        QVERIFY(m_platform->prompter.asked.isEmpty());
        // One, because cleanup resets the count to zero between rows.
        QCOMPARE(modTimer::TimerCount(), 1);
    }

    void beginWithTheCsvFileLocked_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("opens");
        // A Cancel answer to the in-use warning opens no timer, and OK opens one.
        QTest::newRow("cancel") << Prompter::Answer::Cancel << false;
        QTest::newRow("ok") << Prompter::Answer::Ok << true;
    }
    void beginWithTheCsvFileLocked() {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, opens);
        // The log file is created with a header line and a lock file is placed beside it; with
        // diary logging on, Begin then treats the log as in use.
        QVERIFY(writeAll(m_platform->path(QStringLiteral("timerlog.csv")), "category,caption\r\n"));
        QVERIFY(writeAll(m_platform->path(QStringLiteral(".~lock.timerlog.csv#")), "someone,else\n"));
        m_panel->chkLogDiary()->setChecked(true);
        // The answer is queued before Begin, since the prompt is raised inside it.
        m_platform->prompter.answer(answer);
        frmTimer *w = m_panel->Begin();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box &box = m_platform->prompter.asked[0];
        QCOMPARE(box.title, QStringLiteral("Warning - starting Timer with CSV file in use"));
        QCOMPARE(box.text, QStringLiteral("The logfile is in use by another application.\r\n"
                                          "You can <ALT> <TAB> to this application and shut it down\r\n"
                                          "and then click 'OK' to begin the timer.\r\n"
                                          "Note- that the event will NOT be logged if the CSV file\r\n"
                                          "is still in use at the end of timed event.\r\n"
                                          "\r\n"
                                          "Press cancel to abort the the timer"));
        QCOMPARE(box.buttons, Prompter::Buttons::OkCancel);
        QCOMPARE(bool(w), opens);
        QCOMPARE(timers().size(), opens ? 1 : 0);
        QCOMPARE(modTimer::TimerCount(), opens ? 1 : 0);
    }

    void csvFileFreeOrDiaryOffAsksNothing() {
        // The warning needs both diary logging on and the lock file present: the first Begin has
        // the lock but logging off, the second has logging on but the lock removed, and neither
        // prompts.
        QVERIFY(writeAll(m_platform->path(QStringLiteral(".~lock.timerlog.csv#")), "x\n"));
        m_panel->chkLogDiary()->setChecked(false);
        QVERIFY(m_panel->Begin());
        QFile::remove(m_platform->path(QStringLiteral(".~lock.timerlog.csv#")));
        m_panel->chkLogDiary()->setChecked(true);
        QVERIFY(m_panel->Begin());
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void launchTimerRule_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // When unchecked there is no launch file; when checked the name goes under MyTimers with
        // ".TMR" added, unless it already ends in ".tmr", which is kept as typed.
        QTest::newRow("unchecked") << false << "Tea"
                                   << "";
        QTest::newRow("extension added") << true << "Tea"
                                         << "Tea.TMR";
        QTest::newRow("extension kept") << true << "Tea.tmr"
                                        << "Tea.tmr";
    }
    void launchTimerRule() {
        QFETCH(bool, checked);
        QFETCH(QString, text);
        QFETCH(QString, name);
        m_panel->cmbLaunchTimer()->setEditText(text);
        m_panel->chkLaunchTimer()->setChecked(checked);
        frmTimer *w = m_panel->Begin();
        const QString expected =
            name.isEmpty() ? QString() : m_platform->path(QStringLiteral("MyTimers/")) + name;
        QCOMPARE(NextTimer().glbRunTMR, expected);
        // The chosen launch file is also written to the PRO section of the settings file.
        QCOMPARE(ini(QStringLiteral("PRO"), QStringLiteral("glbRunTMR")), expected);
        // The window has a launch file only when one was chosen; an empty value and the literal
        // "RunTMR" both count as none here.
        QCOMPARE(w->state().runTMR.isEmpty() || w->state().runTMR == QLatin1String("RunTMR"), name.isEmpty());
    }

    void clearRunFileOnStart() {
        NextTimer().clearRunFileOnStart = true;
        NextTimer().glbRunEXE = QStringLiteral("/bin/true");
        m_panel->chkLaunchTimer()->setChecked(true);
        m_panel->cmbLaunchTimer()->setEditText(QStringLiteral("Tea"));
        // With clearRunFileOnStart set, the first timer takes the run program and then glbRunEXE
        // is emptied, so the second has runOn off but still gets the launch file.
        frmTimer *first = m_panel->Begin();
        QVERIFY(first->state().runOn);
        QVERIFY(NextTimer().glbRunEXE.isEmpty());
        frmTimer *second = m_panel->Begin();
        QVERIFY(!second->state().runOn);
        QVERIFY(second->state().runTMR.endsWith(QStringLiteral("/MyTimers/Tea.TMR")));
    }

    void countTimesMenu_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("second");
        // The menu has 15 presets; entry 0 fills 5 seconds, entry 10 fills 45 minutes, entry 12
        // splits 1.5 hours into 1 h and 30 min, and entry 14 fills 4 hours.
        QTest::newRow("5 seconds") << 0 << "0"
                                   << "0"
                                   << "5";
        QTest::newRow("45 minutes") << 10 << "0"
                                    << "45"
                                    << "0";
        QTest::newRow("1.5 hours") << 12 << "1"
                                   << "30"
                                   << "0";
        QTest::newRow("4 hours") << 14 << "4"
                                 << "0"
                                 << "0";
    }
    void countTimesMenu() {
        QFETCH(int, entry);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, second);
        QMenu *menu = m_panel->showCountTimesMenu(QPoint(10, 10));
        QCOMPARE(menu->objectName(), QStringLiteral("mnuCountTimes"));
        QCOMPARE(menu->actions().size(), 15);
        // The menu's captions come from the static CountTimeCaptions() list in the same order.
        QCOMPARE(menu->actions()[entry]->text(), NewTimerPanel::CountTimeCaptions()[entry]);
        menu->actions()[entry]->trigger();
        QCOMPARE(m_panel->cmbHour()->currentText(), hour);
        QCOMPARE(m_panel->cmbMin()->currentText(), minute);
        QCOMPARE(m_panel->txtSeconds()->text(), second);
        // Choosing a preset only fills the boxes; it does not begin a timer.
        QVERIFY(timers().isEmpty());
        // The menu was popped up by the panel, so it is closed here before cleanup.
        menu->close();
    }

    void alarmTimesMenu_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QTime>("time");
        // Captions read "hh:mm:ss AP", two spaces, then the entry name in brackets. The one-minute
        // row at 23:59:40 shows the picked time crossing midnight to 00:00:40.
        QTest::newRow("next half hour")
            << "2026-12-12T10:41:17" << 9 << "11:30:00 AM  (~next half hour)" << QTime(11, 30, 0);
        QTest::newRow("1 minute over midnight")
            << "2026-12-12T23:59:40" << 0 << "12:00:40 AM  (1 minute)" << QTime(0, 0, 40);
        QTest::newRow("15 minutes") << "2026-12-12T13:10:17" << 4 << "01:25:00 PM  (15 minutes)"
                                    << QTime(13, 25, 0);
        QTest::newRow("4 hours") << "2026-12-12T10:41:17" << 8 << "02:00:00 PM  (4 hours)" << QTime(14, 0, 0);
        QTest::newRow("next 2 hours")
            << "2026-12-12T10:41:17" << 11 << "02:00:00 PM  (~next 2 hours)" << QTime(14, 0, 0);
    }
    void alarmTimesMenu() {
        QFETCH(QString, now);
        QFETCH(int, entry);
        QFETCH(QString, caption);
        QFETCH(QTime, time);
        // The captions use the AM/PM text, so the row is skipped on systems whose AM text differs.
        if (QLocale::system().amText() != QLatin1String("AM"))
            QSKIP("the captions are written for the AM/PM of the C locale");
        m_platform->clock.setNow(now);
        // Switching to count-until enables the picker that the alarm presets fill.
        m_panel->optType(2)->click();
        QMenu *menu = m_panel->showAlarmTimesMenu(QPoint(10, 10));
        QCOMPARE(menu->objectName(), QStringLiteral("mnuAlarmTimes"));
        QCOMPARE(menu->actions().size(), 12);
        QCOMPARE(menu->actions()[entry]->text(), caption);
        menu->actions()[entry]->trigger();
        QCOMPARE(m_panel->dtPickUntil()->time(), time);
        QVERIFY(timers().isEmpty());
        menu->close();
    }

    void showAllShowsHiddenTimers() {
        // Diary logging is off so Begin does no log-file check.
        m_panel->chkLogDiary()->setChecked(false);
        frmTimer *w = m_panel->Begin();
        w->hide();
        // Show All must both reshow the hidden window and emit arrangeVerticalRequested exactly
        // once.
        QSignalSpy arrange(m_panel, &NewTimerPanel::arrangeVerticalRequested);
        m_panel->findChild<QPushButton *>(QStringLiteral("cmdShowAll"))->click();
        QVERIFY(w->isVisible());
        QCOMPARE(arrange.size(), 1);
    }

    void settingsLoadedAndWritten() {
        // Values stored in the diary and general sections are what loadFromSettings reads into
        // values().
        WriteINI(QStringLiteral("diary"), QStringLiteral("LogDiary"), QStringLiteral("1"), SettingsFile());
        WriteINI(QStringLiteral("general"), QStringLiteral("countDown"), QStringLiteral("0"), SettingsFile());
        WriteINI(QStringLiteral("general"), QStringLiteral("PopupWindow"), QStringLiteral("1"),
                 SettingsFile());
        WriteINI(QStringLiteral("general"), QStringLiteral("SoundAlarm"), QStringLiteral("0"),
                 SettingsFile());
        m_panel->loadFromSettings();
        const PanelSettings v = m_panel->values();
        QVERIFY(v.logDiary);
        QVERIFY(!v.countDown);
        QVERIFY(v.popup);
        QVERIFY(!v.sound);
        // Each click writes the toggled value to the settings file at once: countDown goes from 0
        // to 1 and LogDiary from 1 to 0.
        m_panel->chkCountDown()->click();
        QCOMPARE(ini(QStringLiteral("general"), QStringLiteral("countDown")), QStringLiteral("1"));
        m_panel->chkLogDiary()->click();
        QCOMPARE(ini(QStringLiteral("diary"), QStringLiteral("LogDiary")), QStringLiteral("0"));
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("timers");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("arranged");
        // Return on a focused push button presses that button: Advanced opens the dialog, Show All
        // emits the arrange signal, and Begin opens one timer.
        QTest::newRow("Advanced") << "cmdAdvanced" << 0 << true << false;
        QTest::newRow("Show All") << "cmdShowAll" << 0 << false << true;
        QTest::newRow("Begin") << "cmdBegin" << 1 << false << false;
        // No button has the focus: Begin is the default.
        QTest::newRow("caption box") << "txtCaption" << 1 << false << false;
        // With focus on an option button or a check box, Return falls through to Begin as the
        // default button.
        QTest::newRow("option") << "optType(0)" << 1 << false << false;
        QTest::newRow("check box") << "chkSound" << 1 << false << false;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, focus);
        QFETCH(int, timers);
        QFETCH(bool, advanced);
        QFETCH(bool, arranged);
        m_panel->show();
        QApplication::setActiveWindow(m_panel);
        auto *target = m_panel->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        QSignalSpy arrange(m_panel, &NewTimerPanel::arrangeVerticalRequested);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(this->timers().size(), timers);
        // QPointer keeps the final delete harmless if no dialog was found or it was already
        // deleted.
        QPointer<frmAdvancedEvents> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmAdvancedEvents *>(w); d && d->isVisible())
                dialog = d;
        QCOMPARE(bool(dialog), advanced);
        QCOMPARE(arrange.size(), arranged ? 1 : 0);
        // The dialog is deleted here because cleanup only removes the panel and the timer windows.
        delete dialog;
    }
};

// Creates the application and runs each private slot as a test, with init before it and cleanup
// after it.
QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
