// Timers that start by themselves: the startup list, and the previous-timer files written at exit.
#include "timerfixture.h"

#include "support/appinfo.h"
#include "support/clog.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/main/startuplists.h"
#include "timer/settings/settingsfile.h"

#include <QDir>
#include <QtTest>

// Qt Test calls init before, and cleanup after, each test function and each data row. Every check
// here therefore runs against a TimerPlatform made for it alone, and against the log files init
// points at that platform.
class TestStartupLists : public QObject {
    Q_OBJECT

private:
    // Owned by the test. It is created in init and deleted in cleanup, so it is null between
    // tests.
    TimerPlatform *m_platform = nullptr;

    // The MyTimers folder under the platform folder, where every test here puts and looks for
    // timer files.
    QString timers() const { return m_platform->path(QStringLiteral("MyTimers")); }
    QString inTimers(const QString &name) const { return QDir(timers()).filePath(name); }

    // Writes a minimal timer file with CRLF line ends: a Title line and a Stopwatch type. mkpath
    // runs first because the folder need not exist yet in a fresh platform.
    void putTimer(const QString &fileName, const QString &title) {
        QDir().mkpath(timers());
        QVERIFY(writeAll(inTimers(fileName), "Title=" + title.toUtf8() + "\r\nTimerType=Stopwatch\r\n"));
    }

    // The captions of the open timers, oldest first.
    static QStringList openCaptions() {
        QStringList captions;
        // Prepending reverses the collection's order. The result is oldest first only because the
        // windows come newest first.
        for (const QPointer<frmTimer> &w : TimerCollection::TimerWindows())
            captions.prepend(w->state().caption);
        return captions;
    }

    QStringList filesInTimers() const {
        // Hidden is included so that a name starting with a dot, such as ".STARTUP.TMR", is listed
        // on Unix. Sorting by name ignoring case puts "Plain.TMR" before "STARTUP.TMR".
        return QDir(timers()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    }

    // Opens a counter window starting at 10:00:00 that runs for `duration`. The window is returned
    // so a caller can act on it, as saveRunningTimers does when it hides one.
    frmTimer *counter(const QString &caption, const QString &duration, const QString &category = QString(),
                      bool lockCaption = false) {
        TimerLogic::CreateArgs a;
        a.kind = TimerKind::Counter;
        a.caption = caption;
        a.start = QStringLiteral("10:00:00");
        a.duration = duration;
        a.category = category;
        a.lockCaption = lockCaption;
        return CreateTimerWindow(a);
    }

    // Reads the log file that init pointed the shared log at.
    QString logText() const {
        return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
    }

private Q_SLOTS:
    // Sends the shared log's normal and error output into this run's platform folder, so logText
    // sees only what this test wrote.
    void init() {
        m_platform = new TimerPlatform;
        QString logFile = m_platform->path(QStringLiteral("timer.log"));
        QString errorFile = m_platform->path(QStringLiteral("timer_err.log"));
        QString tempFile;
        Log::shared().init(logFile, errorFile, tempFile, true, 1);
    }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Each row gives the list file's bytes and the captions expected open afterwards, oldest
    // first. In the first row the blank line is skipped, "Tea" is found as MyTimers/Tea.TMR and
    // the full path opens Coffee, giving Tea, Coffee.
    void loadTimersFromList_data() {
        QTest::addColumn<QByteArray>("list"); // "{folder}" is the program folder
        QTest::addColumn<QStringList>("started");
        QTest::newRow("empty line, name, full path with extension")
            << QByteArray("\r\nTea\r\n{folder}/MyTimers/Coffee.TMR\r\n") << QStringList{"Tea", "Coffee"};
        QTest::newRow("file order, LF line ends")
            << QByteArray("Coffee\nTea\n") << QStringList{"Coffee", "Tea"};
        QTest::newRow("name with its extension in other letters")
            << QByteArray("Tea.tmr\r\n") << QStringList{"Tea"};
        // The caption comes from the file's Title, not from the list line: "soup" finds SOUP.tmr
        // and opens as "Soup".
        QTest::newRow("name whose file differs in letter case")
            << QByteArray("soup\r\n") << QStringList{"Soup"};
        QTest::newRow("full path without extension")
            << QByteArray("{folder}/MyTimers/Tea\r\n") << QStringList{"Tea"};
        QTest::newRow("missing timer skipped") << QByteArray("Gone\r\nTea\r\n") << QStringList{"Tea"};
        QTest::newRow("a line of blanks is no timer") << QByteArray("  \r\nTea\r\n") << QStringList{"Tea"};
        QTest::newRow("empty list") << QByteArray() << QStringList{};
    }

    // Every row has the same three timer files and only the list differs. The `{folder}`
    // placeholder is replaced in place with the platform folder, so the full-path rows point into
    // MyTimers.
    void loadTimersFromList() {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, started);
        putTimer(QStringLiteral("Tea.TMR"), QStringLiteral("Tea"));
        putTimer(QStringLiteral("Coffee.TMR"), QStringLiteral("Coffee"));
        putTimer(QStringLiteral("SOUP.tmr"), QStringLiteral("Soup"));
        const QString path = m_platform->path(QStringLiteral("STARTUP.TXT"));
        QVERIFY(writeAll(path, list.replace("{folder}", m_platform->folder().toUtf8())));

        LoadTimersFromList(path);
        QCOMPARE(openCaptions(), started);
        // A name without a file is passed over without a word.
        QVERIFY(!logText().contains(QStringLiteral("CANT LOAD TIMER")));
        // Pending prompts are drained before checking that none was raised. This holds even in the
        // row naming "Gone", which has no file.
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // No STARTUP.TXT is written, so the load must open nothing, not even the Tea file sitting in
    // MyTimers.
    void missingListStartsNothing() {
        putTimer(QStringLiteral("Tea.TMR"), QStringLiteral("Tea"));
        LoadTimersFromList(m_platform->path(QStringLiteral("STARTUP.TXT")));
        QVERIFY(openCaptions().isEmpty());
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Three names end in ".startup.tmr" in some letter case, one of them being nothing but that
    // ending. "Plain.TMR" and "STARTUP.TMR" lack the dotted ending and must be neither opened nor
    // deleted.
    void loadPreviousTimersStartsAndDeletes() {
        putTimer(QStringLiteral("b.startup.tmr"), QStringLiteral("Bread"));
        putTimer(QStringLiteral("A.STARTUP.TMR"), QStringLiteral("Apple"));
        putTimer(QStringLiteral(".STARTUP.TMR"), QString());
        putTimer(QStringLiteral("Plain.TMR"), QStringLiteral("Plain"));
        putTimer(QStringLiteral("STARTUP.TMR"), QStringLiteral("Not one"));
        LoadPreviousTimers();
        // In the folder listing's order; a caption left empty keeps the window's own.
        QCOMPARE(openCaptions().size(), 3);
        // The listing order is ".STARTUP.TMR", "A.STARTUP.TMR", "b.startup.tmr". The window from
        // the untitled file comes first, and its caption is not compared.
        QCOMPARE(openCaptions().mid(1), (QStringList{"Apple", "Bread"}));
        QCOMPARE(filesInTimers(), (QStringList{"Plain.TMR", "STARTUP.TMR"}));
        // Once only: a second load finds nothing more.
        LoadPreviousTimers();
        QCOMPARE(openCaptions().size(), 3);
    }

    // Each row pairs running captions in order with the names expected. A repeat, compared
    // ignoring case, gets " (n)" counting from 2. A caption already equal to a numbered name takes
    // that number, so the later duplicate moves to (3). Slash, backslash and tab each become '_'
    // while dots stay: "../up/\\x\t" gives ".._up__x_".
    void previousTimerNames_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << QStringList{"Tea"} << QStringList{"Tea.STARTUP"};
        QTest::newRow("same caption twice, numbered")
            << QStringList{"Tea", "Coffee", "Tea", "Tea"}
            << QStringList{"Tea.STARTUP", "Coffee.STARTUP", "Tea (2).STARTUP", "Tea (3).STARTUP"};
        QTest::newRow("same but for letter case")
            << QStringList{"Tea", "TEA"} << QStringList{"Tea.STARTUP", "TEA (2).STARTUP"};
        QTest::newRow("a caption that is a numbered name")
            << QStringList{"Tea (2)", "Tea", "Tea"}
            << QStringList{"Tea (2).STARTUP", "Tea.STARTUP", "Tea (3).STARTUP"};
        QTest::newRow("unsafe characters") << QStringList{"../up/\\x\t"} << QStringList{".._up__x_.STARTUP"};
        QTest::newRow("empty caption") << QStringList{"", ""} << QStringList{".STARTUP", " (2).STARTUP"};
    }

    void previousTimerNames() {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, names);
        QCOMPARE(PreviousTimerNames(captions), names);
    }

    // Files come sorted by name, and the categories tie each file to its window. The newest Tea
    // (category "second") gets the plain name and the older one gets "Tea (2)". The finished Soup
    // is never saved. Wake, opened with a locked caption, is saved only when alarms are not loaded
    // at start-up.
    void saveRunningTimers_data() {
        QTest::addColumn<bool>("alarmsAtStartup");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("categories"); // of each file, in the order of `files`
        // Opened oldest first: Tea (cat "first"), Soup (finishes), Tea (cat "second", hidden),
        // Wake (a daily alarm), Coffee, ../Up (a caption that points out of the folder).
        QTest::newRow("alarms not loaded at start-up")
            << false
            << QStringList{".._Up.STARTUP.TMR", "Coffee.STARTUP.TMR", "Tea (2).STARTUP.TMR",
                           "Tea.STARTUP.TMR", "Wake.STARTUP.TMR"}
            << QStringList{"up", "", "first", "second", "alarm"};
        QTest::newRow("alarms loaded at start-up anyway")
            << true
            << QStringList{".._Up.STARTUP.TMR", "Coffee.STARTUP.TMR", "Tea (2).STARTUP.TMR",
                           "Tea.STARTUP.TMR"}
            << QStringList{"up", "", "first", "second"};
    }

    // The alarms switch is stored first. Six counters are then opened, and two seconds are run so
    // that the 2-second Soup, and only it, finishes.
    void saveRunningTimers() {
        QFETCH(bool, alarmsAtStartup);
        QFETCH(QStringList, files);
        QFETCH(QStringList, categories);
        QVERIFY(WriteINI(QStringLiteral("alarms"), QStringLiteral("LoadAtStartup"),
                         alarmsAtStartup ? QStringLiteral("1") : QStringLiteral("0"), SettingsFile()));
        counter(QStringLiteral("Tea"), QStringLiteral("01:00:00"), QStringLiteral("first"));
        counter(QStringLiteral("Soup"), QStringLiteral("00:00:02"));
        counter(QStringLiteral("Tea"), QStringLiteral("01:00:00"), QStringLiteral("second"))->hide();
        counter(QStringLiteral("Wake"), QStringLiteral("01:00:00"), QStringLiteral("alarm"), true);
        counter(QStringLiteral("Coffee"), QStringLiteral("01:00:00"));
        counter(QStringLiteral("../Up"), QStringLiteral("01:00:00"), QStringLiteral("up"));
        m_platform->runSeconds(2);
        QVERIFY(TimerCollection::CountTimers().finished == 1);

        SaveRunningTimers();
        QCOMPARE(filesInTimers(), files);
        // The category must sit on a whole CRLF-bounded line, so a longer value that merely starts
        // with the expected text would not pass.
        for (qsizetype i = 0; i < files.size(); ++i)
            QVERIFY2(readAll(inTimers(files[i])).contains("\r\nCategory=" + categories[i].toUtf8() + "\r\n"),
                     qPrintable(files[i]));
        // Nothing lands in the program folder itself. The "../Up" caption becomes ".._Up" inside
        // MyTimers instead of climbing out of it.
        QVERIFY(QDir(m_platform->folder()).entryList({QStringLiteral("*.TMR")}, QDir::Files).isEmpty());
        // The hidden one is saved as hidden.
        QVERIFY(readAll(inTimers(QStringLiteral("Tea.STARTUP.TMR"))).contains("\r\nHidden=1\r\n"));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // Each row gives whether the save is quiet, the prompter's preset answer, whether one prompt
    // is expected, and whether the old file's contents are overwritten.
    void existingPreviousTimerFile_data() {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Exit asks, OK replaces") << false << int(Prompter::Answer::Ok) << true << true;
        QTest::newRow("Exit asks, Cancel keeps") << false << int(Prompter::Answer::Cancel) << true << false;
        QTest::newRow("a quiet end replaces without asking")
            << true << int(Prompter::Answer::Cancel) << false << true;
    }

    // The existing lowercase file clashes, ignoring case, with the name the running Tea is given,
    // "Tea.STARTUP.TMR".
    void existingPreviousTimerFile() {
        QFETCH(bool, quiet);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        putTimer(QStringLiteral("tea.startup.tmr"), QStringLiteral("old"));
        counter(QStringLiteral("Tea"), QStringLiteral("01:00:00"));
        // The answer is set before the save so the prompt raised during it gets this reply.
        m_platform->prompter.answer(Prompter::Answer(answer));
        SaveRunningTimers(quiet ? ExistingFile::Replace : ExistingFile::Ask);
        QCOMPARE(m_platform->prompter.asked.size(), asked ? 1 : 0);
        // Rewritten under the name it has.
        QCOMPARE(filesInTimers(), QStringList{QStringLiteral("tea.startup.tmr")});
        QCOMPARE(readAll(inTimers(QStringLiteral("tea.startup.tmr"))).startsWith("Title=Tea\r\n"), replaced);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartupLists)
#include "tst_startuplists.moc"
