// The real implementations of the platform seams (sound, launching, boxes, tray) and the box queue
// every implementation of the Prompter shares.

#include <QtTest>
#include <QtWidgets>

#include "fakes.h"

#include "support/clock.h"
#include "support/lazysoundplayer.h"
#include "support/platform.h"
#include "support/processlauncher.h"
#include "support/qtsoundplayer.h"
#include "support/widgets/qtprompter.h"
#include "support/widgets/qttray.h"
#include "support/widgets/realplatform.h"

#include <functional>
#include <memory>

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

namespace {

// Runs `act` on the first modal dialog that opens, from inside the event loop its exec() runs.
// `act` should only record what it sees and close the dialog: the checks come after exec() returns,
// so a failing check never leaves a dialog open.
void whenModalOpens(std::function<void(QWidget *)> act) {
    // The timer is parented to qApp, so it outlives this call and keeps polling while the caller
    // sits in exec(). It deletes itself once a modal appears or once it gives up.
    auto *poll = new QTimer(qApp);
    // The lambda is not mutable, so the counter lives behind a shared pointer. That lets each tick
    // increment it.
    auto attempts = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, attempts, act = std::move(act)] {
        // A nested exec() still runs timers, so this check is made every 10 ms from inside the
        // dialog's own event loop.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            // The timer is stopped before act runs, so a tick during any event processing inside
            // act cannot call act a second time.
            poll->stop();
            act(modal);
        } else if (++*attempts > 1000) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(10);
}

// A WAVE file's bytes: a RIFF header, a "fmt " chunk, optional chunks before the data, the data.
QByteArray waveBytes(quint32 sampleRate, quint16 channels, quint16 bits, quint32 frames, quint16 format = 1,
                     const QByteArray &chunksBeforeData = {}, std::optional<quint32> dataSizeField = {}) {
    auto u16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // Bytes per frame. For example, stereo 16-bit is 2 * 16 / 8 = 4, and mono 8-bit is 1.
    const quint16 blockAlign = quint16(channels * bits / 8);
    // Silence of the stated length. For example, 1600 mono 16-bit frames make 3200 zero bytes.
    const QByteArray data(int(frames * blockAlign), '\0');
    QByteArray body = "WAVE";
    // A 16-byte format chunk: format tag, channels, sample rate, bytes per second (rate *
    // blockAlign), block align and bits per sample, all little-endian.
    body += "fmt " + u32(16) + u16(format) + u16(channels) + u32(sampleRate) + u32(sampleRate * blockAlign) +
            u16(blockAlign) + u16(bits);
    // Extra chunks go between the format and data chunks, so that a reader has to skip them to
    // find the data.
    body += chunksBeforeData;
    // dataSizeField can declare a size other than the bytes that follow, such as 0 or 0xFFFFFFFF.
    // The actual data stays frames * blockAlign bytes.
    body += "data" + u32(dataSizeField.value_or(quint32(data.size()))) + data;
    // The RIFF size counts everything after the size field itself, that is, from "WAVE" to the
    // end.
    return "RIFF" + u32(quint32(body.size())) + body;
}

// Builds a RIFF chunk: its id, the content's length as a little-endian 32-bit value, then the
// content. Odd lengths get one pad byte that the size does not count. For example, "INFOabc" has
// size 7 and takes 8 bytes plus the 8-byte header.
QByteArray chunk(const QByteArray &id, const QByteArray &content) {
    QByteArray size(4, '\0');
    qToLittleEndian(quint32(content.size()), size.data());
    QByteArray out = id + size + content;
    if (content.size() % 2)
        out += '\0';
    return out;
}

// The player as on a machine whose audio output is listed but whose audio server does not play:
// QSoundEffect then loads and "plays" but never reports an end.
class AssumedOutputPlayer : public QtSoundPlayer {
public:
    // Claims an output even where detection finds none. The player then goes down its playing path
    // rather than its no-output path.
    bool hasOutput() const override { return true; }
};

// Picks between the real detection and the assumed-output variant, so that one data row can run a
// test both ways.
std::unique_ptr<QtSoundPlayer> makePlayer(bool assumeOutput) {
    if (assumeOutput)
        return std::make_unique<AssumedOutputPlayer>();
    return std::make_unique<QtSoundPlayer>();
}

// Writes a shell script and sets its permissions. Read and owner-write bits are always set, and
// the execute bits for owner, group and others only when executable is true. Returns false if
// writing or setting the permissions fails.
bool writeScript(const QString &path, const QByteArray &body, bool executable = true) {
    if (!writeAll(path, "#!/bin/sh\n" + body))
        return false;
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        perms |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(path, perms);
}

// A file's text once it is complete: scripts write a temporary file and rename it.
QString finishedText(const QString &path) {
    return QString::fromUtf8(readAll(path));
}

// Test data names folders made at run time as "%1".
QString filled(QString pattern, const QString &folder) {
    // Replaces every "%1" in the pattern. A null or empty pattern yields an empty string, which
    // the rows use for "no working folder".
    return pattern.replace(QLatin1String("%1"), folder);
}

// Wraps the text in single quotes for the shell, turning each ' into '\'' (close the quote, an
// escaped quote, reopen). For example, it's becomes 'it'\''s'.
QByteArray shellQuoted(const QString &s) {
    QByteArray out = s.toUtf8();
    out.replace('\'', "'\\''");
    return "'" + out + "'";
}

} // namespace

class tst_Seams : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    // The box queue
    void queuedBoxesShowOneAtATimeInOrder();
    void queuedBoxesNeverNest();
    void repeatedBoxesJoinTheOneWaiting();
    void directAskWhileNothingIsQueued();

    // QtPrompter
    void messageBox_data();
    void messageBox();
    void inputBox_data();
    void inputBox();
    void inputBoxWrapsALongPrompt();
    void boxWithItsOwnButtonWords_data();
    void boxWithItsOwnButtonWords();
    void boxSitsOverTheActiveWindow();
    void boxShowsItsTextAsWritten_data();
    void boxShowsItsTextAsWritten();
    void boxWhoseWindowIsDeleted_data();
    void boxWhoseWindowIsDeleted();

    // QtSoundPlayer
    void waveLength_data();
    void waveLength();
    void unplayableSoundEndsLater_data();
    void unplayableSoundEndsLater();
    void newSoundReplacesTheCurrentOne_data();
    void newSoundReplacesTheCurrentOne();
    void playOnceAlwaysEnds_data();
    void playOnceAlwaysEnds();
    void repeatedSoundEndsOnlyWhenStopped();
    void soundPlayedThroughIsNotCutOff();

    // ProcessLauncher
    void startProgramFailures_data();
    void startProgramFailures();
    void startProgramPassesArgumentsUntouched_data();
    void startProgramPassesArgumentsUntouched();
    void openDocumentChecksTheFileFirst_data();
    void openDocumentChecksTheFileFirst();
    void openDocumentReportsTheHandlersExit_data();
    void openDocumentReportsTheHandlersExit();
    void openDocumentWithoutOpener();
    void openerOutlivesTheLauncher();

    // QtTray
    void trayIsMadeOnFirstShow();
    void trayActivation_data();
    void trayActivation();

    void realPlatformInstallsOneOfEach();

private:
    // Puts a stand-in xdg-open first on the search path; it logs its arguments to openerLog().
    void installOpener(const QByteArray &body);
    QString openerLog() const { return m_dir.filePath(QStringLiteral("opener/log.txt")); }

    // One temporary folder for the whole run, shared by every test that writes files.
    QTemporaryDir m_dir;
    // The search path as it was at the start. Several tests put their own folders in front of it,
    // and cleanup puts it back.
    QByteArray m_path;
};

void tst_Seams::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_path = qgetenv("PATH");
}

void tst_Seams::cleanup() {
    qputenv("PATH", m_path);
    // Dialogs, processes and sound effects of a test are deleted late; not into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------------
// The box queue

void tst_Seams::queuedBoxesShowOneAtATimeInOrder() {
    FakePlatform platform;
    // The fake hands out these answers in order: No to the first box, Retry to the second and Ok
    // to the third.
    platform.prompter.answer(Answer::No);
    platform.prompter.answer(Answer::Retry);
    platform.prompter.answer(Answer::Ok);
    QStringList answered;
    auto note = [&answered](const QString &who) {
        return
            [&answered, who](Answer a) { answered.append(who + QLatin1Char('=') + QString::number(int(a))); };
    };

    // Three places raise a box each, as a finish, a failed write and a close would.
    Platform::prompter().enqueue(QStringLiteral("Finish"), QStringLiteral("first"), Buttons::YesNo,
                                 Icon::Question, note(QStringLiteral("first")));
    // Each enqueue only records a box; nothing is shown until the queue is drained.
    Platform::prompter().enqueue(QStringLiteral("Write"), QStringLiteral("second"), Buttons::RetryCancel,
                                 Icon::Critical, note(QStringLiteral("second")));
    // Has no title and no callback. The title falls back to Prompter::defaultTitle(), and the
    // answer goes nowhere.
    Platform::prompter().enqueue(QString(), QStringLiteral("third"));

    // After three enqueues nothing has been asked yet. All three are still waiting.
    QVERIFY(platform.prompter.asked.isEmpty());
    QCOMPARE(platform.prompter.queued(), 3);

    // Shows the queued boxes one after another, each answered before the next is shown.
    platform.prompter.drain();

    QCOMPARE(platform.prompter.texts(),
             QStringList({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    QCOMPARE(platform.prompter.asked.at(0).title, QStringLiteral("Finish"));
    QCOMPARE(platform.prompter.asked.at(1).buttons, Buttons::RetryCancel);
    QCOMPARE(platform.prompter.asked.at(1).icon, Icon::Critical);
    QCOMPARE(platform.prompter.asked.at(2).title, Prompter::defaultTitle());
    // Only two entries appear, because the third box had no callback. The numbers are the answers'
    // enum values.
    QCOMPARE(answered, QStringList({QStringLiteral("first=%1").arg(int(Answer::No)),
                                    QStringLiteral("second=%1").arg(int(Answer::Retry))}));
    QCOMPARE(platform.prompter.queued(), 0);
    // Once the queue is empty, the prompter no longer reports a queued box as showing.
    QVERIFY(!platform.prompter.showingQueued());
}

void tst_Seams::queuedBoxesNeverNest() {
    FakePlatform platform;
    FakePrompter &prompter = platform.prompter;
    // depth counts how many boxes are open at once. It rises in onAsk while a box is being "shown"
    // and falls when it is answered.
    int depth = 0;
    int deepest = 0;
    int shownWhenCallbackEnqueued = -1;
    int shownAfterCallbackEnqueued = -1;

    // onAsk runs while the fake's box is open, which stands in for the time a real box sits in
    // exec().
    prompter.onAsk = [&](const Prompter::Box &box) {
        ++depth;
        deepest = qMax(deepest, depth);
        if (box.text == QLatin1String("outer")) {
            // While a real box is open its event loop runs: what is queued now must wait.
            prompter.enqueue(QString(), QStringLiteral("raised while open"));
            // Running events here is what a real open box does. Anything queued must not be shown
            // now, or depth would reach 2.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
        }
        --depth;
    };

    // The callback enqueues another box. The asked count taken before and after must match, so a
    // box raised from an answer is queued rather than shown on the spot.
    prompter.enqueue(QString(), QStringLiteral("outer"), Buttons::Ok, Icon::None, [&](Answer) {
        shownWhenCallbackEnqueued = int(prompter.asked.size());
        prompter.enqueue(QString(), QStringLiteral("raised by an answer"));
        shownAfterCallbackEnqueued = int(prompter.asked.size());
    });
    prompter.enqueue(QString(), QStringLiteral("queued before"));
    prompter.drain();

    // No box was ever shown inside another.
    QCOMPARE(deepest, 1);
    QCOMPARE(shownAfterCallbackEnqueued, shownWhenCallbackEnqueued);
    // Boxes raised while "outer" was open or answered go behind "queued before", which was waiting
    // already: first come, first shown.
    QCOMPARE(prompter.texts(),
             QStringList({QStringLiteral("outer"), QStringLiteral("queued before"),
                          QStringLiteral("raised while open"), QStringLiteral("raised by an answer")}));
}

void tst_Seams::directAskWhileNothingIsQueued() {
    FakePlatform platform;
    platform.prompter.answer(Answer::Ignore);

    // ask shows the box at once and returns the answer directly. It does not go through the queue.
    const Answer a = Platform::prompter().ask(QStringLiteral("Disk"), QStringLiteral("Cannot write"),
                                              Buttons::AbortRetryIgnore, Icon::Warning);

    QCOMPARE(a, Answer::Ignore);
    QCOMPARE(platform.prompter.asked.size(), 1);
    QCOMPARE(platform.prompter.asked.at(0).title, QStringLiteral("Disk"));
    QCOMPARE(platform.prompter.asked.at(0).text, QStringLiteral("Cannot write"));
    QCOMPARE(platform.prompter.asked.at(0).buttons, Buttons::AbortRetryIgnore);
    QCOMPARE(platform.prompter.asked.at(0).icon, Icon::Warning);
    // A direct ask does not count as a queued box being shown.
    QVERIFY(!platform.prompter.showingQueued());
}

// ---------------------------------------------------------------------------------------------
// QtPrompter

void tst_Seams::repeatedBoxesJoinTheOneWaiting() {
    FakePlatform platform;
    FakePrompter &prompter = platform.prompter;
    int answers = 0;
    bool again = true;
    // This hook raises the same failure once while its merged box is open, to show that it is not
    // folded into the box already on screen.
    prompter.onAsk = [&](const Prompter::Box &box) {
        // The same failure again while its box is open waits for a box of its own.
        if (again && box.text.startsWith(QLatin1String("Path not found"))) {
            // Cleared at once, so that the re-raised box does not raise yet another when it in
            // turn is shown.
            again = false;
            prompter.enqueue(QString(), QStringLiteral("Path not found"));
        }
    };
    for (int i = 0; i < 3; ++i) {
        // Three identical Ok messages with no title and no icon merge into the first one waiting.
        // The three "Keep it?" questions between them stay separate.
        prompter.enqueue(QString(), QStringLiteral("Path not found"), Buttons::Ok, Icon::None,
                         [&answers](Answer) { ++answers; });
        prompter.enqueue(QString(), QStringLiteral("Keep it?"), Buttons::OkCancel);
    }
    // Same text, but with a different icon, so it is not merged with the plain ones.
    prompter.enqueue(QString(), QStringLiteral("Path not found"), Buttons::Ok, Icon::Critical);
    prompter.enqueue(QStringLiteral("Other title"), QStringLiteral("Path not found"));
    // Six boxes wait: one merged failure, three questions, the Critical one and the one with its
    // own title.
    QCOMPARE(prompter.queued(), 6);
    prompter.drain();

    // Questions are each their caller's; boxes differing in title or icon stay apart.
    QCOMPARE(
        prompter.texts(),
        QStringList({QStringLiteral("Path not found\r\n\r\n(3 times)"), QStringLiteral("Keep it?"),
                     QStringLiteral("Keep it?"), QStringLiteral("Keep it?"), QStringLiteral("Path not found"),
                     QStringLiteral("Path not found"), QStringLiteral("Path not found")}));
    QCOMPARE(prompter.asked.at(4).icon, Icon::Critical);
    QCOMPARE(prompter.asked.at(5).title, QStringLiteral("Other title"));
    // The merged box is answered once, yet each of the three callers' callbacks runs.
    QCOMPARE(answers, 3);
}

void tst_Seams::boxWithItsOwnButtonWords_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("expected");
    // Return presses the default button, and the box's default was set to No. Escape gives Cancel.
    QTest::newRow("enter presses the chosen default") << int(Qt::Key_Return) << Answer::No;
    QTest::newRow("escape") << int(Qt::Key_Escape) << Answer::Cancel;
}

void tst_Seams::boxWithItsOwnButtonWords() {
    QFETCH(int, key);
    QFETCH(Answer, expected);
    QtPrompter prompter;
    QStringList words;
    whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        // Records the words on the Yes, No and Cancel buttons in that order, or an empty string
        // for a missing button. Comparing the list to buttonTexts shows that each word landed on
        // its own standard button.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            words.append(box->button(b) ? box->button(b)->text() : QString());
        // The key goes to the box itself, as a user would press it, so its default and escape
        // handling decide the answer.
        QTest::keyClick(box, Qt::Key(key));
    });
    Prompter::Box box;
    box.text = QStringLiteral("Start it?");
    box.buttons = Buttons::YesNoCancel;
    box.buttonTexts = QStringList(
        {QStringLiteral("Start as it is"), QStringLiteral("Start safely"), QStringLiteral("Don't start")});
    box.defaultAnswer = Answer::No;
    std::optional<Answer> answer;
    // The answer arrives through the callback once the queued box has been shown and closed, hence
    // QTRY_VERIFY below.
    prompter.enqueue(box, [&answer](Answer a) { answer = a; });
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(words, box.buttonTexts);
    QCOMPARE(*answer, expected);
}

void tst_Seams::messageBox_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("shown");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    QTest::addColumn<int>("press"); // a QMessageBox::StandardButton, 0 for the Escape key, -1 the close box
    QTest::addColumn<Answer>("expected");

    using B = QMessageBox;
    // The escape and close-box rows give each button set's fallback: Ok for Ok alone, No for
    // YesNo, Ignore for AbortRetryIgnore, and Cancel for any set that has Cancel.
    QTest::newRow("ok") << Buttons::Ok << Icon::Information << B::StandardButtons(B::Ok) << B::Information
                        << int(B::Ok) << Answer::Ok;
    QTest::newRow("ok, escape") << Buttons::Ok << Icon::None << B::StandardButtons(B::Ok) << B::NoIcon << 0
                                << Answer::Ok;
    QTest::newRow("ok cancel, cancel") << Buttons::OkCancel << Icon::Warning << (B::Ok | B::Cancel)
                                       << B::Warning << int(B::Cancel) << Answer::Cancel;
    QTest::newRow("ok cancel, escape")
        << Buttons::OkCancel << Icon::Warning << (B::Ok | B::Cancel) << B::Warning << 0 << Answer::Cancel;
    QTest::newRow("yes no, yes") << Buttons::YesNo << Icon::Question << (B::Yes | B::No) << B::Question
                                 << int(B::Yes) << Answer::Yes;
    QTest::newRow("yes no, escape") << Buttons::YesNo << Icon::Question << (B::Yes | B::No) << B::Question
                                    << 0 << Answer::No;
    QTest::newRow("yes no cancel, no")
        << Buttons::YesNoCancel << Icon::Question << (B::Yes | B::No | B::Cancel) << B::Question << int(B::No)
        << Answer::No;
    QTest::newRow("yes no cancel, escape")
        << Buttons::YesNoCancel << Icon::Question << (B::Yes | B::No | B::Cancel) << B::Question << 0
        << Answer::Cancel;
    QTest::newRow("abort retry ignore, retry")
        << Buttons::AbortRetryIgnore << Icon::Critical << (B::Abort | B::Retry | B::Ignore) << B::Critical
        << int(B::Retry) << Answer::Retry;
    QTest::newRow("abort retry ignore, ignore")
        << Buttons::AbortRetryIgnore << Icon::Critical << (B::Abort | B::Retry | B::Ignore) << B::Critical
        << int(B::Ignore) << Answer::Ignore;
    QTest::newRow("abort retry ignore, abort")
        << Buttons::AbortRetryIgnore << Icon::Critical << (B::Abort | B::Retry | B::Ignore) << B::Critical
        << int(B::Abort) << Answer::Abort;
    QTest::newRow("abort retry ignore, escape")
        << Buttons::AbortRetryIgnore << Icon::Critical << (B::Abort | B::Retry | B::Ignore) << B::Critical
        << 0 << Answer::Ignore;
    QTest::newRow("abort retry ignore, close box")
        << Buttons::AbortRetryIgnore << Icon::Critical << (B::Abort | B::Retry | B::Ignore) << B::Critical
        << -1 << Answer::Ignore;
    QTest::newRow("yes no cancel, close box")
        << Buttons::YesNoCancel << Icon::Question << (B::Yes | B::No | B::Cancel) << B::Question << -1
        << Answer::Cancel;
    QTest::newRow("retry cancel, retry") << Buttons::RetryCancel << Icon::Critical << (B::Retry | B::Cancel)
                                         << B::Critical << int(B::Retry) << Answer::Retry;
    QTest::newRow("retry cancel, escape") << Buttons::RetryCancel << Icon::Critical << (B::Retry | B::Cancel)
                                          << B::Critical << 0 << Answer::Cancel;
}

// Checks one box from the table: the title and text as passed, the mapped buttons and icon, and
// the answer that comes from the pressed button, Escape or the close box.
void tst_Seams::messageBox() {
    QFETCH(Buttons, buttons);
    QFETCH(Icon, icon);
    QFETCH(QMessageBox::StandardButtons, shown);
    QFETCH(QMessageBox::Icon, shownIcon);
    QFETCH(int, press);
    QFETCH(Answer, expected);

    QtPrompter prompter;
    bool seen = false;
    QString title, text;
    QMessageBox::StandardButtons seenButtons;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // Any modal that is not a message box is closed, so that a wrong dialog ends the test instead
    // of hanging it.
    whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen = true;
        title = box->windowTitle();
        text = box->text();
        seenButtons = box->standardButtons();
        seenIcon = box->icon();
        // 0 sends Escape and -1 closes the window. Any other value clicks that standard button, or
        // closes the box if the button is missing.
        if (press == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == -1)
            box->close();
        else if (QAbstractButton *b = box->button(QMessageBox::StandardButton(press)))
            b->click();
        else
            box->close();
    });

    // ask blocks in the box's exec() until act has pressed or closed it.
    const Answer answer = prompter.ask(QStringLiteral("Ririzidur"),
                                       QStringLiteral("The timer \"Tea\" has finished."), buttons, icon);

    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Ririzidur"));
    QCOMPARE(text, QStringLiteral("The timer \"Tea\" has finished."));
    QCOMPARE(seenButtons, shown);
    QCOMPARE(seenIcon, shownIcon);
    QCOMPARE(answer, expected);
    // The box must be gone once ask has returned.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_Seams::inputBox_data() {
    QTest::addColumn<QString>("preset");
    // A null value here means nothing is typed. An empty but non-null value clears the field,
    // which is how "ok with an empty box" accepts an empty answer.
    QTest::addColumn<QString>("typed"); // replaces the preset when not null
    QTest::addColumn<QString>("close"); // "ok", "cancel" or "escape"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ok keeps the preset")
        << QStringLiteral("Tea") << QString() << QStringLiteral("ok") << true << QStringLiteral("Tea");
    QTest::newRow("ok takes the typed text") << QStringLiteral("Tea") << QStringLiteral("Egg 4 min")
                                             << QStringLiteral("ok") << true << QStringLiteral("Egg 4 min");
    // Accepting an empty field gives an empty string, not "cancelled": has_value stays true.
    QTest::newRow("ok with an empty box")
        << QStringLiteral("Tea") << QStringLiteral("") << QStringLiteral("ok") << true << QString();
    QTest::newRow("cancel") << QStringLiteral("Tea") << QStringLiteral("Egg") << QStringLiteral("cancel")
                            << false << QString();
    QTest::newRow("escape") << QString() << QString() << QStringLiteral("escape") << false << QString();
}

void tst_Seams::inputBox() {
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(bool, accepted);
    QFETCH(QString, expected);

    QtPrompter prompter;
    bool seen = false;
    QString label, title, shownPreset;
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        seen = true;
        label = dialog->labelText();
        title = dialog->windowTitle();
        shownPreset = dialog->textValue();
        // The field is cleared with select-all and Delete, and the new text is then typed key by
        // key.
        auto *edit = dialog->findChild<QLineEdit *>();
        if (edit && !typed.isNull()) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, typed);
        }
        // The OK and Cancel buttons are found through the dialog's button box. If the wanted one
        // is missing, the dialog is rejected so the test can still go on.
        auto *buttonBox = dialog->findChild<QDialogButtonBox *>();
        QAbstractButton *ok = buttonBox ? buttonBox->button(QDialogButtonBox::Ok) : nullptr;
        QAbstractButton *cancel = buttonBox ? buttonBox->button(QDialogButtonBox::Cancel) : nullptr;
        if (close == QLatin1String("ok") && ok)
            ok->click();
        else if (close == QLatin1String("cancel") && cancel)
            cancel->click();
        else if (close == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->reject();
    });

    // input returns no value when the dialog is cancelled or escaped, and the field's text when it
    // is accepted.
    const std::optional<QString> result =
        prompter.input(QStringLiteral("Caption of the timer:"), QStringLiteral("New timer"), preset);

    QVERIFY(seen);
    QCOMPARE(label, QStringLiteral("Caption of the timer:"));
    QCOMPARE(title, QStringLiteral("New timer"));
    QCOMPARE(shownPreset, preset);
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, expected);
}

// A prompt of several hundred characters wraps: the box stays narrow enough for a small screen and
// lies on it whole.
void tst_Seams::inputBoxWrapsALongPrompt() {
    // Four copies of a sentence of about ninety characters.
    const QString prompt =
        QStringLiteral("Please enter a name to call these timers (e.g. enter TEST to create "
                       "TEST-TMR1, TEST-TMR2, etc) ")
            .repeated(4);
    QtPrompter prompter;
    QRect frame;
    QRect screen;
    bool wraps = false;
    whenModalOpens([&](QWidget *modal) {
        frame = QRect(modal->pos(), modal->size());
        screen = modal->screen()->availableGeometry();
        // Passes only if some label shows the whole prompt as given and has word wrap turned on.
        for (QLabel *label : modal->findChildren<QLabel *>())
            wraps = wraps || (label->text() == prompt && label->wordWrap());
        modal->close();
    });
    prompter.input(prompt, QStringLiteral("Enter Name to call this Timer Scenario"), QString());
    QVERIFY(wraps);
    // The dialog's width may not exceed QtPrompter::kInputBoxMaxWidth. On failure the message
    // gives the width.
    QVERIFY2(frame.width() <= QtPrompter::kInputBoxMaxWidth, qPrintable(QString::number(frame.width())));
    // The whole frame must lie within the screen's available area. On failure the message gives
    // its position and size.
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
}

// Texts of boxes carry names from files and folders: what looks like markup is shown as typed.
void tst_Seams::boxShowsItsTextAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("italics in a file name") << QStringLiteral("Delete timer Green <i>tea<_i>.TMR ?");
    QTest::newRow("a whole document") << QStringLiteral("<html><body><b>Tea</b></body></html>");
    QTest::newRow("an entity") << QStringLiteral("Tea &amp; cake.TMR");
    QTest::newRow("a line break tag") << QStringLiteral("Renaming timer file from : \r\n<br>a.TMR");
    QTest::newRow("plain") << QStringLiteral("Delete timer Tea.TMR ?");
}

void tst_Seams::boxShowsItsTextAsWritten() {
    QFETCH(QString, text);
    QtPrompter prompter;
    // Starts as AutoText, so that if no message box is seen the PlainText checks below fail.
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString shown;
    whenModalOpens([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            format = box->textFormat();
            // The label is found by the object name QMessageBox gives its text label. Both the
            // box's format and the label's own are checked, along with the exact text the label
            // shows.
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                labelFormat = label->textFormat();
                shown = label->text();
            }
        }
        modal->close();
    });
    prompter.ask(QStringLiteral("Deleting Timer"), text, Buttons::YesNo);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(shown, text);
}

void tst_Seams::boxSitsOverTheActiveWindow() {
    // A visible, active window that the box should take as its parent.
    QWidget window;
    window.setWindowTitle(QStringLiteral("main"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QtPrompter prompter;
    QWidget *parent = nullptr;
    whenModalOpens([&](QWidget *modal) {
        parent = modal->parentWidget();
        modal->close();
    });
    prompter.ask(QStringLiteral("t"), QStringLiteral("over the window"));

    // The box's parent is the window that was active when it was asked for.
    QCOMPARE(parent, &window);
}

void tst_Seams::boxWhoseWindowIsDeleted_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<bool>("shownAgain");
    QTest::addColumn<Answer>("expected");
    // When the parent goes while a question is open, the answer is what Escape would give: Cancel
    // for YesNoCancel, Ok for a plain message.
    QTest::newRow("a question gives the escape answer") << Buttons::YesNoCancel << false << Answer::Cancel;
    QTest::newRow("a message gives Ok") << Buttons::Ok << false << Answer::Ok;
    // The user's answer, not a guess: Ignore here would drop the rest of a file unasked.
    QTest::newRow("abort retry ignore is shown again on no window")
        << Buttons::AbortRetryIgnore << true << Answer::Retry;
}

// Deletes the box's window while the box is open. The box must go with it and produce the row's
// answer. For AbortRetryIgnore, the same text must be shown again in a box with no parent, where
// Retry is clicked.
void tst_Seams::boxWhoseWindowIsDeleted() {
    QFETCH(Buttons, buttons);
    QFETCH(bool, shownAgain);
    QFETCH(Answer, expected);
    // Allocated on the heap because act deletes it in the middle of the box's exec().
    auto *window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));

    QtPrompter prompter;
    bool deletedWithWindow = false;
    // Counts the first box. The nested watcher adds one for each box shown again.
    int boxes = 1;
    // Starts as the deleted window, so that a second box that never appears fails the nullptr
    // check.
    QWidget *secondOwner = window;
    QString secondText;
    whenModalOpens([&](QWidget *modal) {
        QPointer<QWidget> box = modal;
        if (shownAgain) {
            // Registered before the window is deleted, so that the watcher is already polling when
            // the box is shown again.
            whenModalOpens([&](QWidget *again) {
                ++boxes;
                secondOwner = again->parentWidget();
                auto *messageBox = qobject_cast<QMessageBox *>(again);
                secondText = messageBox ? messageBox->text() : QString();
                if (QAbstractButton *retry = messageBox ? messageBox->button(QMessageBox::Retry) : nullptr)
                    retry->click();
                else
                    again->close();
            });
        }
        // A timer's window closes and is deleted while its question is open.
        delete window;
        // A null QPointer after the delete shows that the box was a child of the window and was
        // destroyed with it.
        deletedWithWindow = box.isNull();
        if (box)
            box->close();
    });
    const Answer answer = prompter.ask(QStringLiteral("t"), QStringLiteral("gone"), buttons);

    QVERIFY(deletedWithWindow);
    QCOMPARE(answer, expected);
    QCOMPARE(boxes, shownAgain ? 2 : 1);
    if (shownAgain) {
        QCOMPARE(secondOwner, nullptr);
        QCOMPARE(secondText, QStringLiteral("gone"));
    }
}

// ---------------------------------------------------------------------------------------------
// QtSoundPlayer

void tst_Seams::waveLength_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("expected");

    // Expected milliseconds are frames * 1000 / rate. For example, 1600 / 8000 gives 200, and
    // 66150 / 44100 gives 1500.
    QTest::newRow("mono 8 kHz 16 bit, 0.2 s") << waveBytes(8000, 1, 16, 1600) << qint64(200);
    QTest::newRow("stereo 44.1 kHz 16 bit, 1.5 s") << waveBytes(44100, 2, 16, 66150) << qint64(1500);
    QTest::newRow("8 bit, 0.25 s") << waveBytes(8000, 1, 8, 2000) << qint64(250);
    // 4000 frames at 8000 Hz give 500 ms, found only if the odd-sized LIST chunk and its pad byte
    // are skipped.
    QTest::newRow("odd-sized chunk before the data")
        << waveBytes(8000, 1, 16, 4000, 1, chunk("LIST", "INFOabc")) << qint64(500);
    // Declared sizes of 0xFFFFFFFF and 0 both give 100 ms, which is the 1600 bytes actually
    // present: 800 frames of 2 bytes at 8000 Hz.
    QTest::newRow("unfilled data size") << waveBytes(8000, 1, 16, 800, 1, {}, 0xFFFFFFFFu) << qint64(100);
    QTest::newRow("zero data size") << waveBytes(8000, 1, 16, 800, 1, {}, 0u) << qint64(100);
    QTest::newRow("not a wave file") << QByteArray("ID3\x03 not a wave file at all, just text") << qint64(-1);
    // Twelve bytes are given explicitly because the size field holds zero bytes. The form is AVI,
    // not WAVE.
    QTest::newRow("riff of another kind") << QByteArray("RIFF"
                                                        "\x04\x00\x00\x00"
                                                        "AVI ",
                                                        12)
                                          << qint64(-1);
    // 36 bytes are the RIFF header (12) and the format chunk (8 + 16). The data chunk is cut off.
    QTest::newRow("no data chunk") << waveBytes(8000, 1, 16, 0).left(36) << qint64(-1);
    QTest::newRow("empty file") << QByteArray() << qint64(-1);
}

void tst_Seams::waveLength() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, expected);
    const QString file = m_dir.filePath(QStringLiteral("length.wav"));
    QVERIFY(writeAll(file, bytes));

    QCOMPARE(QtSoundPlayer::waveLengthMs(file), expected);
}

// Twelve rows: a missing, a corrupt and an undecodable file, each played once and repeated, each
// with detected and with assumed output.
void tst_Seams::unplayableSoundEndsLater_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: the file does not exist
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<bool>("assumeOutput");

    const QByteArray garbage = "this is no sound, only some text that someone named .wav";
    // A well-formed header over an encoding (ADPCM) the player cannot decode.
    const QByteArray adpcm = waveBytes(8000, 1, 16, 800, 2);
    for (const bool assumeOutput : {false, true}) {
        for (const bool repeated : {false, true}) {
            const char *how = repeated ? "repeated" : "once";
            const char *output = assumeOutput ? "output listed, server silent" : "output as detected";
            QTest::addRow("missing, %s, %s", how, output)
                << QStringLiteral("missing.wav") << QByteArray() << repeated << assumeOutput;
            QTest::addRow("corrupt, %s, %s", how, output)
                << QStringLiteral("corrupt.wav") << garbage << repeated << assumeOutput;
            QTest::addRow("unsupported encoding, %s, %s", how, output)
                << QStringLiteral("adpcm.wav") << adpcm << repeated << assumeOutput;
        }
    }
}

void tst_Seams::unplayableSoundEndsLater() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, repeated);
    QFETCH(bool, assumeOutput);
    const QString file = m_dir.filePath(name);
    // A null byte array means the file must not exist, so any leftover from an earlier row is
    // removed.
    if (bytes.isNull())
        QFile::remove(file);
    else
        QVERIFY(writeAll(file, bytes));

    auto player = makePlayer(assumeOutput);
    QSignalSpy spy(player.get(), &SoundPlayer::ended);

    // Repeated or once, a file that cannot be played must still produce exactly one ended() for
    // its id.
    const int id = repeated ? player->playRepeated(file) : player->playOnce(file);

    // Checked before any event is processed: the end has to arrive later, never during the play
    // call itself.
    QVERIFY2(spy.isEmpty(), "ended() came from inside the call");
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(0).toInt(), id);
    // The second argument is false because the sound did not play.
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    player->stop();
    QCoreApplication::processEvents();
    // Stopping after the end has been reported must not report it a second time.
    QCOMPARE(spy.size(), 1);

    // Once more after the first attempt is gone: QSoundEffect's sample cache remembers a failed file,
    // and a new effect on it then stays "Loading" without ever reporting the error.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Played again under the same file name. This must also end on its own, with its own id.
    const int again = repeated ? player->playRepeated(file) : player->playOnce(file);
    // Must not be reported from inside the call.
    QVERIFY(spy.size() == 1);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 10000);
    QCOMPARE(spy.at(1).at(0).toInt(), again);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
}

void tst_Seams::newSoundReplacesTheCurrentOne_data() {
    QTest::addColumn<bool>("assumeOutput");
    QTest::newRow("output as detected") << false;
    QTest::newRow("output listed, server silent") << true;
}

void tst_Seams::newSoundReplacesTheCurrentOne() {
    QFETCH(bool, assumeOutput);
    const QString first = m_dir.filePath(QStringLiteral("first.wav"));
    const QString second = m_dir.filePath(QStringLiteral("second.wav"));
    // 8000 frames at 8000 Hz are one second; the second file's 800 frames are 0.1 s.
    QVERIFY(writeAll(first, waveBytes(8000, 1, 16, 8000)));
    QVERIFY(writeAll(second, waveBytes(8000, 1, 16, 800)));
    auto player = makePlayer(assumeOutput);
    // The ended flag is expected to say whether the player has an output.
    const bool playable = player->hasOutput();
    QSignalSpy spy(player.get(), &SoundPlayer::ended);

    const int a = player->playOnce(first);
    // Starting the repeated sound replaces the one-shot sound. The two get different ids.
    const int b = player->playRepeated(second);
    QVERIFY(a != b);
    QVERIFY(spy.isEmpty());

    // Without an output both ends are already on their way.
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 10000);
    // The replaced sound's end is reported first, with its own id.
    QCOMPARE(spy.at(0).at(0).toInt(), a);
    QCOMPARE(spy.at(0).at(1).toBool(), playable);

    player->stop();
    // The repeated sound ends only when it is stopped, and then with its own id.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 10000);
    QCOMPARE(spy.at(1).at(0).toInt(), b);
    QCOMPARE(spy.at(1).at(1).toBool(), playable);

    // Nothing plays now: stopping again reports nothing more.
    player->stop();
    // Events are run so that a late, unwanted end would have arrived before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 2);
}

void tst_Seams::playOnceAlwaysEnds_data() {
    newSoundReplacesTheCurrentOne_data();
}

void tst_Seams::playOnceAlwaysEnds() {
    QFETCH(bool, assumeOutput);
    const QString file = m_dir.filePath(QStringLiteral("short.wav"));
    QVERIFY(writeAll(file, waveBytes(8000, 1, 16, 800)));
    auto player = makePlayer(assumeOutput);
    QSignalSpy spy(player.get(), &SoundPlayer::ended);

    // 800 frames at 8000 Hz are 0.1 s.
    const int id = player->playOnce(file);

    // 0.1 s of sound: its end, or the bound of its length plus a second, comes well within this.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(0).toInt(), id);
    // Played or not, the flag follows hasOutput(). With an assumed output and a silent server, the
    // end comes from the length-based bound.
    QCOMPARE(spy.at(0).at(1).toBool(), player->hasOutput());
}

void tst_Seams::repeatedSoundEndsOnlyWhenStopped() {
    const QString shortFile = m_dir.filePath(QStringLiteral("loop.wav"));
    const QString longerFile = m_dir.filePath(QStringLiteral("longer.wav"));
    QVERIFY(writeAll(shortFile, waveBytes(8000, 1, 16, 400)));   // 50 ms
    QVERIFY(writeAll(longerFile, waveBytes(8000, 1, 16, 4800))); // 600 ms
    // Both players assume an output, so each is ended by its playback or by its bound.
    AssumedOutputPlayer looping;
    AssumedOutputPlayer reference;
    QSignalSpy loopSpy(&looping, &SoundPlayer::ended);
    QSignalSpy referenceSpy(&reference, &SoundPlayer::ended);

    // Replaced at once by the repeated sound on the next line. Its end is the only one allowed
    // before the reference ends.
    const int replaced = looping.playOnce(shortFile);
    const int id = looping.playRepeated(shortFile);
    reference.playOnce(longerFile);

    // Had the repeated sound been bounded like a play-once one, or had the replaced sound's bound
    // been left running, the loop would have ended (50 ms + 1 s) before the reference (600 ms + 1 s).
    QTRY_COMPARE_WITH_TIMEOUT(referenceSpy.size(), 1, 10000);
    // When the 600 ms reference has ended, the loop has reported only the replaced sound.
    QCOMPARE(loopSpy.size(), 1);
    QCOMPARE(loopSpy.at(0).at(0).toInt(), replaced);

    looping.stop();
    QTRY_COMPARE_WITH_TIMEOUT(loopSpy.size(), 2, 10000);
    QCOMPARE(loopSpy.at(1).at(0).toInt(), id);
    // Reported with true, as a sound that played.
    QCOMPARE(loopSpy.at(1).at(1).toBool(), true);
}

void tst_Seams::soundPlayedThroughIsNotCutOff() {
    const QString click = m_dir.filePath(QStringLiteral("click.wav"));
    const QString ring = m_dir.filePath(QStringLiteral("ring.wav"));
    QVERIFY(writeAll(click, waveBytes(8000, 1, 16, 400))); // 50 ms
    QVERIFY(writeAll(ring, waveBytes(8000, 1, 16, 4800))); // 600 ms
    AssumedOutputPlayer player;
    QSignalSpy spy(&player, &SoundPlayer::ended);

    // The loop is replaced by the ring. The one-shot click and the second loop then play beside
    // the ring, the second replacing the first.
    const int firstLoop = player.playRepeated(click);
    const int through = player.playThrough(ring);
    const int once = player.playOnce(click);
    const int secondLoop = player.playRepeated(click);

    // The ring stops the loop before it, as any new sound does; the sounds after it replace one
    // another beside it, and it ends only when it has played (or its bound says so).
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 3, 10000);
    QCOMPARE(spy.at(0).at(0).toInt(), firstLoop);
    QCOMPARE(spy.at(1).at(0).toInt(), once);
    QCOMPARE(spy.at(2).at(0).toInt(), through);
    QCOMPARE(spy.at(2).at(1).toBool(), true);

    player.stop();
    // stop() ends the remaining loop.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 4, 10000);
    QCOMPARE(spy.at(3).at(0).toInt(), secondLoop);

    // Stop ends a sound played through too.
    const int stopped = player.playThrough(ring);
    player.stop();
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 5, 10000);
    QCOMPARE(spy.at(4).at(0).toInt(), stopped);
    QCoreApplication::processEvents();
    // Events are run once more; no stray end may arrive after the fifth.
    QCOMPARE(spy.size(), 5);
}

// ---------------------------------------------------------------------------------------------
// ProcessLauncher

void tst_Seams::startProgramFailures_data() {
    QTest::addColumn<QString>("program"); // "%1" stands for the fixture folder
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<int>("expected");

    QTest::newRow("missing file") << QStringLiteral("%1/nothere.sh") << QString()
                                  << int(Launcher::FileNotFound);
    QTest::newRow("missing folder") << QStringLiteral("%1/no folder/prog.sh") << QString()
                                    << int(Launcher::PathNotFound);
    QTest::newRow("missing file, relative to the working folder")
        << QStringLiteral("./nothere.sh") << QStringLiteral("%1") << int(Launcher::FileNotFound);
    // A name without a slash is searched for, and this one exists nowhere.
    QTest::newRow("bare name found nowhere")
        << QStringLiteral("kestrix-no-such-program") << QStringLiteral("%1") << int(Launcher::FileNotFound);
    // plain.sh is written without execute bits, and the folder cannot be run either; both give
    // AccessDenied.
    QTest::newRow("not executable") << QStringLiteral("%1/plain.sh") << QString()
                                    << int(Launcher::AccessDenied);
    QTest::newRow("a folder") << QStringLiteral("%1/sub") << QString() << int(Launcher::AccessDenied);
    // Executable but with no "#!" line, which gives InvalidExe.
    QTest::newRow("no interpreter line")
        << QStringLiteral("%1/nointerpreter") << QString() << int(Launcher::InvalidExe);
    // The "#!" line names an interpreter that does not exist.
    QTest::newRow("missing interpreter")
        << QStringLiteral("%1/badinterpreter.sh") << QString() << int(Launcher::UnknownError);
    // The program itself exists, but the folder it is to run in does not.
    QTest::newRow("missing working folder")
        << QStringLiteral("%1/ok.sh") << QStringLiteral("%1/no folder") << int(Launcher::PathNotFound);
}

// Each row rebuilds the same fixture folder. A program that runs at all would write the marker, so
// each failure has to leave it absent.
void tst_Seams::startProgramFailures() {
    QFETCH(QString, program);
    QFETCH(QString, workingFolder);
    QFETCH(int, expected);
    const QString base = m_dir.filePath(QStringLiteral("programs"));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/sub")));
    const QString marker = base + QStringLiteral("/ran");
    const QByteArray touch = "echo ran > " + shellQuoted(marker) + "\n";
    QVERIFY(writeScript(base + QStringLiteral("/plain.sh"), touch, false));
    QVERIFY(writeScript(base + QStringLiteral("/ok.sh"), touch));
    // Executable by its owner only, and without a "#!" line.
    QVERIFY(writeAll(base + QStringLiteral("/nointerpreter"), touch));
    QVERIFY(QFile::setPermissions(base + QStringLiteral("/nointerpreter"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeAll(base + QStringLiteral("/badinterpreter.sh"), "#!/no/such/interpreter\n" + touch));
    QVERIFY(QFile::setPermissions(base + QStringLiteral("/badinterpreter.sh"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Removed, so that a marker left from an earlier row cannot make this row fail.
    QFile::remove(marker);

    ProcessLauncher launcher;
    const int code = launcher.startProgram(filled(program, base), {QStringLiteral("x")},
                                           filled(workingFolder, base), false);

    QCOMPARE(code, expected);
    // No program was started, so the marker was never written.
    QVERIFY(!QFile::exists(marker));
}

void tst_Seams::startProgramPassesArgumentsUntouched_data() {
    QTest::addColumn<QString>("program"); // "%1" stands for the folder the script is in
    QTest::addColumn<bool>("scriptInWorkingFolder");
    QTest::addColumn<bool>("onSearchPath");

    QTest::newRow("full path") << QStringLiteral("%1/report args.sh") << false << false;
    // Found in the working folder although it is neither on the search path nor given with a
    // folder.
    QTest::newRow("bare name in the working folder") << QStringLiteral("report args.sh") << true << false;
    QTest::newRow("relative to the working folder") << QStringLiteral("./report args.sh") << true << false;
    // Found only through the search path, which is set below for this row.
    QTest::newRow("bare name on the search path") << QStringLiteral("report args.sh") << false << true;
}

void tst_Seams::startProgramPassesArgumentsUntouched() {
    QFETCH(QString, program);
    QFETCH(bool, scriptInWorkingFolder);
    QFETCH(bool, onSearchPath);
    // Each row gets its own folder, and its name contains a blank, so that every path handed over
    // has a space in it.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("run XXXXXX")));
    QVERIFY(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("work folder"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(bin));
    const QString scriptFolder = scriptInWorkingFolder ? work : bin;
    // The report lands in the folder the script runs in.
    QVERIFY(
        writeScript(scriptFolder + QStringLiteral("/report args.sh"),
                    "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; pwd -P; }"
                    " > report.tmp && mv report.tmp report.txt\n"));
    // bin goes in front of the saved search path. cleanup restores it.
    if (onSearchPath)
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);

    // Quotes, doubled blanks and shell characters must arrive as single arguments, unexpanded. The
    // empty third argument must still count, showing as [].
    const QString spaced = QStringLiteral("it's a \"quoted\"  argument with  blanks");
    const QString shelly = QStringLiteral("$HOME;* `id` | x");
    ProcessLauncher launcher;
    const int code =
        launcher.startProgram(filled(program, scriptFolder), {spaced, shelly, QString()}, work, false);

    QCOMPARE(code, int(Launcher::Ok));
    const QString report = work + QStringLiteral("/report.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 10000);
    const QString expected =
        QStringLiteral("3\n[%1]\n[%2]\n[]\n%3\n").arg(spaced, shelly, QFileInfo(work).canonicalFilePath());
    QCOMPARE(finishedText(report), expected);
}

// Writes a script named xdg-open into the opener folder and puts that folder first on the search
// path. The script logs its argument count, its first argument and its physical working folder via
// a temporary file and a rename, then runs body.
void tst_Seams::installOpener(const QByteArray &body) {
    const QString folder = m_dir.filePath(QStringLiteral("opener"));
    QVERIFY(QDir().mkpath(folder));
    // The old log is removed, so that a log found later can only come from this test.
    QFile::remove(openerLog());
    const QByteArray log = shellQuoted(openerLog());
    QVERIFY(writeScript(folder + QStringLiteral("/xdg-open"), "{ printf '%s\\n' \"$#\" \"$1\"; pwd -P; } > " +
                                                                  log + ".tmp && mv " + log + ".tmp " + log +
                                                                  "\n" + body));
    qputenv("PATH", QFile::encodeName(folder) + ':' + m_path);
}

void tst_Seams::openDocumentChecksTheFileFirst_data() {
    QTest::addColumn<QString>("target"); // "%1" stands for the fixture folder
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<int>("expected");

    QTest::newRow("missing file") << QStringLiteral("%1/docs/missing.txt") << QString()
                                  << int(Launcher::FileNotFound);
    QTest::newRow("missing folder") << QStringLiteral("%1/no folder/missing.txt") << QString()
                                    << int(Launcher::PathNotFound);
    QTest::newRow("missing, relative to the working folder")
        << QStringLiteral("missing.txt") << QStringLiteral("%1/docs") << int(Launcher::FileNotFound);
    QTest::newRow("missing folder, relative to the working folder")
        << QStringLiteral("no folder/missing.txt") << QStringLiteral("%1/docs")
        << int(Launcher::PathNotFound);
    // The target ends in a slash and names a missing folder inside docs. That gives FileNotFound,
    // since docs exists.
    QTest::newRow("missing folder as the target")
        << QStringLiteral("%1/docs/gone/") << QString() << int(Launcher::FileNotFound);
}

void tst_Seams::openDocumentChecksTheFileFirst() {
    QFETCH(QString, target);
    QFETCH(QString, workingFolder);
    QFETCH(int, expected);
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("docs"))));
    // An opener that would succeed is installed, so only the launcher's own check can produce the
    // failure.
    installOpener("exit 0\n");

    ProcessLauncher launcher;
    QSignalSpy failed(&launcher, &Launcher::failedLater);
    const int code = launcher.openDocument(filled(target, m_dir.path()), filled(workingFolder, m_dir.path()));

    QCOMPARE(code, expected);
    // No process is left as a child, no log was written and nothing is reported later: the check
    // failed before any opener started.
    QVERIFY(launcher.findChildren<QProcess *>().isEmpty());
    QVERIFY(!QFile::exists(openerLog()));
    QVERIFY(failed.isEmpty());
}

void tst_Seams::openDocumentReportsTheHandlersExit_data() {
    QTest::addColumn<QString>("target"); // "%1" stands for the fixture folder
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<QString>("handed"); // what xdg-open gets
    QTest::addColumn<int>("exitCode");
    // Exit codes 2, 3 and 4 map to FileNotFound, NoAssociation and UnknownError, and 0 to success.
    // A relative target is handed over with the working folder in front.
    QTest::addColumn<int>("expected"); // Ok: no failure reported

    const QString doc = QStringLiteral("%1/docs/Tea notes.txt");
    QTest::newRow("opened") << doc << QString() << doc << 0 << int(Launcher::Ok);
    QTest::newRow("file not found") << doc << QString() << doc << 2 << int(Launcher::FileNotFound);
    QTest::newRow("no handler") << doc << QString() << doc << 3 << int(Launcher::NoAssociation);
    QTest::newRow("other failure") << doc << QString() << doc << 4 << int(Launcher::UnknownError);
    QTest::newRow("relative to the working folder")
        << QStringLiteral("Tea notes.txt") << QStringLiteral("%1/docs") << doc << 3
        << int(Launcher::NoAssociation);
    QTest::newRow("folder") << QStringLiteral("%1/docs") << QString() << QStringLiteral("%1/docs") << 0
                            << int(Launcher::Ok);
    const QString url = QStringLiteral("https://example.org/timer help?page=1&x=a b");
    // Addresses are handed over as they are, with no check that a file exists.
    QTest::newRow("web address") << url << QString() << url << 0 << int(Launcher::Ok);
    QTest::newRow("web address without a handler")
        << url << QString() << url << 3 << int(Launcher::NoAssociation);
    const QString mail = QStringLiteral("mailto:support@example.com?subject=Timer report");
    QTest::newRow("mail address") << mail << QStringLiteral("%1/docs") << mail << 0 << int(Launcher::Ok);
}

void tst_Seams::openDocumentReportsTheHandlersExit() {
    QFETCH(QString, target);
    QFETCH(QString, workingFolder);
    QFETCH(QString, handed);
    QFETCH(int, exitCode);
    QFETCH(int, expected);
    const QString docs = m_dir.filePath(QStringLiteral("docs"));
    QVERIFY(QDir().mkpath(docs));
    QVERIFY(writeAll(docs + QStringLiteral("/Tea notes.txt"), "two spoons\n"));
    installOpener("exit " + QByteArray::number(exitCode) + "\n");
    target = filled(target, m_dir.path());
    workingFolder = filled(workingFolder, m_dir.path());

    ProcessLauncher launcher;
    QSignalSpy failed(&launcher, &Launcher::failedLater);
    // openDocument answers Ok at once. The handler's exit arrives later through failedLater.
    const int code = launcher.openDocument(target, workingFolder);

    QCOMPARE(code, int(Launcher::Ok));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(openerLog()), 10000);
    // The handler's process is let go of once it has ended and its exit has been looked at.
    QTRY_VERIFY_WITH_TIMEOUT(launcher.findChildren<QProcess *>().isEmpty(), 10000);
    const QStringList log = finishedText(openerLog()).split(QLatin1Char('\n'));
    // The handler gets exactly one argument.
    QCOMPARE(log.value(0), QStringLiteral("1"));
    QCOMPARE(log.value(1), filled(handed, m_dir.path()));
    // The handler's working folder is checked only when one was given.
    if (!workingFolder.isEmpty())
        QCOMPARE(log.value(2), QFileInfo(workingFolder).canonicalFilePath());
    if (expected == Launcher::Ok) {
        QVERIFY(failed.isEmpty());
    } else {
        QCOMPARE(failed.size(), 1);
        // The failure names the target as it was passed, not the path handed to the handler.
        QCOMPARE(failed.at(0).at(0).toString(), target);
        QCOMPARE(failed.at(0).at(1).toInt(), expected);
    }
}

void tst_Seams::openDocumentWithoutOpener() {
    const QString empty = m_dir.filePath(QStringLiteral("empty bin"));
    QVERIFY(QDir().mkpath(empty));
    const QString doc = m_dir.filePath(QStringLiteral("present.txt"));
    QVERIFY(writeAll(doc, "x"));
    // The search path is only an empty folder, so no opener can be found. cleanup restores it.
    qputenv("PATH", QFile::encodeName(empty));

    ProcessLauncher launcher;
    QSignalSpy failed(&launcher, &Launcher::failedLater);

    // With no opener found, both a file and an address give NoAssociation at once, and nothing is
    // reported later.
    QCOMPARE(launcher.openDocument(doc, QString()), int(Launcher::NoAssociation));
    QCOMPARE(launcher.openDocument(QStringLiteral("https://example.org/"), QString()),
             int(Launcher::NoAssociation));
    QVERIFY(failed.isEmpty());
}

void tst_Seams::openerOutlivesTheLauncher() {
    const QString go = m_dir.filePath(QStringLiteral("go"));
    const QString done = m_dir.filePath(QStringLiteral("done"));
    QFile::remove(go);
    QFile::remove(done);
    // Like xdg-open without a desktop: it runs until the viewer closes, here until "go" appears.
    installOpener("i=0; while [ ! -e " + shellQuoted(go) +
                  " ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n" + "echo done > " +
                  shellQuoted(done) + "\nexit 3\n");
    const QString doc = m_dir.filePath(QStringLiteral("present.txt"));
    QVERIFY(writeAll(doc, "x"));

    auto *launcher = new ProcessLauncher;
    QCOMPARE(launcher->openDocument(doc, QString()), int(Launcher::Ok));
    // The log shows that the opener has started before the launcher is deleted.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(openerLog()), 10000);
    delete launcher;

    // The opener outlived its launcher: it still sees "go" and finishes.
    QVERIFY(writeAll(go, "go"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 10000);
}

// ---------------------------------------------------------------------------------------------
// QtTray

void tst_Seams::trayIsMadeOnFirstShow() {
    QtTray tray;
    tray.setToolTip(QStringLiteral("before"));
    // No tray icon exists before the first show. The tooltip is kept until then.
    QVERIFY(!tray.findChild<QSystemTrayIcon *>());
    QVERIFY(!tray.isShown());
    QCOMPARE(tray.toolTip(), QStringLiteral("before"));

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    // The first show creates the icon as a child and gives it the text as its tooltip.
    tray.show(QIcon(pixmap), QStringLiteral("Tea 00:03:00"));
    auto *icon = tray.findChild<QSystemTrayIcon *>();
    QVERIFY(icon);
    QVERIFY(tray.isShown());
    QCOMPARE(icon->toolTip(), QStringLiteral("Tea 00:03:00"));
    QCOMPARE(tray.toolTip(), QStringLiteral("Tea 00:03:00"));

    // Once the icon exists, a new tooltip goes straight to it.
    tray.setToolTip(QStringLiteral("Tea 00:02:59"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Tea 00:02:59"));
    tray.hide();
    QVERIFY(!tray.isShown());
    tray.show(QIcon(pixmap), QStringLiteral("again"));
    // Showing again after hide reuses the one icon instead of adding another.
    QCOMPARE(tray.findChildren<QSystemTrayIcon *>().size(), 1);
    QVERIFY(tray.isShown());
}

void tst_Seams::trayActivation_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<Tray::Activation>("expected");

    QTest::newRow("left click") << QSystemTrayIcon::Trigger << true << Tray::Activation::Left;
    QTest::newRow("right click") << QSystemTrayIcon::Context << true << Tray::Activation::Right;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << true << Tray::Activation::Double;
    // A middle click is not reported; the expected column is not read for this row.
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << false << Tray::Activation::Left;
}

void tst_Seams::trayActivation() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, reported);
    QFETCH(Tray::Activation, expected);
    QtTray tray;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    tray.show(QIcon(pixmap), QStringLiteral("tip"));
    auto *icon = tray.findChild<QSystemTrayIcon *>();
    QVERIFY(icon);
    QSignalSpy spy(&tray, &Tray::activated);

    // The icon's signal is emitted directly, so the test needs no real tray to click.
    Q_EMIT icon->activated(reason);

    QCOMPARE(spy.size(), reported ? 1 : 0);
    if (reported)
        QCOMPARE(spy.at(0).at(0).value<Tray::Activation>(), expected);
}

void tst_Seams::realPlatformInstallsOneOfEach() {
    // Called twice. The second call must leave the same objects installed.
    installRealPlatform();
    auto *sound = dynamic_cast<LazySoundPlayer *>(&Platform::sound());
    auto *launcher = dynamic_cast<ProcessLauncher *>(&Platform::launcher());
    auto *prompter = dynamic_cast<QtPrompter *>(&Platform::prompter());
    auto *tray = dynamic_cast<QtTray *>(&Platform::tray());
    const bool systemClock = dynamic_cast<SystemClock *>(&Platform::clock()) != nullptr;

    installRealPlatform();
    const bool same = &Platform::sound() == sound && &Platform::launcher() == launcher &&
                      &Platform::prompter() == prompter && &Platform::tray() == tray;
    // The seams are reset before any check, so that a failing check still leaves the platform
    // empty for the tests that follow.
    Platform::setSound(nullptr);
    Platform::setLauncher(nullptr);
    Platform::setPrompter(nullptr);
    Platform::setTray(nullptr);
    Platform::setClock(nullptr);

    QVERIFY(sound && launcher && prompter && tray && systemClock);
    QVERIFY(same);
    // The sound player installed by installRealPlatform is a child of the application.
    QCOMPARE(sound->parent(), static_cast<QObject *>(qApp));
}

QTEST_MAIN(tst_Seams)
#include "tst_seams.moc"
