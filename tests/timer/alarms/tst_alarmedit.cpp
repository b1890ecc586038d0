// The daily alarm editor: its rows, reading and saving alarms.lis, the start-up question.
#include "timerfixture.h"

#include "layoutcheck.h"
#include "support/clog.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/widgets/enterkey.h"
#include "timer/alarms/frmalarmedit.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

// Each test gets a fresh TimerPlatform from init, so the settings, alarms.lis and the prompter's
// record all start empty; cleanup deletes any editors left open before the platform goes.
class TestAlarmEdit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TimerPlatform> m_platform;

    // alarms.lis inside the platform's folder; tests write it before opening an editor and read it
    // back after Save or Close.
    QString listFile() const { return m_platform->path(QStringLiteral("alarms.lis")); }
    // Builds count active lines "1, HH:00:00,Alarm i", each ending in CRLF, with the hour being i
    // modulo 24 padded to two digits. For example, i = 2 gives "1, 02:00:00,Alarm 2", and 30 lines
    // run past the editor's 24 rows.
    static QByteArray lines(int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += QStringLiteral("1, %1:00:00,Alarm %2\r\n")
                         .arg(i % 24, 2, 10, QLatin1Char('0'))
                         .arg(i)
                         .toUtf8();
        return bytes;
    }
    // Splitting on LF alone keeps each line's CR, which is why the expected saved lines end with
    // "\r"; the empty piece after the final LF is dropped, so a 24-line file gives 24 entries.
    static QList<QByteArray> savedLines(const QByteArray &file) {
        QList<QByteArray> split = file.split('\n');
        if (!split.isEmpty() && split.last().isEmpty())
            split.removeLast();
        return split;
    }
    void setLoadAtStartup(const char *value) {
        WriteINI(QStringLiteral("alarms"), QStringLiteral("LoadAtStartup"), QString::fromLatin1(value),
                 SettingsFile());
    }
    QString loadAtStartup() const {
        return ReadINI(SettingsFile(), QStringLiteral("alarms"), QStringLiteral("LoadAtStartup"));
    }

private Q_SLOTS:
    // Log::shared() is pointed at files in this test's folder before any editor runs.
    void init() {
        m_platform = std::make_unique<TimerPlatform>();
        QString log = m_platform->path(QStringLiteral("timer.log"));
        QString err = m_platform->path(QStringLiteral("timer_err.log"));
        QString temp;
        Log::shared().init(log, err, temp, true, 1);
    }
    void cleanup() {
        // Editors made with Open(nullptr) are top-level and would outlive the test, so they are
        // found and deleted before the platform and its settings file go away.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmAlarmEdit *>(w))
                delete w;
        m_platform.reset();
    }

    // Places are in twips. The left column holds rows 0 to 11 going down, and the right column
    // holds rows 12 to 23 going up from the bottom, so row 12 sits level with row 11 and row 23
    // sits level with row 0.
    void rowPlaces_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("first row, top left") << 0 << QPoint(360, 720);
        QTest::newRow("after the first gap") << 4 << QPoint(360, 2400);
        QTest::newRow("left column's last") << 11 << QPoint(360, 5280);
        QTest::newRow("right column starts at the bottom") << 12 << QPoint(5580, 5280);
        QTest::newRow("right column counts upwards") << 16 << QPoint(5580, 3480);
        QTest::newRow("last row, top right") << 23 << QPoint(5580, 720);
    }
    void rowPlaces() {
        QFETCH(int, row);
        QFETCH(QPoint, place);
        QCOMPARE(frmAlarmEdit::RowPlace(row), place);
        frmAlarmEdit editor;
        // Widgets sit at the twip place divided by 15, e.g. 720 / 15 = 48 and 5580 / 15 = 372
        // pixels; for the time and text boxes only the y is compared.
        QCOMPARE(editor.chkAlarm(row)->pos(), place / 15);
        QCOMPARE(editor.dtTime(row)->y(), place.y() / 15);
        QCOMPARE(editor.txtAlarm(row)->y(), place.y() / 15);
        // 2800 twips, to the nearest pixel.
        QCOMPARE(editor.txtAlarm(row)->width(), 187);
        // Object names carry the row index in parentheses, as "chkAlarm(5)".
        QCOMPARE(editor.chkAlarm(row)->objectName(), QStringLiteral("chkAlarm(%1)").arg(row));
    }

    void everythingFits() {
        frmAlarmEdit editor;
        editor.show();
        QCOMPARE(CutControls(&editor), QStringList());
        // 10740 twips / 15 = 716 pixels wide.
        QCOMPARE(editor.width(), 10740 / 15);
    }

    // With no alarms.lis, rows 0 to 3 hold the four initial alarms, checked and enabled. Rows 4 to
    // 23 are unchecked, empty and disabled, and their text boxes also differ in their grey
    // Disabled Base colour.
    void initialRowsWithoutAFile() {
        frmAlarmEdit *editor = frmAlarmEdit::Open(nullptr);
        const QStringList details{"Start Work", "Coffee Break", "Lunchtime", "Finish Work"};
        for (int row = 0; row < frmAlarmEdit::kRows; ++row) {
            const bool initial = row < 4;
            QCOMPARE(editor->chkAlarm(row)->isChecked(), initial);
            QCOMPARE(editor->txtAlarm(row)->text(), initial ? details[row] : QString());
            QCOMPARE(editor->txtAlarm(row)->isEnabled(), initial);
            QCOMPARE(editor->dtTime(row)->isEnabled(), initial);
            QCOMPARE(editor->txtAlarm(row)->palette().color(QPalette::Disabled, QPalette::Base),
                     initial ? QColor(0xFFFFFF) : QColor(0xC0C0C0));
        }
        // Open shows the editor as a modal window.
        QVERIFY(editor->isModal());
    }

    void readingTheFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("details");
        // With three lines, rows 0 to 2 come from the file and row 3 keeps its initial "Finish
        // Work" at 17:00.
        QTest::newRow("a short file leaves the later rows as they were")
            << lines(3) << 3 << Qt::Checked << "17:00:00"
            << "Finish Work";
        QTest::newRow("a short file fills its rows") << lines(3) << 2 << Qt::Checked << "02:00:00"
                                                     << "Alarm 2";
        // lines(30) fills rows 0 to 23; the six lines past them have no row.
        QTest::newRow("a long file fills the last row") << lines(30) << 23 << Qt::Checked << "23:00:00"
                                                        << "Alarm 23";
        // The flags 0, 1 and 2 give Unchecked, Checked and PartiallyChecked; the time and details
        // are read whatever the flag is.
        QTest::newRow("inactive") << QByteArray("0, 15:00:00,Tea\r\n") << 0 << Qt::Unchecked << "15:00:00"
                                  << "Tea";
        QTest::newRow("greyed") << QByteArray("2, 15:00:00,Tea\r\n") << 0 << Qt::PartiallyChecked
                                << "15:00:00"
                                << "Tea";
        // Row 0 starts checked, so an unknown flag leaves it Checked.
        QTest::newRow("unknown flag leaves the box")
            << QByteArray("x, 15:00:00,Tea\r\n") << 0 << Qt::Checked << "15:00:00"
            << "Tea";
        QTest::newRow("one-digit hour, LF ends")
            << QByteArray("1, 8:30:00,Start, then coffee\n") << 0 << Qt::Checked << "08:30:00"
            << "Start, then coffee";
    }
    void readingTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(int, row);
        QFETCH(Qt::CheckState, state);
        QFETCH(QString, time);
        QFETCH(QString, details);
        QVERIFY(writeAll(listFile(), file));
        frmAlarmEdit editor;
        editor.readFile(listFile());
        QCOMPARE(editor.chkAlarm(row)->checkState(), state);
        QCOMPARE(editor.dtTime(row)->time().toString(QStringLiteral("HH:mm:ss")), time);
        QCOMPARE(editor.txtAlarm(row)->text(), details);
        // The details box is enabled only for a Checked row; greyed rows are disabled like
        // unchecked ones.
        QCOMPARE(editor.txtAlarm(row)->isEnabled(), state == Qt::Checked);
    }

    // Whatever was read, Save writes the 24 rows, greyed ones as greyed, unchecked ones with their
    // time and details.
    void saveWritesTheRows_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("30 lines: the 24th kept") << lines(30) << 23 << QByteArray("1, 23:00:00,Alarm 23\r");
        QTest::newRow("3 lines: the initial 4th row")
            << lines(3) << 3 << QByteArray("1, 17:00:00,Finish Work\r");
        // An empty row is saved as unchecked at 12:00:00 with empty details.
        QTest::newRow("3 lines: an empty row") << lines(3) << 4 << QByteArray("0, 12:00:00,\r");
        QTest::newRow("greyed stays greyed")
            << QByteArray("2, 15:00:00,Tea\r\n") << 0 << QByteArray("2, 15:00:00,Tea\r");
        QTest::newRow("one-digit hour written in full")
            << QByteArray("1, 8:30:00,Start\r\n") << 0 << QByteArray("1, 08:30:00,Start\r");
    }
    void saveWritesTheRows() {
        QFETCH(QByteArray, file);
        QFETCH(int, row);
        QFETCH(QByteArray, line);
        QVERIFY(writeAll(listFile(), file));
        // LoadAtStartup "1" means the start-up question is not asked, so the prompter's record
        // must stay empty.
        setLoadAtStartup("1");
        frmAlarmEdit *editor = frmAlarmEdit::Open(nullptr);
        // The QPointer turns null once the editor is deleted; settle delivers posted deletions, so
        // a null guard after it shows that Save closed and deleted the editor.
        const QPointer<frmAlarmEdit> guard(editor);
        QTest::mouseClick(editor->cmdSave(), Qt::LeftButton);
        TimerPlatform::settle();
        QVERIFY(!guard);
        const QList<QByteArray> saved = savedLines(readAll(listFile()));
        QCOMPARE(saved.size(), 24);
        QCOMPARE(saved[row], line);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void uncheckingGreysTheRowAndKeepsIt() {
        frmAlarmEdit editor;
        editor.show();
        // The click lands 5 pixels in from the box's left edge at mid height, where its indicator
        // is drawn.
        QTest::mouseClick(editor.chkAlarm(1), Qt::LeftButton, {},
                          QPoint(5, editor.chkAlarm(1)->height() / 2));
        QVERIFY(!editor.chkAlarm(1)->isChecked());
        QVERIFY(!editor.txtAlarm(1)->isEnabled());
        QVERIFY(!editor.dtTime(1)->isEnabled());
        // Unchecking keeps the row's time and details: rowLine gives flag 0 followed by them.
        QCOMPARE(editor.rowLine(1), QStringLiteral("0, 10:30:00,Coffee Break"));
    }

    void clickingAGreyedRowTurnsItOn() {
        QVERIFY(writeAll(listFile(), "2, 15:00:00,Tea\r\n"));
        frmAlarmEdit editor;
        editor.readFile(listFile());
        editor.show();
        // A first click takes the PartiallyChecked box to Checked and enables the row; the second
        // gives Unchecked, not greyed again.
        QTest::mouseClick(editor.chkAlarm(0), Qt::LeftButton, {},
                          QPoint(5, editor.chkAlarm(0)->height() / 2));
        QCOMPARE(editor.chkAlarm(0)->checkState(), Qt::Checked);
        QVERIFY(editor.txtAlarm(0)->isEnabled());
        QTest::mouseClick(editor.chkAlarm(0), Qt::LeftButton, {},
                          QPoint(5, editor.chkAlarm(0)->height() / 2));
        QCOMPARE(editor.chkAlarm(0)->checkState(), Qt::Unchecked);
    }

    void startupQuestion_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("after");
        QTest::newRow("off, Yes") << "0" << true << true << "1";
        QTest::newRow("off, No") << "0" << true << false << "0";
        // An empty setting is treated like "0": the question is asked.
        QTest::newRow("empty, Yes") << "" << true << true << "1";
        // With "1" nothing is asked, and the preset answer goes unused.
        QTest::newRow("on: nothing asked") << "1" << false << false << "1";
    }
    void startupQuestion() {
        QFETCH(QString, before);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        QFETCH(QString, after);
        // The answer is preset so that the fake prompter returns it when Save asks.
        setLoadAtStartup(before.toLatin1().constData());
        m_platform->prompter.answer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        frmAlarmEdit *editor = frmAlarmEdit::Open(nullptr);
        QTest::mouseClick(editor->cmdSave(), Qt::LeftButton);
        TimerPlatform::settle();
        QCOMPARE(loadAtStartup(), after);
        QCOMPARE(m_platform->prompter.asked.size(), asked ? 1 : 0);
        if (!asked)
            return;
        const Prompter::Box &box = m_platform->prompter.asked[0];
        QCOMPARE(box.title, QStringLiteral("Load Alarms at Startup ?"));
        QCOMPARE(box.buttons, Prompter::Buttons::YesNo);
        // The text is compared whole, CRLF pairs included.
        QCOMPARE(box.text,
                 QStringLiteral("Do you want to have these alarms loaded\r\non Startup when the Timer "
                                "begins?\r\n\r\n\r\nClick [Yes] to load when Timer starts\r\n\r\nClick "
                                "[No] to manually load the Alarms\r\n\r\n"));
    }

    // A list that cannot be written is reported once; the editor stays open with the user's rows.
    void failedSaveKeepsTheEditorOpen() {
        // A folder made at alarms.lis's path makes writing the list fail.
        QVERIFY(QDir().mkpath(listFile()));
        setLoadAtStartup("0");
        frmAlarmEdit *editor = frmAlarmEdit::Open(nullptr);
        const QPointer<frmAlarmEdit> guard(editor);
        editor->txtAlarm(0)->setText(QStringLiteral("Typed, not lost"));
        QTest::mouseClick(editor->cmdSave(), Qt::LeftButton);
        TimerPlatform::settle();
        QVERIFY(guard);
        QVERIFY(guard->isVisible());
        QCOMPARE(guard->txtAlarm(0)->text(), QStringLiteral("Typed, not lost"));
        // Exactly one box, the error: the start-up question is not reached after a failed write,
        // so LoadAtStartup stays "0".
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked[0].title, QStringLiteral("Daily Alarms not saved"));
        QCOMPARE(loadAtStartup(), QStringLiteral("0"));
    }

    // Typing into a time box: a click selects the field under it and the digits typed replace it,
    // the hour as well as the minutes; Down from 00 wraps to 23.
    void timeBoxesTakeTypedDigits() {
        frmAlarmEdit editor;
        editor.show();
        QTimeEdit *box = editor.dtTime(0);
        QCOMPARE(box->time(), QTime(9, 0));
        auto *edit = box->findChild<QLineEdit *>();
        const int middle = edit->height() / 2;
        box->setFocus();
        // x = 2 falls in the hour digits; processEvents runs so that the click is handled before
        // the keys come.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, middle));
        QCoreApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral("08"));
        QCOMPARE(box->time(), QTime(8, 0));
        // The width of "08:3" in the box's font puts the click inside the minute digits, past the
        // hour just typed.
        QTest::mouseClick(edit, Qt::LeftButton, {},
                          QPoint(edit->fontMetrics().horizontalAdvance("08:3"), middle));
        QCoreApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral("45"));
        QCOMPARE(box->time(), QTime(8, 45));

        box->setTime(QTime(0, 10));
        box->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->time(), QTime(23, 10));
    }

    // Enter presses the button that has the focus: Close closes, and writes nothing.
    void enterOnCloseCloses() {
        // Enter handling is switched on before the editor is created.
        EnterKey::pressFocusedButtons();
        QVERIFY(writeAll(listFile(), "0, 15:00:00,Tea\r\n"));
        frmAlarmEdit *editor = frmAlarmEdit::Open(nullptr);
        const QPointer<frmAlarmEdit> guard(editor);
        editor->txtAlarm(0)->setText(QStringLiteral("Changed"));
        editor->cmdCancel()->setFocus();
        // Return goes to the focused Close button; the exact bytes compared afterwards show that
        // the edited row 0 was never written.
        QTest::keyClick(editor->cmdCancel(), Qt::Key_Return);
        TimerPlatform::settle();
        QVERIFY(!guard);
        QCOMPARE(readAll(listFile()), QByteArray("0, 15:00:00,Tea\r\n"));
    }

    void closeWritesNothing() {
        QVERIFY(writeAll(listFile(), "0, 15:00:00,Tea\r\n"));
        frmAlarmEdit *editor = frmAlarmEdit::Open(nullptr);
        const QPointer<frmAlarmEdit> guard(editor);
        editor->txtAlarm(0)->setText(QStringLiteral("Changed"));
        QTest::mouseClick(editor->cmdCancel(), Qt::LeftButton);
        TimerPlatform::settle();
        QVERIFY(!guard);
        QCOMPARE(readAll(listFile()), QByteArray("0, 15:00:00,Tea\r\n"));
        // Closing asks nothing either.
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void help() {
        frmAlarmEdit editor;
        // Help shows a single information box; only the start and the end of its text are
        // compared.
        QTest::mouseClick(editor.cmdHelp(), Qt::LeftButton);
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked[0].title, QStringLiteral("Information about Daily Alarms"));
        QVERIFY(m_platform->prompter.asked[0].text.startsWith(
            QStringLiteral("Daily alarms are a way to automatically load commonly used alarms when the timer "
                           "starts.\r\n\r\nSimply choose")));
        QVERIFY(m_platform->prompter.asked[0].text.endsWith(
            QStringLiteral("[ Dialy Alarm Options ] and see how they will be loaded\r\n\r\n\r\n\r\n")));
    }
};

QTEST_MAIN(TestAlarmEdit)
#include "tst_alarmedit.moc"
