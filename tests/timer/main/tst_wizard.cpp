// The Sequence Wizard with a scripted user: the timers it writes and links, what it closes and
// deletes, and what it leaves alone (the user's timers, other files, the main window's choices).
#include "layoutcheck.h"
#include "scenariofiles.h"
#include "timerfixture.h"

#include "support/ini.h"
#include "support/widgets/enterkey.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/main/frmwizrdsscenario.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Answer = Prompter::Answer;
using Nav = frmWizrdsScenario::Nav;

QStringList listed(const QTreeWidget *list) {
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

// A path outside the platform's folder, set in init as the main window's "Run TIMER" both in
// memory and in the settings file; checkUntouched compares both against it, so a step that
// rewrites either one fails.
const QString kRunTimer = QStringLiteral("/elsewhere/MyTimers/Tea.TMR");

} // namespace

// Each test gets a fresh TimerPlatform and the user's running stopwatch from init, drives the
// wizard through its buttons with queued prompter answers, and then checks the .TMR files written,
// the wizard's widgets, and what checkUntouched guards.
class TestWizard : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test starts with its own platform and
    // prompter.
    TimerPlatform *m_platform = nullptr;
    // A QPointer turns null when the wizard deletes itself, which is how tests see that Finish or
    // Cancel destroyed it; deleting a null pointer in cleanup does nothing.
    QPointer<frmWizrdsScenario> m_wizard;
    // The user's own stopwatch from init; checkUntouched needs it still alive after every wizard
    // step.
    QPointer<frmTimer> m_mine;

    // Answers must be queued here before the click that asks, because each click runs the wizard's
    // questions to completion.
    FakePrompter &prompter() const { return m_platform->prompter; }
    // The RunTMR value expected for a linked timer: the platform's MyTimers folder plus the name
    // plus ".TMR", e.g. "seqRest" gives ".../MyTimers/seqRest.TMR".
    QString link(const QString &name) const {
        return m_platform->path(QStringLiteral("MyTimers/")) + name + ".TMR";
    }

    // A QVERIFY here returns only from click, not from the calling test; the failure is still
    // recorded. settle is called after each click, so the checks that follow see the state the
    // click left behind.
    void click(int nav) {
        QVERIFY(m_wizard);
        m_wizard->cmdNav(nav)->click();
        TimerPlatform::settle();
    }

    // Writes straight into the hour, minute and seconds fields without key events; an empty string
    // leaves a field blank, and a blank field counts as zero in the Rest timer below.
    void setLength(const QString &h, const QString &m, const QString &s) {
        m_wizard->cmbHour()->setEditText(h);
        m_wizard->cmbMin()->setEditText(m);
        m_wizard->txtSeconds()->setText(s);
    }

    // Opens a wizard on sequence `sequence` at its editing page.
    void openAtEditingPage(const QString &sequence = QStringLiteral("seq")) {
        // Opened with no parent or owner arguments; m_wizard then tracks it for cleanup and for
        // the deletion checks.
        m_wizard = frmWizrdsScenario::Open(nullptr, nullptr);
        m_wizard->txtSequence()->setText(sequence);
        // Next leaves the welcome page only when the sequence name is accepted; the two checks
        // below confirm that page 1 is now the visible page.
        click(Nav::Next);
        QVERIFY(m_wizard->frameWizard(1)->isVisibleTo(m_wizard));
        QVERIFY(!m_wizard->frameWizard(0)->isVisibleTo(m_wizard));
    }

    // What every step must leave as it was: the user's own timer and the main window's "Run TIMER".
    void checkUntouched() {
        QVERIFY(m_mine && TimerCollection::IsLiveTimer(m_mine));
        // The hide-in-place option set in init means a hidden window would still be counted, so a
        // count of one means only the user's stopwatch exists.
        QCOMPARE(TimerCollection::TimerWindows().size(), 1);
        QCOMPARE(NextTimer().glbRunTMR, kRunTimer);
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("PRO"), QStringLiteral("glbRunTMR")), kRunTimer);
    }

private Q_SLOTS:
    // Runs before each test: platform first, then the main window's "Run TIMER" in memory and on
    // disk, then the user's stopwatch.
    void init() {
        m_platform = new TimerPlatform;
        // Resets the shared NextTimer values to their defaults, so nothing set by an earlier test
        // carries over.
        NextTimer() = NextTimerValues();
        NextTimer().glbRunTMR = kRunTimer;
        QVERIFY(WriteINI(QStringLiteral("PRO"), QStringLiteral("glbRunTMR"), kRunTimer, SettingsFile()));
        // The user's stopwatch, running while the wizard works; hiding in place of closing is on, so a
        // window the wizard only hid would still count.
        modTimer::Options().hideNotClosed = true;
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Stopwatch;
        a.caption = QStringLiteral("Mine");
        a.start = QStringLiteral("10:00:00");
        m_mine = CreateTimerWindow(a);
        QVERIFY(m_mine);
    }
    // The wizard is deleted before the platform it used, and m_platform is set back to null.
    void cleanup() {
        delete m_wizard;
        delete m_platform;
        m_platform = nullptr;
    }

    // Built directly on the stack rather than through Open, to check its default texts and its
    // state before any timer is written.
    void texts() {
        frmWizrdsScenario wizard;
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Sequence Wizard"));
        QCOMPARE(wizard.frameWizard(0)->title(), QStringLiteral("Welcome to the Timer Sequence Wizard"));
        QCOMPARE(wizard.frameWizard(1)->title(), QStringLiteral("Editing Timers in Sequence"));
        QCOMPARE(wizard.txtSequence()->text(), QStringLiteral("test1"));
        QCOMPARE(wizard.txtCategory()->text(), QStringLiteral("Sequence"));
        QCOMPARE(wizard.txtName()->text(), QStringLiteral("Timer 1"));
        // Captions in index order 0 to 5, which is also the order of the Nav values used elsewhere
        // in these tests.
        const QStringList captions{"Help", "Cancel", "< &Back", "&Next >", "&Finish", "Clear ALL"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(wizard.cmdNav(i)->text(), captions[i]);
            // Each button must also carry the object name "cmdNav(i)" for its own index.
            QCOMPARE(wizard.findChild<QPushButton *>(QStringLiteral("cmdNav(%1)").arg(i)), wizard.cmdNav(i));
        }
        QVERIFY(wizard.cmdNav(Nav::Next)->isDefault());
        // Both the Clear ALL button and the timer list stay hidden until the first timer has been
        // written.
        QVERIFY(!wizard.cmdNav(Nav::ClearAll)->isVisibleTo(&wizard));
        QVERIFY(!wizard.lvTimers()->isVisibleTo(&wizard));
    }

    void textsFit() {
        openAtEditingPage();
        // Queues the name for the next timer, so this Next writes a timer and shows the list and
        // Clear ALL before the layout is measured.
        prompter().answerInput(QStringLiteral("Next"));
        setLength(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"));
        click(Nav::Next); // the list and "Clear ALL" show
        // CutControls returns the names of the controls whose text does not fit; the page is
        // checked both with the list showing and again after Back on the welcome page.
        QStringList cut = CutControls(m_wizard);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        click(Nav::Back);
        cut = CutControls(m_wizard);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // A minute typed stays as typed, though the list holds a longer number beginning with it.
    void typedMinutesStayAsTyped() {
        openAtEditingPage();
        // Shown and made active so that the key events reach the minute field as they would when a
        // user types.
        m_wizard->show();
        QApplication::setActiveWindow(m_wizard);
        QLineEdit *minutes = m_wizard->cmbMin()->lineEdit();
        minutes->setFocus();
        minutes->selectAll();
        QTest::keyClicks(minutes, QStringLiteral("2"));
        // Tab moves the focus out of the field, which is the point at which the typed "2" must not
        // be replaced.
        QTest::keyClick(minutes, Qt::Key_Tab);
        QCOMPARE(m_wizard->cmbMin()->currentText(), QStringLiteral("2"));
    }

    // Only Bell.WAV is offered: notes.txt is left out, and the item shows the name without its
    // extension.
    void waveFileListedByNameWrittenAsOnDisk() {
        QVERIFY(writeAll(m_platform->path(QStringLiteral("Bell.WAV")), "RIFF"));
        QVERIFY(writeAll(m_platform->path(QStringLiteral("notes.txt")), "x"));
        WriteINI(QStringLiteral("sound"), QStringLiteral("wavefile"), QStringLiteral("/x/mine.wav"),
                 SettingsFile());
        openAtEditingPage();
        QCOMPARE(m_wizard->cmbWaveFile()->count(), 1);
        QCOMPARE(m_wizard->cmbWaveFile()->itemText(0), QStringLiteral("Bell"));
        // No sound is chosen at first, even though a sound file exists.
        QCOMPARE(m_wizard->cmbWaveFile()->currentText(), QString());
        m_wizard->cmbWaveFile()->setCurrentIndex(0);
        setLength(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"));
        click(Nav::Finish);
        const QString bell = m_platform->path(QStringLiteral("Bell.WAV"));
        // The stored path keeps the file's on-disk spelling ".WAV" and is not rebuilt from the
        // listed name.
        QCOMPARE(timerFile(QStringLiteral("seqTimer 1"))["RunWAV"], bell);
        // The main window's sound stays the user's.
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("sound"), QStringLiteral("wavefile")),
                 QStringLiteral("/x/mine.wav"));
    }

    // Two timers are linked through the name prompt: Work is written on Next with RunTMR pointing
    // at Rest, and Rest is written on Finish with no link.
    void nextWithAnswerLinksThenFinish() {
        QVERIFY(writeAll(m_platform->path(QStringLiteral("ring.wav")), "RIFF"));
        const QString userSound = m_platform->path(QStringLiteral("mine.wav"));
        WriteINI(QStringLiteral("sound"), QStringLiteral("wavefile"), userSound, SettingsFile());
        openAtEditingPage();
        checkUntouched();
        m_wizard->txtName()->setText(QStringLiteral("Work"));
        setLength(QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("0"));
        // Typed without an extension; the written RunWAV below resolves "ring" to the file
        // ring.wav on disk.
        m_wizard->cmbWaveFile()->setEditText(QStringLiteral("ring"));
        prompter().answerInput(QStringLiteral("Rest"));
        click(Nav::Next);
        // The prompt text is matched exactly, including its CR LF pairs, its double space and its
        // spelling.
        QCOMPARE(
            prompter().inputPrompts,
            QStringList{QStringLiteral("Work has been added to this Timer sequence. \r\n\r\nEnter details of "
                                       "another timer to run after this and click NEXT,  \r\notherwise click "
                                       "Finish if you dont want anymore timers in this sequence.")});
        checkUntouched();
        // Each file name is the sequence name followed by the timer name, so "seq" and "Work" give
        // seqWork.TMR.
        QCOMPARE(timerFiles(), QStringList{"seqWork.TMR"});
        QMap<QString, QString> work = timerFile(QStringLiteral("seqWork"));
        QCOMPARE(work["Title"], QStringLiteral("seqWork"));
        // Hours 0, minutes 25, seconds 0 are written as zero-padded "Timer - 00:25:00".
        QCOMPARE(work["Type"], QStringLiteral("Timer - 00:25:00"));
        QCOMPARE(work["Category"], QStringLiteral("Sequence"));
        QCOMPARE(work["RunTMR"], link(QStringLiteral("seqRest")));
        // "1" because a sound was given; Rest below, with the sound cleared, gets "0".
        QCOMPARE(work["Sound"], QStringLiteral("1"));
        QCOMPARE(work["RunWAV"], m_platform->path(QStringLiteral("ring.wav")));
        QCOMPARE(work["Popup"], QStringLiteral("0"));
        // The page is emptied for the timer it links to, whose name is now fixed.
        QCOMPARE(m_wizard->txtName()->text(), QStringLiteral("Rest"));
        QVERIFY(!m_wizard->txtName()->isEnabled());
        QCOMPARE(m_wizard->txtSeconds()->text(), QString());
        QCOMPARE(m_wizard->cmbWaveFile()->currentText(), QStringLiteral("ring"));
        QVERIFY(m_wizard->lvTimers()->isVisibleTo(m_wizard));
        QVERIFY(m_wizard->cmdNav(Nav::ClearAll)->isVisibleTo(m_wizard));
        QCOMPARE(listed(m_wizard->lvTimers()), QStringList{"seqWork"});

        // Only minutes are given; the blank hour and blank seconds make 00:05:00 below.
        setLength(QString(), QStringLiteral("5"), QString());
        m_wizard->cmbWaveFile()->setEditText(QString());
        click(Nav::Finish);
        // Finish closes and deletes the wizard, so the QPointer is null.
        QVERIFY(!m_wizard);
        checkUntouched();
        QCOMPARE(timerFiles(), (QStringList{"seqRest.TMR", "seqWork.TMR"}));
        const QMap<QString, QString> rest = timerFile(QStringLiteral("seqRest"));
        QCOMPARE(rest["Type"], QStringLiteral("Timer - 00:05:00"));
        QCOMPARE(rest["RunTMR"], QString());
        QCOMPARE(rest["Sound"], QStringLiteral("0"));
        // A timer without sound does not take the sound away from the main window's timers.
        QCOMPARE(ReadINI(SettingsFile(), QStringLiteral("sound"), QStringLiteral("wavefile")), userSound);
    }

    // Ok must overwrite the existing timer and Cancel must keep it; the Type field below tells the
    // two rows apart.
    void nextWithoutAnswerThenFinishAsksToOverwrite_data() {
        QTest::addColumn<Answer>("overwrite");
        QTest::newRow("OK") << Answer::Ok;
        QTest::newRow("Cancel") << Answer::Cancel;
    }
    void nextWithoutAnswerThenFinishAsksToOverwrite() {
        QFETCH(Answer, overwrite);
        openAtEditingPage();
        setLength(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
        // An empty name means no next timer: the timer is written without RunTMR, and the page
        // keeps its values for editing.
        prompter().answerInput(QString());
        click(Nav::Next);
        checkUntouched();
        QCOMPARE(timerFiles(), QStringList{"seqTimer 1.TMR"});
        QVERIFY(timerFile(QStringLiteral("seqTimer 1"))["RunTMR"].isEmpty());
        // The page keeps its values.
        QCOMPARE(m_wizard->txtName()->text(), QStringLiteral("Timer 1"));
        QVERIFY(m_wizard->txtName()->isEnabled());
        QCOMPARE(m_wizard->cmbMin()->currentText(), QStringLiteral("1"));
        QCOMPARE(listed(m_wizard->lvTimers()), QStringList{"seqTimer 1"});

        setLength(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"));
        // With a sound of its own: while the question is open (and the main window may begin
        // timers), the sound setting is still the user's.
        QVERIFY(writeAll(m_platform->path(QStringLiteral("Bell.WAV")), "RIFF"));
        WriteINI(QStringLiteral("sound"), QStringLiteral("wavefile"), QStringLiteral("/x/mine.wav"),
                 SettingsFile());
        m_wizard->cmbWaveFile()->setEditText(QStringLiteral("Bell"));
        QString soundWhileAsked;
        // Runs while the overwrite box is open, recording the sound setting at that moment; the
        // lambda holds a local by reference, so it is cleared right after the click.
        prompter().onAsk = [&soundWhileAsked](const FakePrompter::Box &) {
            soundWhileAsked = ReadINI(SettingsFile(), QStringLiteral("sound"), QStringLiteral("wavefile"));
        };
        prompter().answer(overwrite);
        click(Nav::Finish);
        prompter().onAsk = nullptr;
        QCOMPARE(soundWhileAsked, QStringLiteral("/x/mine.wav"));
        // Exactly one box, the overwrite question, so choosing the Bell sound raised no box of its
        // own.
        QCOMPARE(prompter().asked.size(), 1);
        QCOMPARE(prompter().asked[0].title, QStringLiteral("Favourite already Exists"));
        checkUntouched();
        // Ok leaves the new two-minute length; Cancel leaves the one-minute timer written on Next.
        QCOMPARE(timerFile(QStringLiteral("seqTimer 1"))["Type"], overwrite == Answer::Ok
                                                                      ? QStringLiteral("Timer - 00:02:00")
                                                                      : QStringLiteral("Timer - 00:01:00"));
    }

    // Esc or Cancel in the box that asks for the next timer writes nothing and leaves the page as it
    // was, a timer of no length included.
    void cancelledNextNameWritesNothing_data() {
        // With no length, a linked timer would be refused with a box; the "no length" row shows
        // that cancelling the name prompt ends the step before that check is reached.
        QTest::addColumn<QString>("minutes");
        QTest::newRow("no length") << "0";
        QTest::newRow("a length") << "5";
    }
    void cancelledNextNameWritesNothing() {
        QFETCH(QString, minutes);
        openAtEditingPage();
        setLength(QStringLiteral("0"), minutes, QStringLiteral("0"));
        // std::nullopt stands for Esc or Cancel in the input box, as opposed to the empty string,
        // which means "no next timer".
        prompter().answerInput(std::nullopt);
        click(Nav::Next);
        QVERIFY(timerFiles().isEmpty());
        QVERIFY(prompter().asked.isEmpty());
        QCOMPARE(m_wizard->txtName()->text(), QStringLiteral("Timer 1"));
        QCOMPARE(m_wizard->cmbMin()->currentText(), minutes);
        checkUntouched();
    }

    // Enter presses the button that has the focus; in a text field, Next.
    void enterPressesTheFocusedButton() {
        // Enabled before the wizard opens, so Return goes to the button that has the focus.
        EnterKey::pressFocusedButtons();
        openAtEditingPage();
        m_wizard->show();
        m_wizard->cmdNav(Nav::Cancel)->setFocus();
        QTest::keyClick(m_wizard->cmdNav(Nav::Cancel), Qt::Key_Return);
        TimerPlatform::settle();
        // Either a deleted or a merely hidden wizard is accepted here; what matters is that no
        // name was asked and nothing was written.
        QVERIFY(!m_wizard || !m_wizard->isVisible());
        QVERIFY(prompter().inputPrompts.isEmpty());
        QVERIFY(timerFiles().isEmpty());

        openAtEditingPage();
        m_wizard->show();
        setLength(QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"));
        m_wizard->txtName()->setFocus();
        // Queues an empty answer, so the Next that Return triggers in the name field writes one
        // timer without a link.
        prompter().answerInput(QString());
        QTest::keyClick(m_wizard->txtName(), Qt::Key_Return);
        TimerPlatform::settle();
        QCOMPARE(prompter().inputPrompts.size(), 1);
        QCOMPARE(timerFiles(), QStringList{"seqTimer 1.TMR"});
    }

    // A timer of no length that would link to another is refused on Next with a "Sequence Wizard"
    // box, leaving the page and the disk unchanged.
    void zeroLengthTimerThatLinksOnIsRefused() {
        openAtEditingPage();
        setLength(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
        prompter().answerInput(QStringLiteral("Next one"));
        click(Nav::Next);
        QCOMPARE(prompter().asked.size(), 1);
        QCOMPARE(prompter().asked[0].title, QStringLiteral("Sequence Wizard"));
        QVERIFY(timerFiles().isEmpty());
        QCOMPARE(m_wizard->txtName()->text(), QStringLiteral("Timer 1"));
        QVERIFY(m_wizard->txtName()->isEnabled());
        checkUntouched();
        // Without a link a timer of no length may still be saved, as the last one of a sequence.
        click(Nav::Finish);
        QCOMPARE(timerFiles(), QStringList{"seqTimer 1.TMR"});
        checkUntouched();
    }

    // seqOther shares the "seq" prefix but was not written by the wizard; Clear ALL must delete
    // only the timers in its list.
    void clearAllDeletesOnlyWhatTheWizardWrote() {
        QVERIFY(QDir().mkpath(TimerFolder()));
        const QByteArray other = "Title=seqOther\r\nTimerType=Stopwatch\r\n";
        // Written before the wizard opens, straight into the timer folder, with contents that are
        // compared byte for byte afterwards.
        QVERIFY(writeAll(TimerFilePath(QStringLiteral("seqOther")), other));
        openAtEditingPage();
        m_wizard->txtName()->setText(QStringLiteral("A"));
        setLength(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"));
        prompter().answerInput(QStringLiteral("B"));
        click(Nav::Next);
        setLength(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"));
        // The page now holds the fixed name B; an empty answer writes seqB with no link, so two
        // files come from the wizard.
        prompter().answerInput(QString());
        click(Nav::Next);
        QCOMPARE(timerFiles(), (QStringList{"seqA.TMR", "seqB.TMR", "seqOther.TMR"}));
        QCOMPARE(listed(m_wizard->lvTimers()), (QStringList{"seqA", "seqB"}));

        // No keeps every file, and the list as well (its emptying is checked only after Yes).
        prompter().answer(Answer::No);
        click(Nav::ClearAll);
        QCOMPARE(timerFiles().size(), 3);

        prompter().answer(Answer::Yes);
        click(Nav::ClearAll);
        // The last box is the one from the second Clear ALL; the first one asked the same
        // question.
        const Prompter::Box &box = prompter().asked.last();
        QCOMPARE(box.title, QStringLiteral("Delete All Timers in this Scenario and Start over"));
        QCOMPARE(box.text, QStringLiteral("Are you sure you want to delete all timers in this scenario?"));
        QCOMPARE(box.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(timerFiles(), QStringList{"seqOther.TMR"});
        // Byte for byte as written, so Clear ALL neither deleted nor rewrote the file.
        QCOMPARE(readAll(TimerFilePath(QStringLiteral("seqOther"))), other);
        QCOMPARE(listed(m_wizard->lvTimers()), QStringList());
        checkUntouched();
    }

    void emptySequenceNameIsRefused_data() {
        QTest::addColumn<int>("nav");
        QTest::newRow("Next") << int(Nav::Next);
        QTest::newRow("Finish") << int(Nav::Finish);
    }
    // A name of spaces only counts as empty; both Next and Finish must refuse it with one box and
    // stay on the welcome page.
    void emptySequenceNameIsRefused() {
        QFETCH(int, nav);
        m_wizard = frmWizrdsScenario::Open(nullptr, nullptr);
        m_wizard->txtSequence()->setText(QStringLiteral("  "));
        click(nav);
        QVERIFY(m_wizard);
        QCOMPARE(prompter().asked.size(), 1);
        QCOMPARE(prompter().asked[0].title, QStringLiteral("Sequence Wizard"));
        QVERIFY(m_wizard->frameWizard(0)->isVisibleTo(m_wizard));
        // The timer folder may not exist at all, since nothing needed it; if it does exist, it
        // must hold no timer.
        QVERIFY(!QDir(TimerFolder()).exists() || timerFiles().isEmpty());
        checkUntouched();
    }

    void slashInNamesIsRefused() {
        // A pasted or preset name is checked when it is used.
        m_wizard = frmWizrdsScenario::Open(nullptr, nullptr);
        // Set in code, so this name bypasses the typing filter that is tested below.
        m_wizard->txtSequence()->setText(QStringLiteral("../up"));
        click(Nav::Finish);
        QVERIFY(m_wizard);
        QCOMPARE(prompter().asked.size(), 1);
        QVERIFY(!QDir(TimerFolder()).exists() || timerFiles().isEmpty());
        // Typed, such a character never gets in.
        m_wizard->txtSequence()->clear();
        // Typed, both kinds of slash are dropped as they arrive, so "a/b\c" becomes "abc".
        QTest::keyClicks(m_wizard->txtSequence(), QStringLiteral("a/b\\c"));
        QCOMPARE(m_wizard->txtSequence()->text(), QStringLiteral("abc"));
    }

    void nextAnswerWithSlashIsAskedAgain() {
        openAtEditingPage();
        setLength(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"));
        // Three answers are queued in order: the first two are refused and the same prompt is
        // shown again, and the third is accepted as the link.
        prompter().answerInput(QStringLiteral("x/y"));
        prompter().answerInput(QStringLiteral("x\ny"));
        prompter().answerInput(QStringLiteral("xy"));
        click(Nav::Next);
        QCOMPARE(prompter().inputPrompts.size(), 3);
        QCOMPARE(prompter().inputPrompts[1], prompter().inputPrompts[0]);
        QCOMPARE(prompter().inputPrompts[2], prompter().inputPrompts[0]);
        QCOMPARE(timerFile(QStringLiteral("seqTimer 1"))["RunTMR"], link(QStringLiteral("seqxy")));
        QCOMPARE(m_wizard->txtName()->text(), QStringLiteral("xy"));
    }

    // Back returns to the welcome page, Help keeps the wizard open, and Cancel deletes it without
    // writing anything.
    void backAndCancel() {
        openAtEditingPage();
        click(Nav::Back);
        QVERIFY(m_wizard->frameWizard(0)->isVisibleTo(m_wizard));
        QVERIFY(!m_wizard->frameWizard(1)->isVisibleTo(m_wizard));
        click(Nav::Help);
        QVERIFY(m_wizard);
        click(Nav::Cancel);
        QVERIFY(!m_wizard);
        QVERIFY(!QDir(TimerFolder()).exists() || timerFiles().isEmpty());
        checkUntouched();
    }

    void quickIntervalMenuFillsTheLength() {
        openAtEditingPage();
        // The menu is built for the given point and returned, so its actions can be triggered
        // without showing it.
        QMenu *menu = m_wizard->showCountTimesMenu(QPoint(0, 0));
        QCOMPARE(menu->actions().size(), 15);
        menu->actions().at(12)->trigger(); // "1:30:00  (1.5 hours)"
        QCOMPARE(m_wizard->cmbHour()->currentText(), QStringLiteral("1"));
        QCOMPARE(m_wizard->cmbMin()->currentText(), QStringLiteral("30"));
        // The quick interval fills all three fields, seconds included, so no earlier value is left
        // behind.
        QCOMPARE(m_wizard->txtSeconds()->text(), QStringLiteral("0"));
        click(Nav::Finish);
        QCOMPARE(timerFile(QStringLiteral("seqTimer 1"))["Type"], QStringLiteral("Timer - 01:30:00"));
    }

    // The program is written only when its box is ticked; unticked, RunEXE is "0" even though a
    // path is typed.
    void runProgram() {
        openAtEditingPage();
        m_wizard->cmbRunEXE()->setEditText(QStringLiteral("/usr/bin/true"));
        click(Nav::Finish);
        // Not checked: no program.
        QCOMPARE(timerFile(QStringLiteral("seqTimer 1"))["RunEXE"], QStringLiteral("0"));
        // A second sequence named "two" writes twoTimer 1.TMR; reusing "seq" would hit the
        // existing seqTimer 1 and raise the overwrite box.
        openAtEditingPage(QStringLiteral("two"));
        m_wizard->cmbRunEXE()->setEditText(QStringLiteral("/usr/bin/true"));
        m_wizard->chkRunEXE()->setChecked(true);
        click(Nav::Finish);
        QCOMPARE(timerFile(QStringLiteral("twoTimer 1"))["RunEXE"], QStringLiteral("/usr/bin/true"));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, calling init before and
// cleanup after each one.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
