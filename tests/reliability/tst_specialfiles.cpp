// A FIFO, a socket, a device or a folder where the programs expect a file they read or append to:
// each reader gives up at once with what it does for a file it cannot open. A FIFO opened the
// ordinary way waits for a writer (or, to append, for a reader) for good, so a reader that
// regresses hangs this test until CTest's timeout ends it.
#include "fakes.h"

#include "quillon/timerproperties.h"
#include "support/cfileio.h"
#include "support/clog.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/processlauncher.h"
#include "support/qtsoundplayer.h"
#include "support/regularfile.h"
#include "support/textlines.h"
#include "support/textload.h"
#include "support/widgets/listfill.h"
#include "timer/alarms/alarmlist.h"
#include "timer/engine/clstimer.h"
#include "timer/main/favourites.h"
#include "timer/main/startuplists.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"

#include <QDir>
#include <QListWidget>
#include <QtTest>

#include <functional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One kind of special file the table tries. Each entry is crossed with every reader below, so a
// new kind adds a row for every reader.
struct Special {
    const char *kind;   // as RegularFile::kindAt names it
    const char *reason; // what a refused open says
};

// Four kinds; with the nineteen readers that makes 76 rows in readerGivesUpAtOnce. The `kind` text
// must match RegularFile::kindAt word for word, because the test compares the two before and after
// each reader.
const Special kSpecials[] = {
    {"FIFO", "Not a regular file (FIFO)"},
    {"folder", "Is a directory"},
    {"socket", "Not a regular file (socket)"},
    {"character device", "Not a regular file (character device)"},
};

// Makes `kind` at `path`. False with `skip` set when this machine cannot make one.
bool makeSpecial(const QString &kind, const QString &path, QString *skip) {
    // The POSIX calls below take the file name in its encoded 8-bit form, not the QString.
    const QByteArray name = QFile::encodeName(path);
    // A folder comes from mkpath. The FIFO, mknod and socket cases fail by returning false with
    // `skip` left empty, so the caller reports a failure and not a skip.
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(name.constData(), 0777) == 0;
    // Making a device node needs privileges most test machines lack. A refusal here becomes a skip
    // with the system's reason, not a failure.
    if (kind == QLatin1String("character device")) {
        // The same device as /dev/null, which swallows every append and reads as an empty file.
        if (::mknod(name.constData(), S_IFCHR | 0777, makedev(1, 3)) == 0)
            return true;
        *skip = QStringLiteral("cannot make a device here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Value-initialised, so sun_path is all zeros and the memcpy below needs no terminator of its
    // own.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // `>=` leaves room for that zero. A name exactly as long as sun_path would have no terminator,
    // so it is skipped.
    if (size_t(name.size()) >= sizeof address.sun_path) {
        *skip = QStringLiteral("path too long for a socket");
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // A failed socket() leaves `skip` empty, so the caller fails the test and reports errno.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The socket's name stays in the folder after it is closed; opening it fails all the same.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    // Only a bound name exists on disk; the chmod gives it the same open permissions as the other
    // kinds.
    return bound && ::chmod(name.constData(), 0777) == 0;
}

// Nobody holds the FIFO open: its writing end cannot be opened without a reader, and its reading
// end reads the end at once without a writer. Before a reader runs this makes sure that an ordinary
// open would block; afterwards, that it left nothing behind.
void verifyNobodyAttached(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    // A non-blocking write-only open of a FIFO with no reader fails at once with ENXIO. If it
    // succeeded, some process would be holding the reading end.
    const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // errno is saved before close() so a close on the unexpected success path cannot overwrite it.
    const int openError = errno;
    if (writer >= 0)
        ::close(writer);
    QCOMPARE(writer, -1);
    QCOMPARE(openError, ENXIO);
    // A non-blocking read-only open of a FIFO succeeds at once whether or not a writer exists.
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    char byte = 0;
    // With no writer the read returns 0 (end of file). With a writer attached but silent it would
    // return -1 with EAGAIN, so 0 shows that no writer is left.
    const ssize_t got = ::read(reader, &byte, 1);
    ::close(reader);
    QCOMPARE(got, ssize_t(0));
}

} // namespace

// Each data row gets a fresh FakePlatform folder, makes one special file where one reader expects
// its file, runs that reader, and checks the special file is still there and unchanged.
class TestSpecialFiles : public QObject {
    Q_OBJECT

private:
    // Owned here. It is created in init() and deleted in cleanup(), so it is valid only while a
    // test function runs.
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    QString log() const { return QString::fromUtf8(readAll(path(QStringLiteral("timer.log")))); }
    // Points the shared Log at timer.log and timer_err.log in the data folder. Readers whose
    // failure shows up only in the log call this first.
    void openLog() {
        QString logFile = path(QStringLiteral("timer.log"));
        QString errorFile = path(QStringLiteral("timer_err.log"));
        QString tempFile;
        Log::shared().init(logFile, errorFile, tempFile, true, 1);
    }
    // What cFileIO logs when it cannot open the file: its line break written as an escape.
    static QString openFailure(const QString &file, const QString &reason) {
        // The `\\r\\n` is a literal backslash-r-backslash-n, as cFileIO writes its line break into
        // the log, unlike the real CR LF the program log's box uses.
        return QStringLiteral("cFileIO - An error occurred opening the file ") + file +
               QStringLiteral("\\r\\nErr = ") + reason;
    }

    // One reader: a name for the row, a file it expects, and a check of how it fails.
    struct Reader {
        const char *name;
        const char *file; // where the reader expects its file, in the data folder
        // Runs the reader on the special file at `file` and checks it failed as it does for a file
        // it cannot open; `reason` is what the refused open says.
        std::function<void(TestSpecialFiles &, const QString &file, const QString &kind,
                           const QString &reason)>
            run;
    };

    // Built once. Data rows hold an index into this vector, so the order here decides which row
    // runs which reader.
    static const std::vector<Reader> &readers() {
        static const std::vector<Reader> list{
            {"settings look-up", "timer.ini",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 // A look-up on a file that cannot be read gives an empty value and reports no
                 // section.
                 QCOMPARE(ReadINI(file, QStringLiteral("general"), QStringLiteral("x")), QString());
                 QVERIFY(!INISectionExists(file, QStringLiteral("general")));
             }},
            {"settings write", "timer.ini",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 QVERIFY(
                     !WriteINI(QStringLiteral("general"), QStringLiteral("x"), QStringLiteral("1"), file));
             }},
            {"settings lock", "timer.ini.lock",
             [](TestSpecialFiles &t, const QString &lock, const QString &, const QString &) {
                 // Here the special file is the lock beside the settings file. A regular settings
                 // file is written, and the write must then be refused, leave the bytes as they
                 // were, and log that the file is locked.
                 const QString ini = t.path(QStringLiteral("timer.ini"));
                 QVERIFY(writeAll(ini, "[general]\r\nx=0\r\n"));
                 QVERIFY(!WriteINI(QStringLiteral("general"), QStringLiteral("x"), QStringLiteral("1"), ini));
                 QCOMPARE(readAll(ini), QByteArray("[general]\r\nx=0\r\n"));
                 QVERIFY(lock.endsWith(QLatin1String(".lock")));
                 QVERIFY(t.log().contains(
                     QStringLiteral("Settings file is locked by another program, not written: ") + ini));
             }},
            {"program log", "timer.log",
             [](TestSpecialFiles &t, const QString &file, const QString &, const QString &reason) {
                 // timer.log is itself the special file, so the first append fails. The failure
                 // shows up as one box with a real CR LF before `Err =`.
                 t.openLog();
                 Log::shared().log(QStringLiteral("second line"), 0);
                 t.m_platform->prompter.drain();
                 QCOMPARE(t.m_platform->prompter.texts(),
                          QStringList(QStringLiteral("An error occurred appending to file ") + file +
                                      QStringLiteral("\r\nErr = ") + reason));
             }},
            {"module log", "timer.log",
             [](TestSpecialFiles &t, const QString &, const QString &, const QString &) {
                 // No log is opened here. WriteLog falls back to error.log, which must hold
                 // exactly one line: the marker first and the lost text last.
                 WriteLog(QStringLiteral("lost line"), 0);
                 const QByteArray fallback = readAll(t.path(QStringLiteral("error.log")));
                 QVERIFY(fallback.startsWith("LOGGING ERROR "));
                 QVERIFY(fallback.endsWith(" - text = lost line\r\n"));
                 QCOMPARE(fallback.count("\r\n"), 1);
             }},
            {"module log and its fallback", "error.log",
             [](TestSpecialFiles &t, const QString &, const QString &kind, const QString &) {
                 // Both the log and its fallback are made special files of the same kind. The
                 // folder listing then shows that no third file was written in their place.
                 QString skip;
                 QVERIFY(makeSpecial(kind, t.path(QStringLiteral("timer.log")), &skip));
                 WriteLog(QStringLiteral("lost line"), 0);
                 QCOMPARE(QDir(t.m_platform->folder())
                              .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                          QStringList({QStringLiteral("error.log"), QStringLiteral("timer.log")}));
                 QCOMPARE(RegularFile::kindAt(t.path(QStringLiteral("timer.log"))), kind);
                 if (kind == QLatin1String("FIFO"))
                     verifyNobodyAttached(t.path(QStringLiteral("timer.log")));
             }},
            {"can append", "timer_log.csv",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 // A file that cannot be appended to is also not reported as missing its final
                 // line end.
                 QVERIFY(!CanAppendToFile(file));
                 QVERIFY(!TextLines::lacksFinalLineEnd(file));
             }},
            {"text file", "WHATSNEW.TXT",
             [](TestSpecialFiles &t, const QString &file, const QString &, const QString &) {
                 // Each of the two loads writes its own line, so the log holds the message exactly
                 // twice.
                 QCOMPARE(LoadTextFile(file), QString());
                 QCOMPARE(LoadTextFile(file, false), QString());
                 QCOMPARE(
                     t.log().count(QStringLiteral("Cant load the file ") + file + QStringLiteral("\r\n")), 2);
             }},
            {"list", "cat.txt",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 // The item added first must survive: a failed fill leaves the list as it was.
                 QListWidget list;
                 list.addItem(QStringLiteral("kept"));
                 FillListFromFile(&list, file);
                 QCOMPARE(list.count(), 1);
                 QCOMPARE(list.item(0)->text(), QStringLiteral("kept"));
             }},
            {"line file", "favorite.txt",
             [](TestSpecialFiles &t, const QString &file, const QString &, const QString &reason) {
                 t.openLog();
                 // Three modes are each refused, and exactly one log line matches the cFileIO open
                 // failure for this file and reason.
                 cFileIO io;
                 io.init(file);
                 QVERIFY(!io.openFile(QStringLiteral("INPUT")));
                 QVERIFY(!io.openFile(QStringLiteral("APPEND"), true));
                 QVERIFY(!io.openFile(QStringLiteral("OUTPUT"), true));
                 QVERIFY(!io.isOpen());
                 QCOMPARE(t.log().count(openFailure(file, reason)), 1);
             }},
            {"startup list", "STARTUP.TXT",
             [](TestSpecialFiles &t, const QString &file, const QString &, const QString &reason) {
                 t.openLog();
                 LoadTimersFromList(file);
                 QVERIFY(t.log().contains(openFailure(file, reason)));
             }},
            {"alarm list", "alarms.lis",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 QVERIFY(!ReadAlarmList(file));
             }},
            {"timer file", "MyTimers/Tea.TMR",
             [](TestSpecialFiles &t, const QString &file, const QString &, const QString &reason) {
                 t.openLog();
                 clsTimer timer;
                 // A timer read from a file that cannot be opened keeps an empty caption.
                 timer.ReadFields(file);
                 QCOMPARE(timer.caption, QString());
                 QVERIFY(t.log().contains(openFailure(file, reason)));
             }},
            {"quillon timer file", "MyTimers/Tea.TMR",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 QVERIFY(!ReadTimerFile(file));
             }},
            {"favourite", "MyTimers/Tea.tmr",
             [](TestSpecialFiles &t, const QString &, const QString &kind, const QString &reason) {
                 // The favourite is found by name under MyTimers with the lower-case `.tmr`. For a
                 // folder the box says "Is a folder" instead of the open's reason.
                 StartFavourite(QStringLiteral("Tea"));
                 QCOMPARE(
                     t.m_platform->prompter.texts(),
                     QStringList(QStringLiteral("An error occurred while trying to start the timer from "
                                                "the Favourites menu\r\n75 = Path/File access error: ") +
                                 (kind == QLatin1String("folder") ? QStringLiteral("Is a folder") : reason)));
             }},
            {"CSV log", "timer_log.csv",
             [](TestSpecialFiles &t, const QString &file, const QString &kind, const QString &) {
                 DiaryRecord record;
                 record.DateText = QStringLiteral("20261231");
                 record.TimeText = QStringLiteral("2359");
                 record.Category = QStringLiteral("Work");
                 record.Text = QStringLiteral("Tea");
                 // The second CSV log is switched off so that only the main log is tried.
                 SetCsvFile(file);
                 SetSecondCsvFile(QString());
                 AddCsvRecord(record, QStringLiteral("09:00:00"), QStringLiteral("09:10:00"),
                              QStringLiteral("00:10:00"), QStringLiteral("Counter"));
                 // What an existing file that cannot be written gives; a folder has its own.
                 const QString error = kind == QLatin1String("folder")
                                           ? QStringLiteral("75Path/File access error")
                                           : QStringLiteral("70Permission denied");
                 // The log line runs the error number straight into its text: 75 for a folder, 70
                 // for any other kind.
                 QVERIFY(t.log().contains(QStringLiteral("AddDiaryRecord:- error occurred saving to '") +
                                          file + QLatin1Char('\'') + error));
                 t.m_platform->prompter.drain();
                 // A single record gives a single box, with no repeat count.
                 QCOMPARE(t.m_platform->prompter.asked.size(), 1);
                 QCOMPARE(t.m_platform->prompter.asked.first().title,
                          QStringLiteral("Cant write to the Logfile"));
             }},
            {"diary", "D202612.dat",
             [](TestSpecialFiles &t, const QString &file, const QString &, const QString &) {
                 const QString ini = t.path(QStringLiteral("timer.ini"));
                 // The data path ends in a slash. With the clock from init() this makes the
                 // current diary file D202612.dat, the special file.
                 QVERIFY(writeAll(ini, "[Diary]\r\ndataPath=" + t.m_platform->folder().toUtf8() + "/\r\n"));
                 ResetDiaryForTest();
                 InitDiary(ini);
                 QCOMPARE(CurrentDiaryFile(), file);
                 DiaryRecord record;
                 record.DateText = QStringLiteral("20261231");
                 record.TimeText = QStringLiteral("2359");
                 record.Category = QStringLiteral("Work");
                 record.Text = QStringLiteral("Tea");
                 record.Minutes = QStringLiteral("10");
                 AddDiaryRecord(record);
                 // The record must not be found in the diary file afterwards, and the log must say
                 // the diary could not be read.
                 QVERIFY(!DiaryFileHoldsRecord(file, record.DateText, record.TimeText, record.Text));
                 QVERIFY(t.log().contains(
                     QStringLiteral("AddDiaryRecord: Cant add Tea  - cannot read diary file '") + file +
                     QLatin1Char('\'')));
                 // The diary state is global; it is reset so that later checks in this row do not
                 // use this diary.
                 ResetDiaryForTest();
             }},
            {"program to start", "tool",
             [](TestSpecialFiles &, const QString &file, const QString &kind, const QString &) {
                 // A folder gives AccessDenied; every other kind gives UnknownError.
                 ProcessLauncher launcher;
                 // Cannot be started, and looking into it to say why must not wait on it either.
                 QCOMPARE(launcher.startProgram(file, {}, QString(), false),
                          kind == QLatin1String("folder") ? int(Launcher::AccessDenied)
                                                          : int(Launcher::UnknownError));
             }},
            {"sound", "ding.wav",
             [](TestSpecialFiles &, const QString &file, const QString &, const QString &) {
                 // A sound that cannot be read has length -1.
                 QCOMPARE(QtSoundPlayer::waveLengthMs(file), qint64(-1));
             }},
        };
        return list;
    }

private Q_SLOTS:
    // The date 2026-12-31 puts the diary in month D202612, the name the diary reader's row
    // expects.
    void init() {
        m_platform = new FakePlatform;
        m_platform->clock.setNow(QStringLiteral("2026-12-31T23:59:58"));
    }
    // The diary and the second CSV log are global and set by some rows. They are reset here so one
    // row cannot leak into the next.
    void cleanup() {
        ResetDiaryForTest();
        SetSecondCsvFile(QString());
        delete m_platform;
        m_platform = nullptr;
    }

    void readerGivesUpAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("reader");
        for (const Special &special : kSpecials) {
            for (size_t i = 0; i < readers().size(); ++i) {
                // Rows are named "kind as reader", e.g. "FIFO as diary"; the reader travels as its
                // index.
                QTest::addRow("%s as %s", special.kind, readers()[i].name)
                    << QString::fromLatin1(special.kind) << QString::fromLatin1(special.reason) << int(i);
            }
        }
    }
    void readerGivesUpAtOnce() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(int, reader);
        const Reader &r = readers()[size_t(reader)];
        const QString file = path(QString::fromLatin1(r.file));
        // The parent is made first for readers whose file sits under MyTimers.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QString skip;
        // A skip explains itself. Any other failure is reported with errno from the failed call.
        if (!makeSpecial(kind, file, &skip)) {
            if (!skip.isEmpty())
                QSKIP(qPrintable(skip));
            QFAIL(qPrintable(QStringLiteral("cannot make a ") + kind + QStringLiteral(": ") +
                             QString::fromLocal8Bit(std::strerror(errno))));
        }
        QCOMPARE(RegularFile::kindAt(file), kind);
        // Before the run this shows that an ordinary open of the FIFO would block. A reader that
        // opened it the ordinary way would hang instead of failing.
        if (kind == QLatin1String("FIFO"))
            verifyNobodyAttached(file);
        // QCOMPARE inside a helper returns only from that helper, so its failure is checked here.
        if (QTest::currentTestFailed())
            return;

        r.run(*this, file, kind, reason);
        if (QTest::currentTestFailed())
            return;

        // Still what it was: nothing wrote a file in its place.
        QCOMPARE(RegularFile::kindAt(file), kind);
        if (kind == QLatin1String("FIFO"))
            verifyNobodyAttached(file);
    }

    // A link leads to what the open meets, and the refusal names that, not the link.
    void refusalNamesWhatTheLinkLeadsTo() {
        // The FIFO gets a name of its own, and timer.log is a link to it.
        const QString fifo = path(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0666) == 0);
        const QString link = path(QStringLiteral("timer.log"));
        QVERIFY(QFile::link(fifo, link));
        // ReadOnly is cast to OpenMode so that both items of the list have the same type.
        for (const QIODevice::OpenMode mode :
             {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::WriteOnly | QIODevice::Append}) {
            QFile file(link);
            QString error;
            // In both modes the open is refused with the FIFO's reason, and the QFile is left
            // closed.
            QVERIFY(!RegularFile::open(file, mode, &error));
            QCOMPARE(error, QStringLiteral("Not a regular file (FIFO)"));
            QVERIFY(!file.isOpen());
        }
        // Neither refused open attached to the FIFO through the link.
        verifyNobodyAttached(fifo);
    }
};

// The full QTEST_MAIN, not the GUI-less one, as the list reader builds a QListWidget.
QTEST_MAIN(TestSpecialFiles)
#include "tst_specialfiles.moc"
