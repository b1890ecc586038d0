// Timer files from elsewhere: what a downloaded or mailed timer file may do before the user has seen
// it, where a chain may lead, and how many windows one file may run.
#include "timerfixture.h"

#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerfiletrust.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QtTest>

#include <unistd.h>

// Registers Prompter::Answer with Qt's meta-type system so that QTest::addColumn and QFETCH can
// carry it as a column of the data-driven test below.
Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

using Answer = Prompter::Answer;

// A counter of two seconds that starts counting at once.
const QByteArray kCounter = "Start=10:00:00\r\nStop=10:00:02\r\nCountdown=1\r\nTimerType=Counter\r\n";

} // namespace

// QtTest calls init before and cleanup after every test function and every data row, so each row
// works in a fresh TimerPlatform with its own folders, prompter, launcher and log.
class TestTimerFileTrust : public QObject {
    Q_OBJECT

private:
    // Owned by the test: created in init and deleted in cleanup, so windows, queued answers,
    // launches and log lines never carry over from one row to the next.
    TimerPlatform *m_platform = nullptr;

    static QList<frmTimer *> timers(const QString &caption = QString()) {
        return TimerPlatform::openTimers(caption);
    }
    static QList<frmStickyNote *> notes() { return TimerPlatform::reminderBoxes(); }
    // Reads all of timer.log in the platform folder as UTF-8; the tests count whole lines in it to
    // check that a refusal is logged once and not at every attempt.
    QString logText() const {
        return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
    }
    // Joins a file name onto the MyTimers folder inside the platform folder, e.g. "Next.TMR" gives
    // <folder>/MyTimers/Next.TMR.
    QString myTimers(const QString &name) const {
        return m_platform->path(QStringLiteral("MyTimers/") + name);
    }

private Q_SLOTS:
    // Next.TMR is a stopwatch titled Next; rows whose RunTMR follows the chain expect one window
    // captioned Next to open at the finish.
    void init() {
        m_platform = new TimerPlatform;
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("MyTimers")));
        QVERIFY(QDir(m_platform->folder()).mkpath(QStringLiteral("Downloads")));
        QVERIFY(writeAll(myTimers(QStringLiteral("Next.TMR")), "Title=Next\r\nTimerType=Stopwatch\r\n"));
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Each key that acts beyond counting, alone and together, in a file outside MyTimers, with each
    // answer: what is asked, what runs.
    void fileFromElsewhere_data() {
        // Each row names the extra keys, the answer queued for the question, and what the test
        // expects to see asked, opened, shown and run.
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("asks"); // the lines of the question after its first three
        QTest::addColumn<bool>("opens");       // a window of it opens
        QTest::addColumn<bool>("visible");     // that window is shown
        QTest::addColumn<bool>("runsProgram"); // at the finish
        QTest::addColumn<bool>("startsNext");  // at the finish
        QTest::addColumn<bool>("restarts");    // counts again after the finish

        // The four keys are plain lines, so the "all" rows can concatenate them into one file; the
        // asked lines then follow in the order run, next timer, hidden, restart.
        const QByteArray program = "RunEXE=/usr/bin/true\r\n";
        const QByteArray next = "RunTMR=Next\r\n";
        const QByteArray hidden = "Hidden=1\r\n";
        const QByteArray restart = "Restart=1\r\n";
        const QString runs = QStringLiteral("  * run the program /usr/bin/true when it finishes");
        const QString starts = QStringLiteral("  * start the timer %1 when it finishes");
        const QString hides = QStringLiteral("  * run hidden, without a window");
        const QString again = QStringLiteral("  * start again each time it finishes");

        // With nothing to ask, the timer starts at once; the queued Cancel is never read and so
        // cannot stop it.
        QTest::newRow("nothing beyond counting")
            << QByteArray() << Answer::Cancel << QStringList() << true << true << false << false << false;
        QTest::newRow("program, as it is")
            << program << Answer::Yes << QStringList(runs) << true << true << true << false << false;
        // Answer::No is "Start safely": the window opens and counts, but the program is not
        // launched at the finish.
        QTest::newRow("program, safely")
            << program << Answer::No << QStringList(runs) << true << true << false << false << false;
        QTest::newRow("program, not started")
            << program << Answer::Cancel << QStringList(runs) << false << false << false << false << false;
        QTest::newRow("next timer, as it is")
            << next << Answer::Yes << QStringList(starts) << true << true << false << true << false;
        QTest::newRow("next timer, safely")
            << next << Answer::No << QStringList(starts) << true << true << false << false << false;
        // A chain out of MyTimers is listed with its refusal in the question and is not followed
        // even after "Start as it is".
        QTest::newRow("next timer elsewhere, as it is")
            << QByteArray("RunTMR=../Downloads/Next\r\n") << Answer::Yes
            << QStringList(
                   QStringLiteral("  * start the timer ../Downloads/Next when it finishes (never done: it "
                                  "leads out of MyTimers)"))
            << true << true << false << false << false;
        QTest::newRow("hidden, as it is")
            << hidden << Answer::Yes << QStringList(hides) << true << false << false << false << false;
        // A safe start ignores Hidden and shows the window.
        QTest::newRow("hidden, safely")
            << hidden << Answer::No << QStringList(hides) << true << true << false << false << false;
        QTest::newRow("restart, as it is")
            << restart << Answer::Yes << QStringList(again) << true << true << false << false << true;
        QTest::newRow("restart, not started")
            << restart << Answer::Cancel << QStringList(again) << false << false << false << false << false;
        QTest::newRow("all, as it is")
            << program + next + hidden + restart << Answer::Yes << QStringList({runs, starts, hides, again})
            << true << false << true << true << true;
        // A safe start drops the program, the chain and Hidden, but still keeps Restart, so the
        // timer counts again after its finish.
        QTest::newRow("all, safely") << program + next + hidden + restart << Answer::No
                                     << QStringList({runs, starts, hides, again}) << true << true << false
                                     << false << true;
        QTest::newRow("all, not started")
            << program + next + hidden + restart << Answer::Cancel
            << QStringList({runs, starts, hides, again}) << false << false << false << false << false;
    }

    // Gift.TMR is written into Downloads, so it is not in MyTimers and every key beyond counting
    // must be answered first.
    void fileFromElsewhere() {
        QFETCH(QByteArray, keys);
        QFETCH(Answer, answer);
        QFETCH(QStringList, asks);
        QFETCH(bool, opens);
        QFETCH(bool, visible);
        QFETCH(bool, runsProgram);
        QFETCH(bool, startsNext);
        QFETCH(bool, restarts);

        const QString file = m_platform->path(QStringLiteral("Downloads/Gift.TMR"));
        QVERIFY(writeAll(file, "Title=Gift\r\n" + kCounter + keys));
        // Queues the answer the fake prompter gives when drain runs the waiting questions.
        m_platform->prompter.answer(answer);
        QString path = file;
        // path is passed as a non-const QString and is set again before each later call.
        frmTimer *started = StartTimerFile(path);
        // Asked from the event loop, never in the middle of the start.
        QVERIFY(m_platform->prompter.asked.isEmpty());
        // A file that asks returns no window, since its window opens only after the answer; a file
        // with nothing to ask returns its window at once.
        QCOMPARE(started != nullptr, asks.isEmpty());
        // At most one question waits per start; drain answers it and leaves none pending.
        QCOMPARE(PendingTimerFileQuestions(), asks.isEmpty() ? 0 : 1);
        m_platform->prompter.drain();
        QCOMPARE(PendingTimerFileQuestions(), 0);

        if (asks.isEmpty()) {
            QVERIFY(m_platform->prompter.asked.isEmpty());
        } else {
            QCOMPARE(m_platform->prompter.asked.size(), 1);
            const Prompter::Box &box = m_platform->prompter.asked.at(0);
            QCOMPARE(box.title, QStringLiteral("Timer File from Another Folder"));
            QCOMPARE(box.buttons, Prompter::Buttons::YesNoCancel);
            QCOMPARE(box.buttonTexts,
                     QStringList({QStringLiteral("Start as it is"), QStringLiteral("Start safely"),
                                  QStringLiteral("Don't start")}));
            QCOMPARE(box.defaultAnswer, std::optional<Answer>(Answer::No));
            // The question's lines are joined with CRLF: a fixed heading, the file path indented
            // by four spaces, the fixed "is not one of your timers" line, then one line per key it
            // asks for.
            QStringList lines = box.text.split(QStringLiteral("\r\n"));
            QCOMPARE(lines.mid(0, 3),
                     QStringList({QStringLiteral("The timer file"), QStringLiteral("    ") + file,
                                  QStringLiteral("is not one of your timers in MyTimers. It asks "
                                                 "to:")}));
            QStringList expected;
            // The next-timer line shows the resolved full path of MyTimers/Next.TMR, not the bare
            // name written in RunTMR.
            for (const QString &line : asks)
                expected.append(line.contains(QLatin1String("%1"))
                                    ? line.arg(myTimers(QStringLiteral("Next.TMR")))
                                    : line);
            QCOMPARE(lines.mid(3, asks.size()), expected);
        }

        QCOMPARE(timers(QStringLiteral("Gift")).size(), opens ? 1 : 0);
        if (!opens) {
            // A refused start opens no window and logs one line naming the file.
            QVERIFY(logText().contains(QStringLiteral("NOT STARTING TIMER FROM ANOTHER FOLDER ") + file));
            return;
        }
        frmTimer *gift = timers(QStringLiteral("Gift")).at(0);
        QCOMPARE(gift->isVisible(), visible);

        // kCounter counts two seconds, so two seconds of run reach the finish, where the program,
        // the chain and the restart act; settle lets the queued work run.
        m_platform->runSeconds(2);
        TimerPlatform::settle();
        QCOMPARE(m_platform->launcher.launches.size(), runsProgram ? 1 : 0);
        QCOMPARE(timers(QStringLiteral("Next")).size(), startsNext ? 1 : 0);
        // A restarting timer is counting again and so is not finished.
        QCOMPARE(gift->state().finished, !restarts);
        // Whatever was answered, starting it again asks again: an answer is for one start.
        if (!asks.isEmpty()) {
            // Starting the same file again returns no window and queues a new question; it is
            // cancelled so nothing more opens.
            path = file;
            QVERIFY(!StartTimerFile(path));
            QCOMPARE(PendingTimerFileQuestions(), 1);
            m_platform->prompter.answer(Answer::Cancel);
            m_platform->prompter.drain();
        }
    }

    // The user's own timers run as they always did, and a link in MyTimers to a file elsewhere is
    // no timer of the user's.
    void ownFilesStartAtOnce() {
        // A file in MyTimers with the program, Hidden and Restart starts at once, without a
        // question, hidden, and is not marked as from elsewhere.
        QVERIFY(writeAll(myTimers(QStringLiteral("Mine.TMR")),
                         "Title=Mine\r\n" + kCounter + "RunEXE=/usr/bin/true\r\nHidden=1\r\nRestart=1\r\n"));
        QString path = QStringLiteral("Mine");
        frmTimer *mine = StartTimerFile(path);
        QVERIFY(mine);
        QVERIFY(!mine->isVisible());
        QVERIFY(!mine->state().fromElsewhere);

        const QString outside = m_platform->path(QStringLiteral("Downloads/Gift.TMR"));
        QVERIFY(writeAll(outside, "Title=Gift\r\n" + kCounter + "RunEXE=/usr/bin/true\r\n"));
        // The link's name lies in MyTimers but it points into Downloads; starting it asks, marks
        // the timer from elsewhere, and the question names the link path.
        QCOMPARE(::symlink(QFile::encodeName(outside).constData(),
                           QFile::encodeName(myTimers(QStringLiteral("Linked.TMR"))).constData()),
                 0);
        path = QStringLiteral("Linked");
        QVERIFY(!StartTimerFile(path));
        m_platform->prompter.answer(Answer::Yes);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(timers(QStringLiteral("Gift")).size(), 1);
        QVERIFY(timers(QStringLiteral("Gift")).at(0)->state().fromElsewhere);
        QVERIFY(m_platform->prompter.asked.at(0).text.contains(myTimers(QStringLiteral("Linked.TMR"))));
    }

    void chainTargets_data() {
        // Each row gives a RunTMR value and the path ChainTarget must resolve it to; "%1" in
        // either column is filled with TimerFolder().
        QTest::addColumn<QString>("runTMR"); // "%1" stands for the MyTimers folder
        QTest::addColumn<QString>("target"); // empty: refused
        QTest::newRow("a name") << "Next"
                                << "%1/Next.TMR";
        QTest::newRow("a name with its extension") << "Next.tmr"
                                                   << "%1/Next.tmr";
        QTest::newRow("a full path in MyTimers") << "%1/Next.TMR"
                                                 << "%1/Next.TMR";
        QTest::newRow("another folder") << "/tmp/x/next"
                                        << "";
        QTest::newRow("up and out") << "../x/next"
                                    << "";
        // A path with ".." is refused even when it would land back in MyTimers.
        QTest::newRow("up and back in") << "%1/../MyTimers/Next.TMR"
                                        << "";
        QTest::newRow("a folder inside MyTimers") << "%1/sub/Next.TMR"
                                                  << "";
        QTest::newRow("a relative folder") << "sub/Next"
                                           << "";
    }

    // ChainTarget returns a full path in MyTimers or an empty string with a reason in why; ".TMR"
    // is appended to a bare name, while a name with its own extension keeps it as written.
    void chainTargets() {
        QFETCH(QString, runTMR);
        QFETCH(QString, target);
        const QString folder = TimerFolder();
        QString why;
        const QString found = TimerFileTrust::ChainTarget(runTMR.arg(folder), &why);
        QCOMPARE(found, target.arg(folder));
        // Exactly one of the result and the reason is filled.
        QCOMPARE(why.isEmpty(), !target.isEmpty());
    }

    // A refused chain says why: in the reminder when the timer has one, otherwise in one box however
    // often the timer restarts; the log has one line.
    void refusedChainSaysWhy_data() {
        QTest::addColumn<bool>("popup");
        QTest::newRow("with a reminder") << true;
        QTest::newRow("without a reminder") << false;
    }

    void refusedChainSaysWhy() {
        QFETCH(bool, popup);
        QVERIFY(writeAll(m_platform->path(QStringLiteral("Downloads/next.TMR")),
                         "Title=Outside\r\nTimerType=Stopwatch\r\n"));
        // Chain restarts every two seconds, so six seconds give three finishes, and each finish
        // tries the chain out of MyTimers and is refused.
        QVERIFY(writeAll(myTimers(QStringLiteral("Chain.TMR")),
                         "Title=Chain\r\n" + kCounter + "Restart=1\r\nRunTMR=../Downloads/next\r\n" +
                             (popup ? "Popup=1\r\n" : "")));
        QString path = QStringLiteral("Chain");
        QVERIFY(StartTimerFile(path));
        m_platform->runSeconds(6);
        m_platform->prompter.drain();
        QVERIFY(timers(QStringLiteral("Outside")).isEmpty());
        const QString why =
            QStringLiteral("The next timer ../Downloads/next was not started: it leads out of MyTimers.");
        if (popup) {
            // With Popup=1 the reason is added to every reminder note, and no box is asked.
            QVERIFY(!notes().isEmpty());
            for (frmStickyNote *note : notes())
                QVERIFY(note->txtNote()->toPlainText().contains(why));
            QVERIFY(m_platform->prompter.asked.isEmpty());
        } else {
            // Without a reminder, one box in all, whose text is the caption, CRLF, then the
            // reason.
            QCOMPARE(m_platform->prompter.texts(), QStringList(QStringLiteral("Chain\r\n") + why));
        }
        // Three refused finishes, yet the log holds the refusal line once.
        QCOMPARE(logText().count(QStringLiteral(
                     "REFUSED TO START NEXT TIMER ../Downloads/next - it leads out of MyTimers")),
                 1);
    }

    // A file that restarts and starts itself once doubled its windows every period.
    void selfStartingFileStopsAtTheLimit() {
        // Each Loop window restarts and starts one more Loop at every finish, so windows go 1, 2,
        // 4, 8, 16 and then stop at the limit of 20 instead of reaching 32.
        QVERIFY(writeAll(myTimers(QStringLiteral("Loop.TMR")),
                         "Title=Loop\r\n" + kCounter + "Restart=1\r\nRunTMR=Loop\r\n"));
        QString path = QStringLiteral("Loop");
        QVERIFY(StartTimerFile(path));
        m_platform->runSeconds(40);
        m_platform->prompter.drain();
        QCOMPARE(timers(QStringLiteral("Loop")).size(), TimerFileTrust::kMaxWindowsPerFile);
        // Many starts are refused over the 40 seconds, but the user gets one box and the log gets
        // one line.
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        QCOMPARE(m_platform->prompter.asked.at(0).text,
                 QStringLiteral(
                     "The timer file\r\n%1\r\nis running in 20 windows already; it was not started again.")
                     .arg(myTimers(QStringLiteral("Loop.TMR"))));
        QCOMPARE(logText().count(QStringLiteral("REFUSED TO START TIMER ")), 1);

        // Below the limit again, it starts; at the limit again, the user hears of it again.
        timers(QStringLiteral("Loop")).at(0)->close();
        TimerPlatform::settle();
        path = QStringLiteral("Loop");
        QVERIFY(StartTimerFile(path));
        path = QStringLiteral("Loop");
        QVERIFY(!StartTimerFile(path));
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), 2);
    }
};

// QTEST_MAIN creates the application object and runs each private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTimerFileTrust)
#include "tst_timerfiletrust.moc"
