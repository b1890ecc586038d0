/*
 * Tests the timer properties dialog, frmTimerProperties, through its widgets, which are found by
 * object name. Each test gets a fresh FakePlatform; most tests then call open(), which writes a
 * .TMR file under the platform's path, loads it into a new window and shows it. The tests click,
 * type and close the window like a user would. They then check the labels, palette colours, the
 * bytes saved to the file and the prompts the fake prompter recorded. The file-chooser tests use
 * whenChooserOpens to act inside the chooser's own modal loop, because the click that opens it
 * does not return until the chooser closes.
 */
#include "fakes.h"
#include "readability.h"

#include "quillon/frmtimerproperties.h"
#include "support/ini.h"
#include "support/widgets/formposition.h"
#include "support/widgets/frmchoosefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A stopwatch file with CRLF line ends. Several tests compare saved bytes against it exactly, so a
// save must keep its key order and line ends. Sound and Popup are on while RunEXE and Restart are
// off, which gives the green and red labels that loadFillsTheWindow expects.
const QByteArray kStopwatchFile = "Title=Tea\r\nStart=10:00:00\r\nStop=0\r\nCategory=home\r\nLogDiary=1\r\n"
                                  "CURRENT=10:04:12\r\nRunning=0\r\nPopup=1\r\nRestart=0\r\nRunEXE=0\r\n"
                                  "RunTMR=\r\nSound=1\r\nRunWAV=/snd/ring.wav\r\nTime=00:04:12\r\n"
                                  "TimerType=Stopwatch\r\nType=Stopwatch\r\nCountdown=0\r\nFormX=1200\r\n"
                                  "FormY=900\r\nFormWidth=2760\r\nFormHeight=4080\r\nHidden=1\r\n";

// Light tints that an action label's background takes: green when its box is ticked and red when
// it is not, as actionBoxColoursItsLabel shows.
const QColor kGreen(0xC0, 0xFF, 0xC0);
const QColor kRed(0xFF, 0xC0, 0xC0);

// Reads the Window role of the widget's own palette, which is the colour the tests compare with
// kGreen and kRed.
QColor background(const QWidget *w) {
    return w->palette().color(QPalette::Window);
}

// Runs `act` on the file chooser as soon as it is the active modal window (it runs its own loop).
void whenChooserOpens(std::function<void(frmChooseFile *)> act) {
    // The timer has no parent and frees itself with deleteLater. An interval of 0 fires on every
    // pass of any event loop, including the chooser's nested one, so `act` runs while mouseClick
    // is still blocked. The lambda is not mutable, so the retry count lives behind a shared_ptr
    // instead of a by-value capture.
    auto *poll = new QTimer;
    auto rounds = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, rounds] {
        if (auto *chooser = qobject_cast<frmChooseFile *>(QApplication::activeModalWidget())) {
            // The timer is stopped before `act` runs, so an event loop that `act` spins cannot
            // fire it again. deleteLater puts off the delete until control is back in the event
            // loop, not inside this timeout slot.
            poll->deleteLater();
            poll->stop();
            act(chooser);
        } else if (++*rounds > 10000) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(0);
}

} // namespace

// The same object names are used in every test, so renaming a control in the form breaks these
// lookups.
class TestFrmTimerProperties : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;
    // Reset in cleanup before m_platform, so the window goes away before the fake platform it was
    // created under.
    std::unique_ptr<frmTimerProperties> m_window;
    // Path of the file the last open() wrote. Tests read it back to check what OK or Cancel saved.
    QString m_file;

    // A lookup that fails logs the missing name before returning null. Callers dereference the
    // result directly, so the log shows which control was absent.
    template <typename T> T *control(const char *name) {
        T *w = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }

    // A window loaded from a file of `bytes` in a folder of its own, shown as the main window shows it.
    bool open(const QByteArray &bytes) {
        // The result is ignored because the folder already exists when a test calls open() a
        // second time.
        QDir().mkdir(m_platform->path("Lists"));
        m_file = m_platform->path("Lists/Tea.TMR");
        if (!writeAll(m_file, bytes))
            return false;
        // Replaces any earlier window, which destroys it.
        m_window = std::make_unique<frmTimerProperties>();
        // The title is set the way the main window sets it, so the rename test can check that the
        // "Editing - " prefix follows the new name.
        m_window->setWindowTitle(QStringLiteral("Editing - Tea.TMR"));
        m_window->setCurrentFile(m_file);
        // A failed load returns false before show(), so the calling QVERIFY fails without a window
        // being shown.
        if (!m_window->LoadTimerProperties())
            return false;
        m_window->show();
        // Visibility checks and mouse clicks need a window that is actually exposed, not just
        // flagged as shown.
        return QTest::qWaitForWindowExposed(m_window.get());
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so prompter answers, recorded prompts
    // and files never carry from one case to the next.
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() {
        m_window.reset();
        m_platform.reset();
    }

    // Under a dark desktop palette the window's own colours (the yellow caption, the action boxes, the
    // preview) bring their words with them; the rest follows the palette.
    void readableUnderADarkPalette() {
        // The desktop palette is restored before any QVERIFY. A failed check returns at once and
        // would otherwise leave the dark palette set for every later test.
        const QPalette desktop = QApplication::palette();
        QApplication::setPalette(DarkDesktopPalette());
        const bool opened = open("Title=Tea\r\nTimerType=Counter\r\nStart=10:00:00\r\nStop=10:10:00\r\n"
                                 "Sound=1\r\nPopup=0\r\n");
        // UnreadableControls runs only on a window that opened. The names it returns become the
        // failure message.
        const QStringList bad = opened ? UnreadableControls(m_window.get()) : QStringList();
        // The window is destroyed while the dark palette is still set, and only then is the
        // palette put back.
        m_window.reset();
        QApplication::setPalette(desktop);
        QVERIFY(opened);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
    }

    // A file's name and what it holds are shown as typed, never as markup.
    void textsFromTheFileAreShownAsWritten() {
        // The angle brackets would turn into formatting if any label read its text as rich text.
        const QString name = QStringLiteral("Green <i>tea<_i>.TMR");
        const QString file = m_platform->path(name);
        // An Alarm shows its Stop value as the time, so lblTime must show "<i>10:00:00" with the
        // brackets intact.
        QVERIFY(writeAll(file, "Title=<b>Tea</b>\r\nTimerType=Alarm\r\nStop=<i>10:00:00\r\n"));
        frmTimerProperties window;
        window.setCurrentFile(file);
        QVERIFY(window.LoadTimerProperties());
        auto *shortName = window.findChild<QLabel *>(QStringLiteral("lblShortFileName"));
        QVERIFY(shortName);
        QCOMPARE(shortName->text(), name);
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        // QLabel::text() gives back the string as it was set, whatever the format. So every
        // label's textFormat is checked as well, and the size check keeps that loop from passing
        // on an empty list.
        QVERIFY(labels.size() > 10);
        for (const QLabel *label : labels)
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTime"))->text(),
                 QStringLiteral("<i>10:00:00"));
    }

    // Each row gives an object name, the expected text or group-box title, and the geometry in
    // twips as the form lists it.
    void controlsAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("lblShortFileName") << "lblShortFileName"
                                          << "" << QRect(600, 120, 6975, 255);
        QTest::newRow("txtCaption") << "txtCaption"
                                    << "" << QRect(1560, 600, 3975, 285);
        QTest::newRow("cmdRename") << "cmdRename"
                                   << "Rename File" << QRect(6120, 600, 1215, 375);
        QTest::newRow("Frame2") << "Frame2"
                                << "Position on Screen" << QRect(360, 1440, 1695, 1935);
        QTest::newRow("Frame3") << "Frame3"
                                << "" << QRect(2520, 1680, 2415, 1395);
        QTest::newRow("chkCountDown") << "chkCountDown"
                                      << "Count Down" << QRect(5280, 1800, 1515, 255);
        QTest::newRow("chkVisible") << "chkVisible"
                                    << "Visible" << QRect(5280, 2160, 975, 255);
        QTest::newRow("cmdReset") << "cmdReset"
                                  << "Reset" << QRect(5280, 2640, 1215, 375);
        QTest::newRow("Frame1") << "Frame1"
                                << "When the Timer has finished" << QRect(360, 3600, 7095, 2625);
        QTest::newRow("Label2") << "Label2"
                                << "Settings when timer was saved. These are relative to when timer is used "
                                   "again. You can edit these numbers with care"
                                << QRect(2760, 6480, 2055, 1095);
        QTest::newRow("cmdOK") << "cmdOK"
                               << "OK" << QRect(6120, 6480, 1095, 375);
        QTest::newRow("cmdCancel") << "cmdCancel"
                                   << "&Cancel" << QRect(6120, 6960, 1095, 375);
    }

    void controlsAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        frmTimerProperties window;
        // The fresh window's size in pixels, scaled from 7755 x 7710 twips by integer division.
        QCOMPARE(window.size(), QSize(7755, 7710) / kTwipsPerPixel);
        auto *w = window.findChild<QWidget *>(name);
        QVERIFY(w);
        const QRect px = w->geometry();
        // Pixel geometry is scaled back up, so the comparison passes only if each twip value in
        // the table is an exact multiple of kTwipsPerPixel.
        QCOMPARE(QRect(px.x() * kTwipsPerPixel, px.y() * kTwipsPerPixel, px.width() * kTwipsPerPixel,
                       px.height() * kTwipsPerPixel),
                 twips);
        // Group boxes hold their caption in "title" and other widgets in "text". Boxes with no
        // caption and empty line edits compare equal to "".
        const QVariant shown = w->property(qobject_cast<QGroupBox *>(w) ? "title" : "text");
        QCOMPARE(shown.toString(), text);
    }

    // Needs no file: checks the state that the constructor alone leaves.
    void freshWindowState() {
        frmTimerProperties window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Timer Properties"));
        const TimerFields f = window.fields();
        // A new window holds a default-built TimerFields. Its visible and logDiary flags are on,
        // and its form place and size are 0, 0, 300, 800.
        QVERIFY(f == TimerFields{});
        QVERIFY(f.visible && f.logDiary);
        QCOMPARE(QStringList({f.formTop, f.formLeft, f.formWidth, f.formHeight}),
                 QStringList({"0", "0", "300", "800"}));
        auto *type = window.findChild<QComboBox *>("cmbTimerType");
        QVERIFY(type);
        QCOMPARE(type->count(), 3);
        QCOMPARE(type->itemText(1), QStringLiteral("Stopwatch"));
        // isVisible is false on any widget until its window is shown, so the hidden and shown
        // checks below need show() first.
        window.show();
        QVERIFY(!type->isVisible());
        QVERIFY(!window.findChild<QPushButton *>("cmdRefresh")->isVisible());
        QVERIFY(!window.findChild<QLabel *>("lbl(1)")->isVisible());
        QVERIFY(window.findChild<QLabel *>("lbl(8)")->isVisible());
        QCOMPARE(window.findChild<QLabel *>("lbl(11)")->text(), QStringLiteral("Height"));
        QCOMPARE(window.findChild<QCheckBox *>("chkLogDiary")->text(),
                 QStringLiteral("Record  event to Diary"));
        // Being the default button is what lets Return in the caption box accept the dialog in
        // closing().
        QVERIFY(window.findChild<QPushButton *>("cmdOK")->isDefault());
    }

    // Traces kStopwatchFile into the window. FormX=1200 becomes txtFormLeft and Hidden=1 clears
    // chkVisible. Type=Stopwatch is shown in capitals and Time=00:04:12 appears in both lblTime
    // and lblOutcome. A stopwatch hides the finish time, shows the current time and enables Reset.
    void loadFillsTheWindow() {
        QVERIFY(open(kStopwatchFile));
        QCOMPARE(control<QLabel>("lblShortFileName")->text(), QStringLiteral("Tea.TMR"));
        QCOMPARE(control<QLineEdit>("txtCaption")->text(), QStringLiteral("Tea"));
        QCOMPARE(control<QComboBox>("txtCategory")->currentText(), QStringLiteral("home"));
        QCOMPARE(control<QLineEdit>("txtFormLeft")->text(), QStringLiteral("1200"));
        QCOMPARE(control<QLineEdit>("cmbWaveFile")->text(), QStringLiteral("/snd/ring.wav"));
        QVERIFY(control<QCheckBox>("chkSound")->isChecked());
        QVERIFY(!control<QCheckBox>("chkVisible")->isChecked());
        QCOMPARE(control<QLabel>("lblType")->text(), QStringLiteral("STOPWATCH"));
        QCOMPARE(control<QLabel>("lblTime")->text(), QStringLiteral("00:04:12"));
        QCOMPARE(control<QLabel>("lblOutcome")->text(),
                 QStringLiteral("This is a Stopwatch which has already run for 00:04:12"));
        QCOMPARE(background(control<QLabel>("lblSound")), kGreen);
        QCOMPARE(background(control<QLabel>("lblPopup")), kGreen);
        QCOMPARE(background(control<QLabel>("lblRun")), kRed);
        QCOMPARE(background(control<QLabel>("lblRestart")), kRed);
        QVERIFY(!control<QLineEdit>("txtTimeFinish")->isVisible());
        QVERIFY(!control<QLabel>("lbl(6)")->isVisible());
        QVERIFY(control<QLineEdit>("txtCurrent")->isVisible());
        QVERIFY(control<QPushButton>("cmdReset")->isEnabled());
        // Loading a well-formed file raises no prompt.
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void unreadableFileIsNotOpened_data() {
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("missing") << false;
        QTest::newRow("folder in its place") << true;
    }

    // A missing file and a folder at the same path both make the load return false. Neither case
    // prompts, creates a file or removes the folder.
    void unreadableFileIsNotOpened() {
        QFETCH(bool, folderInPlace);
        const QString path = m_platform->path("Tea.TMR");
        if (folderInPlace)
            QVERIFY(QDir().mkdir(path));
        frmTimerProperties window;
        window.setCurrentFile(path);
        QVERIFY(!window.LoadTimerProperties());
        QCOMPARE(QFileInfo(path).isDir(), folderInPlace);
        QCOMPARE(QFileInfo::exists(path), folderInPlace);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void actionBoxColoursItsLabel_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::newRow("sound") << "chkSound"
                               << "lblSound";
        QTest::newRow("popup") << "chkWindow"
                               << "lblPopup";
        QTest::newRow("restart") << "chkRestart"
                                 << "lblRestart";
        QTest::newRow("run") << "chkRun"
                             << "lblRun";
    }

    void actionBoxColoursItsLabel() {
        QFETCH(QString, box);
        QFETCH(QString, label);
        // The file has no action keys, so every action box starts unticked and every label red.
        QVERIFY(open("TimerType=Stopwatch\r\n"));
        auto *check = m_window->findChild<QCheckBox *>(box);
        auto *shown = m_window->findChild<QLabel *>(label);
        QVERIFY(check && shown);
        QCOMPARE(background(shown), kRed);
        // The click at x=5, half-way down, stays on the indicator, because a checkbox can react to
        // clicks on only part of its geometry.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QVERIFY(check->isChecked());
        QCOMPARE(background(shown), kGreen);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(background(shown), kRed);
    }

    // Counter with Start 10:00:00, Stop 10:10:00 and Current 10:04:12. Emptying Current shows
    // "0:00:00". Typing 10:09:00 gives 10:09:00 - 10:00:00 = 00:09:00. Typing Finish 10:30:00
    // gives a count of 10:30:00 - 10:00:00 = 00:30:00. keyClicks sends one key at a time, so the
    // preview also follows each partly typed value; only the final one is checked.
    void typedTimesRefreshThePreview() {
        QVERIFY(open("TimerType=Counter\r\nStart=10:00:00\r\nStop=10:10:00\r\nCURRENT=10:04:12\r\n"));
        auto *current = control<QLineEdit>("txtCurrent");
        current->clear();
        QCOMPARE(control<QLabel>("lblTime")->text(), QStringLiteral("0:00:00"));
        QTest::keyClicks(current, QStringLiteral("10:09:00"));
        QCOMPARE(control<QLabel>("lblTime")->text(), QStringLiteral("00:09:00"));
        auto *finish = control<QLineEdit>("txtTimeFinish");
        finish->selectAll();
        QTest::keyClicks(finish, QStringLiteral("10:30:00"));
        QCOMPARE(control<QLabel>("lblOutcome")->text(),
                 QStringLiteral(
                     "This is a Counter which will count for 00:30:00\r\n(already counted for 00:09:00 )"));
    }

    // Reset copies Start, 10:00:00, into Current, so the elapsed time becomes 10:00:00 - 10:00:00
    // = 00:00:00.
    void resetPutsStartIntoCurrent() {
        QVERIFY(open(kStopwatchFile));
        QTest::mouseClick(control<QPushButton>("cmdReset"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>("txtCurrent")->text(), QStringLiteral("10:00:00"));
        QCOMPARE(control<QLabel>("lblTime")->text(), QStringLiteral("00:00:00"));
    }

    // An Alarm shows Stop (07:30:00) as its time, not a difference from Start or Current. It
    // disables Reset and hides the Start and Current fields.
    void alarmShowsOnlyItsFinishTime() {
        QVERIFY(open("TimerType=Alarm\r\nStart=22:00:00\r\nStop=07:30:00\r\nCURRENT=23:00:00\r\n"));
        QCOMPARE(control<QLabel>("lblTime")->text(), QStringLiteral("07:30:00"));
        QVERIFY(!control<QPushButton>("cmdReset")->isEnabled());
        for (const char *name : {"txtTimeStart", "lbl(4)", "txtCurrent", "lbl(7)"})
            QVERIFY2(!control<QWidget>(name)->isVisible(), name);
        for (const char *name : {"txtTimeFinish", "lbl(6)"})
            QVERIFY2(control<QWidget>(name)->isVisible(), name);
    }

    // Two ways to accept and two to cancel. Only the accepting rows expect the edits in the file.
    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("saved");
        QTest::newRow("OK") << "cmdOK" << true;
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Cancel") << "cmdCancel" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }

    void closing() {
        QFETCH(QString, how);
        QFETCH(bool, saved);
        // The spy must be attached before closing, so it counts exactly one finished signal.
        QVERIFY(open(kStopwatchFile));
        QSignalSpy finished(m_window.get(), &QDialog::finished);
        auto *caption = control<QLineEdit>("txtCaption");
        caption->setFocus();
        // The typed caption replaces the selected "Tea" instead of being added to it.
        caption->selectAll();
        QTest::keyClicks(caption, QStringLiteral("Green tea"));
        // Flips Hidden=1 to Hidden=0, a second edit that only a save writes.
        control<QCheckBox>("chkVisible")->click();

        if (how == "Enter")
            QTest::keyClick(caption, Qt::Key_Return);
        else if (how == "Escape")
            QTest::keyClick(caption, Qt::Key_Escape);
        else
            QTest::mouseClick(control<QPushButton>(how.toLatin1().constData()), Qt::LeftButton);

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(saved ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(!m_window->isVisible());
        // A save must change only those two lines and keep every other byte. Cancel and Escape
        // must leave the file byte-identical.
        QByteArray expected = kStopwatchFile;
        if (saved)
            expected.replace("Title=Tea\r\n", "Title=Green tea\r\n").replace("Hidden=1", "Hidden=0");
        QCOMPARE(readAll(m_file), expected);
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // The main window writes favourites without a window place or size; the editor must not give
    // them its own starting values (a 20 x 53 pixel window) nor stop a running one.
    void okWithoutChangeKeepsAFavourite() {
        // Lines in an order of their own, a key the editor does not know, "RunWAV" before "Sound".
        const QByteArray favourite =
            "Title=Tea\r\nStart=10:00:00\r\nStop=\r\nCategory=\r\nlogDiary=1\r\n"
            "CURRENT=\r\nRunning=1\r\nPopup=0\r\nRestart=0\r\nRunEXE=\r\nRunWAV=\r\n"
            "Sound=1\r\nTime=00:00:00\r\nTimerType=TIMER\r\nType=TIMER\r\ncountDown=0\r\n";
        // Saving an unchanged window must give back the same bytes: the lowercase keys, the
        // unknown order and the empty values all stay, and no window place is added.
        QVERIFY(open(favourite));
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(readAll(m_file), favourite);

        // An edit writes that line and leaves the rest as the file had it: still no window place,
        // the sound still on (the timer reads "Sound=1" after "RunWAV=" as the sound file "1").
        QVERIFY(open(favourite));
        control<QLineEdit>("txtCaption")->setText(QStringLiteral("Green tea"));
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(readAll(m_file), QByteArray(favourite).replace("Title=Tea\r\n", "Title=Green tea\r\n"));
    }

    // A box keeps all of a long text: opened and saved, a 40,000-character caption stays whole.
    void longCaptionKeptWhole() {
        // The Category line ends in a bare LF and the last line has no line end, so an exact round
        // trip shows that line ends are copied as read.
        const QByteArray file = "Title=" + QByteArray(40000, 'c') + "\r\nCategory=" + QByteArray(40000, 'k') +
                                "\nTimerType=Stopwatch";
        QVERIFY(open(file));
        QCOMPARE(control<QLineEdit>("txtCaption")->text().size(), 40000);
        QCOMPARE(control<QComboBox>("txtCategory")->currentText().size(), 40000);
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        // Saving unchanged writes back all 80,000 characters and the mixed line ends as they were
        // read.
        QCOMPARE(readAll(m_file), file);

        QVERIFY(open(file));
        control<QCheckBox>("chkWindow")->click();
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        // A key the file lacks is added at the end. The open last line gets a "\n" and "Popup=1"
        // follows with "\n", not CRLF.
        QCOMPARE(readAll(m_file), file + "\nPopup=1\n");
    }

    // The window shows what the timer does with a file, not the ticks it starts with: no LogDiary
    // line means no diary record, no window size means the timer's own.
    void missingKeysShowTheTimersValues() {
        // With no LogDiary line the diary box is off, although a fresh window has it on. With no
        // Hidden line the window shows as visible, and with no size it shows 2760 x 4080.
        QVERIFY(open("Title=Tea\r\nTimerType=Counter\r\n"));
        QVERIFY(!control<QCheckBox>("chkLogDiary")->isChecked());
        QVERIFY(control<QCheckBox>("chkVisible")->isChecked());
        QCOMPARE(control<QLineEdit>("txtFormWidth")->text(), QStringLiteral("2760"));
        QCOMPARE(control<QLineEdit>("txtFormHeight")->text(), QStringLiteral("4080"));
        QCOMPARE(control<QLineEdit>("txtTimeStart")->text(), QString());
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        // Showing those values does not write them: OK leaves the two-line file unchanged.
        QCOMPARE(readAll(m_file), QByteArray("Title=Tea\r\nTimerType=Counter\r\n"));
    }

    void failedSaveKeepsTheWindowOpen() {
        QVERIFY(open(kStopwatchFile));
        control<QLineEdit>("txtCaption")->setText(QStringLiteral("Green tea"));
        QSignalSpy finished(m_window.get(), &QDialog::finished);
        // Putting a folder where the file was, after the load, makes the save fail.
        QVERIFY(QFile::remove(m_file));
        QVERIFY(QDir().mkdir(m_file));
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        // A failed save does not finish the dialog. It shows exactly one error prompt and leaves
        // the folder in place.
        QCOMPARE(finished.size(), 0);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked[0].title, QStringLiteral("Error saving File"));
        QVERIFY(
            m_platform->prompter.asked[0].text.startsWith(QStringLiteral("Problem saving file ") + m_file));
        QVERIFY(QFileInfo(m_file).isDir());
    }

    void renameThenSaveWritesTheNewFile() {
        QVERIFY(open(kStopwatchFile));
        // Queued answers: the new name "Coffee", then Yes to the question that follows.
        m_platform->prompter.answerInput(QStringLiteral("Coffee"));
        m_platform->prompter.answer(Prompter::Answer::Yes);
        QTest::mouseClick(control<QPushButton>("cmdRename"), Qt::LeftButton);
        const QString renamed = m_platform->path("Lists/Coffee.TMR");
        // Rename changes the path, the short-name label and the part of the title after "Editing -
        // ".
        QCOMPARE(m_window->currentFile(), renamed);
        QCOMPARE(control<QLabel>("lblShortFileName")->text(), QStringLiteral("Coffee.TMR"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Editing - Coffee.TMR"));

        control<QLineEdit>("txtCaption")->setText(QStringLiteral("Coffee"));
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        // By the time OK has saved, the old Tea.TMR is gone and the edited caption is in
        // Coffee.TMR.
        QVERIFY(!QFileInfo::exists(m_file));
        QVERIFY(readAll(renamed).startsWith("Title=Coffee\r\n"));
    }

    // Per chooser: its button and target box, the action box that choosing must not tick, the INI
    // entry under "temp", and the filter pattern, heading label and title the chooser must show.
    // The last column says whether its Test button is visible.
    void choosersFillTheirBox_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("test");
        QTest::newRow("sound") << "cmdChooseWAV"
                               << "cmbWaveFile"
                               << "chkSound"
                               << "wavefile"
                               << "*.WAV"
                               << "Looking for Sound Files (WAV)"
                               << "Choose Sound File to play when Timer finishes" << true;
        QTest::newRow("program") << "cmdChooseExe"
                                 << "txtRun"
                                 << "chkRun"
                                 << "ExeName"
                                 << "*.EXE;*.BAT;*.SCR"
                                 << "Looking for File to Run"
                                 << "Choose File to run when Timer finishes" << false;
        QTest::newRow("timer") << "cmdChooseTimer"
                               << "cmbLaunchTimer"
                               << "chkLaunchTimer"
                               << "timerfile"
                               << "*.TMR"
                               << "Looking for Timer Files (TMR)"
                               << "Choose Timer to launch when Timer finishes" << false;
    }

    void choosersFillTheirBox() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, check);
        QFETCH(QString, entry);
        QFETCH(QString, pattern);
        QFETCH(QString, heading);
        QFETCH(QString, caption);
        QFETCH(bool, test);
        QVERIFY(open("TimerType=Stopwatch\r\n"));
        auto *text = m_window->findChild<QLineEdit *>(box);
        auto *tick = m_window->findChild<QCheckBox *>(check);
        auto *chooseButton = m_window->findChild<QPushButton *>(button);
        QVERIFY(text && tick && chooseButton);
        // timer.ini under the platform's path is where the choice is expected under section
        // "temp".
        const QString picked = m_platform->path("picked file");
        const QString ini = m_platform->path("timer.ini");

        QStringList seen;
        // Capturing locals by reference holds because the lambda runs inside the mouseClick below,
        // while the chooser's modal loop is still running.
        whenChooserOpens([&](frmChooseFile *chooser) {
            seen << chooser->windowTitle() << chooser->findChild<QLabel *>("lblPath")->text()
                 << chooser->pattern()
                 << (chooser->findChild<QPushButton *>("cmdTest")->isVisible() ? "test" : "no test");
            chooser->findChild<QLineEdit *>("txtFullName")->setText(picked);
            // Accepting hands back txtFullName, which fills the box and the INI entry but leaves
            // the action box unticked.
            chooser->accept();
        });
        QTest::mouseClick(chooseButton, Qt::LeftButton);
        QCOMPARE(seen, QStringList({caption, heading, pattern, test ? "test" : "no test"}));
        QCOMPARE(text->text(), picked);
        QCOMPARE(ReadINI(ini, "temp", entry), picked);
        QVERIFY(!tick->isChecked());

        // Cancelling the chooser empties both the box and the INI entry instead of keeping the
        // earlier pick.
        whenChooserOpens([](frmChooseFile *chooser) { chooser->reject(); });
        QTest::mouseClick(chooseButton, Qt::LeftButton);
        QCOMPARE(text->text(), QString());
        QCOMPARE(ReadINI(ini, "temp", entry), QString());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The .moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestFrmTimerProperties)
#include "tst_frmtimerproperties.moc"
