/*
 * Exercises the timer records: the CSV log and its optional second log with a dated name, the
 * monthly diary .dat files with their record identifiers and duplicate check, and how a finished
 * timer becomes both a diary record and a CSV line. Each test runs on a FakePlatform whose clock
 * is set two seconds before midnight on 31 December 2026, with the diary state reset, the main CSV
 * in the platform folder and the second log off; cleanup resets them again. Settings come from a
 * timer.ini written by writeSettings. The helpers build the expected diary lines independently and
 * read CSV back with a quote-aware parser, so the writers are checked against their layout, not
 * just against themselves.
 */
#include "fakes.h"

#include "support/appinfo.h"
#include "support/modlog.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/records/diaryrecord.h"

#include <QDir>
#include <QLocale>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// The diary's field separator, shared by the helpers and by the expected values below.
const QChar kSep = kDiarySeparator;
// The CSV header that the writer puts at the start of a new or empty log; headerOnlyOnNewFile
// covers each case.
const QByteArray kHeader = QByteArrayLiteral("category,caption,date,start,end,duration,timer_type\r\n");

// A diary line as the writer lays it out: id, date, category, time, minutes, source, eight empty
// extras, caption, each followed by the separator.
QString diaryLine(const QString &id, const QString &date, const QString &time, const QString &caption,
                  const QString &category = QStringLiteral("Work"),
                  const QString &minutes = QStringLiteral("5")) {
    // Six leading fields, eight empty extras and the caption make fifteen fields; joining gives
    // fourteen separators, and one more follows the caption, so every line ends in a separator.
    QStringList f{id, date, category, time, minutes, QStringLiteral("Timer")};
    for (int i = 0; i < 8; ++i)
        f << QString();
    f << caption;
    return f.join(kSep) + kSep;
}

// Each line becomes UTF-8 followed by CR LF; an empty string gives a bare CR LF, which is how the
// diary files here begin.
QByteArray crlfLines(const QStringList &lines) {
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// The records of CSV text as a reader that follows the quoting sees them. A line end outside
// quotes (CR LF, LF or CR alone, as spreadsheets take them) ends a record.
QList<QStringList> csvRecords(const QString &text) {
    // Parses with one flag for "inside quotes". Inside quotes a doubled quote is one literal quote
    // and a single quote closes the quoting; outside, a quote opens it, a comma ends the field and
    // a line break ends the record. For example, a,"b""c" followed by CR LF gives one record,
    // ["a", "b\"c"].
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (next == u'"')
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is consumed as one break, while a lone CR or a lone LF each end a record by
            // themselves.
            if (c == u'\r' && next == u'\n')
                ++i;
            // operator<< appends the last field and returns the list, so the record goes in whole;
            // an empty line gives a record with one empty field.
            records << (fields << field);
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Text that does not end in a line break still yields its last record.
    if (!fields.isEmpty() || !field.isEmpty())
        records << (fields << field);
    return records;
}

// Defaults are category Work and minutes 10, with the date and time taken from the arguments; ID
// and Source keep their default values.
DiaryRecord record(const QString &caption, const QString &date = QStringLiteral("20261231"),
                   const QString &time = QStringLiteral("2359")) {
    DiaryRecord r;
    r.DateText = date;
    r.TimeText = time;
    r.Category = QStringLiteral("Work");
    r.Text = caption;
    r.Minutes = QStringLiteral("10");
    return r;
}

} // namespace

// Slots are grouped into CSV log, diary, and finished-timer recording; each test reads the files
// back from the platform folder.
class TestRecords : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    QString path(const QString &name) const { return m_platform->path(name); }
    // The settings file written by writeSettings and by csvFileSetting, located in the platform
    // folder.
    QString ini() const { return path(QStringLiteral("timer.ini")); }
    QString programLog() const { return QString::fromUtf8(readAll(path(QStringLiteral("timer.log")))); }
    QStringList diaryFiles() const {
        return QDir(m_platform->folder()).entryList({QStringLiteral("D*.dat")}, QDir::Files | QDir::Dirs);
    }

    // Writes one [logging] section with the main CSV path and the dated-name pattern, and one
    // [diary] section with dataPath. An empty dateFile leaves the second log off, as
    // secondLogOffWritesMainOnly shows.
    void writeSettings(const QString &dateFile, const QString &dataPath) {
        QByteArray text = "[logging]\r\ncsvfile = " + path(QStringLiteral("timerlog.csv")).toUtf8() + "\r\n";
        text += "dateFile=" + dateFile.toUtf8() + "\r\n";
        text += "[diary]\r\ndataPath=" + dataPath.toUtf8() + "\r\n";
        QVERIFY(writeAll(ini(), text));
    }

private Q_SLOTS:
    void initTestCase() {
        // The monthly pattern uses the short month name of the user's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The clock is set two seconds before midnight on New Year's Eve, so a small advance in
    // secondLogRollsOver moves into 2027, and the diary's month file is D202612.dat.
    void init() {
        m_platform = new FakePlatform;
        m_platform->clock.setNow(QStringLiteral("2026-12-31T23:59:58"));
        // Called here and in cleanup so that no diary file chosen by an earlier test carries over.
        ResetDiaryForTest();
        SetCsvFile(path(QStringLiteral("timerlog.csv")));
        SetSecondCsvFile(QString());
    }

    void cleanup() {
        ResetDiaryForTest();
        SetSecondCsvFile(QString());
        delete m_platform;
        m_platform = nullptr;
    }

    // ---- CSV log ----

    void csvLine_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Work"
                               << "Tea"
                               << "Work,Tea,20261231,09:00:00,09:10:00,00:10:00,Counter";
        QTest::newRow("empty caption") << ""
                                       << ""
                                       << ",,20261231,09:00:00,09:10:00,00:10:00,Counter";
        QTest::newRow("comma") << "Work"
                               << "Tea, milk"
                               << "Work,\"Tea, milk\",20261231,09:00:00,09:10:00,00:10:00,Counter";
        QTest::newRow("quote") << "Work"
                               << "The \"big\" one"
                               << "Work,\"The \"\"big\"\" one\",20261231,09:00:00,09:10:00,00:10:00,Counter";
        QTest::newRow("line break") << "Work"
                                    << "two\r\nlines"
                                    << "Work,\"two\r\nlines\",20261231,09:00:00,09:10:00,00:10:00,Counter";
        QTest::newRow("comma in category") << "a,b"
                                           << "Tea"
                                           << "\"a,b\",Tea,20261231,09:00:00,09:10:00,00:10:00,Counter";
    }
    // The date field comes from the record's default date, 20261231, and CsvLine returns the line
    // without its CR LF.
    void csvLine() {
        QFETCH(QString, category);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        DiaryRecord r = record(caption);
        r.Category = category;
        QCOMPARE(CsvLine(r, "09:00:00", "09:10:00", "00:10:00", "Counter"), expected);
    }

    // A missing file and an empty file both get the header; a file that already holds bytes only
    // gets the new line.
    void headerOnlyOnNewFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("file with lines") << true << QByteArray("x,y\r\n");
    }
    void headerOnlyOnNewFile() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        const QString csv = path(QStringLiteral("timerlog.csv"));
        if (exists)
            QVERIFY(writeAll(csv, before));
        AddCsvRecord(record("Tea"), "09:00:00", "09:10:00", "00:10:00", "Counter");
        const QByteArray line = "Work,Tea,20261231,09:00:00,09:10:00,00:10:00,Counter\r\n";
        QCOMPARE(readAll(csv), (exists ? before : kHeader) + line);
        // The prompter is drained before asked is read, as in every test here that checks the
        // writer's boxes.
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    // A caption with line breaks is quoted, so a reader that follows the quoting sees one field of
    // one record: the caption can start no record of its own.
    void lineBreaksStayInOneCsvRecord_data() {
        // Covers each break the parser accepts (CR LF, lone CR, lone LF) and quotes placed next to
        // the break or at the start of the caption.
        QTest::addColumn<QString>("caption");
        QTest::newRow("CR LF forging a record")
            << QStringLiteral("x\r\nWork,FORGED,20261231,00:00:00,00:00:00,00:00:00,Counter");
        QTest::newRow("CR") << QStringLiteral("a\rWork,FORGED");
        QTest::newRow("LF") << QStringLiteral("a\nWork,FORGED");
        QTest::newRow("quotes around the break") << QStringLiteral("a\"\r\n\"Work,FORGED");
        QTest::newRow("quote first") << QStringLiteral("\"\r\nWork,FORGED");
    }
    void lineBreaksStayInOneCsvRecord() {
        QFETCH(QString, caption);
        AddCsvRecord(record(caption), "09:00:00", "09:10:00", "00:10:00", "Counter");
        AddCsvRecord(record("next"), "09:10:00", "09:20:00", "00:10:00", "Counter");
        const QList<QStringList> records = csvRecords(QString::fromUtf8(readAll(path("timerlog.csv"))));
        // The header, the caption's record and the "next" record: an escaped break would add a
        // record and push "next" out of the third place.
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[1],
                 QStringList({"Work", caption, "20261231", "09:00:00", "09:10:00", "00:10:00", "Counter"}));
        QCOMPARE(records[2][1], QString("next"));
    }

    // An absolute path is used as it stands; an empty or missing value gives timer_log.csv in the
    // platform folder, a different name from the timerlog.csv the other tests use.
    void csvFileSetting_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("[logging]\r\ncsvfile = /data/x.csv\r\n") << "/data/x.csv";
        QTest::newRow("empty") << QByteArray("[logging]\r\ncsvfile=\r\n") << "timer_log.csv";
        QTest::newRow("missing") << QByteArray("[general]\r\n") << "timer_log.csv";
    }
    void csvFileSetting() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        QVERIFY(writeAll(ini(), settings));
        // A relative expected name is resolved under the platform folder before it is compared.
        const QString want = expected.startsWith('/') ? expected : path(expected);
        QCOMPARE(ReadCsvFileSetting(), want);
    }

    // The name is the main path without its ".csv", then the date part, then ".CSV". Daily is
    // YY_MM_DD; weekly is the year plus an unpadded week number in which weeks begin on Sunday and
    // week 1 holds 1 January; monthly uses the short month name.
    void datedName_data() {
        QTest::addColumn<QString>("dateFile");
        QTest::addColumn<QString>("mainPath");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected"); // empty: no name can be worked out
        QTest::newRow("daily 31 Dec")
            << "YY_MM_DD (Daily)"
            << "/d/timerlog.csv" << QDate(2026, 12, 31) << "/d/timerlog26_12_31.CSV";
        QTest::newRow("daily 1 Jan") << "YY_MM_DD (Daily)"
                                     << "/d/timerlog.csv" << QDate(2027, 1, 1) << "/d/timerlog27_01_01.CSV";
        QTest::newRow("weekly 31 Dec")
            << "YYYY_WW  (Weekly)"
            << "/d/timerlog.csv" << QDate(2026, 12, 31) << "/d/timerlog2026_53.CSV";
        QTest::newRow("weekly 1 Jan") << "YYYY_WW  (Weekly)"
                                      << "/d/timerlog.csv" << QDate(2027, 1, 1) << "/d/timerlog2027_1.CSV";
        QTest::newRow("weekly 5 Mar 2024") << "YYYY_WW  (Weekly)"
                                           << "/d/t.csv" << QDate(2024, 3, 5) << "/d/t2024_10.CSV";
        // 1 January 2026 is a Thursday: the first Sunday begins week 2.
        QTest::newRow("weekly Saturday 3 Jan") << "YYYY_WW"
                                               << "/d/t.csv" << QDate(2026, 1, 3) << "/d/t2026_1.CSV";
        QTest::newRow("weekly Sunday 4 Jan") << "YYYY_WW"
                                             << "/d/t.csv" << QDate(2026, 1, 4) << "/d/t2026_2.CSV";
        // 1 January 2000 is a Saturday and alone makes week 1; Sunday 2 January begins week 2, and
        // Sunday 31 December is 52 weeks later, which gives week 54.
        QTest::newRow("week 54") << "YYYY_WW  (Weekly)"
                                 << "/d/t.csv" << QDate(2000, 12, 31) << "/d/t2000_54.CSV";
        QTest::newRow("monthly") << "YYYY_MMM  (Monthly)"
                                 << "/x.csv" << QDate(2024, 3, 5) << "/x2024_Mar.CSV";
        // A pattern that begins with the bracket, or a main path as short as "a.c", gives no name,
        // and the row expects an empty result.
        QTest::newRow("bracket first") << "(Daily)"
                                       << "/d/t.csv" << QDate(2024, 3, 5) << "";
        QTest::newRow("short main path") << "YY_MM_DD (Daily)"
                                         << "a.c" << QDate(2024, 3, 5) << "";
    }
    void datedName() {
        QFETCH(QString, dateFile);
        QFETCH(QString, mainPath);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        const auto pattern = DatedCsvPattern(dateFile);
        // Either step may return nullopt; both cases compare as an empty string.
        const auto name = pattern ? DatedCsvFileName(*pattern, mainPath, date) : std::nullopt;
        QCOMPARE(name.value_or(QString()), expected);
    }

    void secondLogRollsOver_data() {
        QTest::addColumn<QString>("dateFile");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("daily") << "YY_MM_DD (Daily)"
                               << "timerlog26_12_31.CSV"
                               << "timerlog27_01_01.CSV";
        QTest::newRow("weekly") << "YYYY_WW  (Weekly)"
                                << "timerlog2026_53.CSV"
                                << "timerlog2027_1.CSV";
    }
    // The second log is named from the clock at load time, and it moves to the new day's or week's
    // file when a record is added after midnight. Each dated file gets its own header and only its
    // own record, while the main log gets both records.
    void secondLogRollsOver() {
        QFETCH(QString, dateFile);
        QFETCH(QString, first);
        QFETCH(QString, second);
        writeSettings(dateFile, m_platform->folder() + '/');
        LoadSecondCsvFile();
        QCOMPARE(SecondCsvFile(), path(first));
        AddCsvRecord(record("A"), "23:50:00", "23:59:58", "00:09:58", "Counter");
        // Moves the clock past midnight into 1 January 2027, so the next record is written to the
        // next file.
        m_platform->clock.advance(4000);
        AddCsvRecord(record("B", "20270101", "0000"), "23:55:00", "00:00:02", "00:05:02", "Counter");
        QCOMPARE(SecondCsvFile(), path(second));
        QCOMPARE(readAll(path(first)), kHeader + "Work,A,20261231,23:50:00,23:59:58,00:09:58,Counter\r\n");
        QCOMPARE(readAll(path(second)), kHeader + "Work,B,20270101,23:55:00,00:00:02,00:05:02,Counter\r\n");
        QCOMPARE(readAll(path("timerlog.csv")), kHeader +
                                                    "Work,A,20261231,23:50:00,23:59:58,00:09:58,Counter\r\n" +
                                                    "Work,B,20270101,23:55:00,00:00:02,00:05:02,Counter\r\n");
    }

    void secondLogOffWritesMainOnly() {
        // An empty dateFile turns the second log off, so SecondCsvFile is empty.
        writeSettings(QString(), m_platform->folder() + '/');
        LoadSecondCsvFile();
        QVERIFY(SecondCsvFile().isEmpty());
        AddCsvRecord(record("A"), "23:50:00", "23:59:58", "00:09:58", "Counter");
        // The name filter also matches timerlog.csv, so a single entry means no dated file was
        // created beside the main log.
        QCOMPARE(QDir(m_platform->folder()).entryList({"*.CSV"}, QDir::Files, QDir::Name),
                 QStringList{"timerlog.csv"});
    }

    // The setup column picks the failure: a spreadsheet lock file beside an existing log, a folder
    // in the log's place, or a path under a regular file. The error column is the text that
    // follows the quoted path in the program log.
    void mainLogCannotBeWritten_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("mainName");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason"); // as the box gives it
        QTest::newRow("held by a spreadsheet") << "lock"
                                               << "timerlog.csv"
                                               << "70Permission denied"
                                               << "another program holds it locked (a spreadsheet, perhaps), "
                                                  "or it may not be written (permission denied)";
        QTest::newRow("folder where the file is")
            << "dir"
            << "timerlog.csv"
            << "75Path/File access error"
            << "it is not a file that can be written (a folder, or not a regular file)";
        QTest::newRow("path under a regular file") << "file"
                                                   << "plain/timerlog.csv"
                                                   << "76Path not found"
                                                   << "its folder does not exist";
    }
    // A record that does not fit (a full disk; here the process's file size limit, which fails a
    // write part way as a full disk does) leaves the log as it was, and the next record starts on a
    // line of its own. The box names the file and the reason the system gave.
    void recordThatDoesNotFitLeavesNoTornLine() {
        const QString csv = path("timerlog.csv");
        SetCsvFile(csv);
        SetSecondCsvFile(QString());
        AddCsvRecord(record("Tea"), "09:00:00", "09:10:00", "00:10:00", "Counter");
        const QByteArray before = readAll(csv);
        QVERIFY(before.endsWith("Work,Tea,20261231,09:00:00,09:10:00,00:10:00,Counter\r\n"));

        // Saves the file-size limit and ignores SIGXFSZ, so going over the limit makes the write
        // fail with an error instead of ending the process.
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        // Leaves room for 20 more bytes, so part of the 200-character record fits and the write
        // fails part way through.
        small.rlim_cur = rlim_t(before.size() + 20);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        AddCsvRecord(record(QString(200, QLatin1Char('x'))), "09:10:00", "09:20:00", "00:10:00", "Counter");
        // The limit and the signal handler are restored before any check, so a failed check cannot
        // leave them set for later tests.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        signal(SIGXFSZ, previousSignal);

        // The log is unchanged byte for byte: none of the partial record remains.
        QCOMPARE(readAll(csv), before);
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const QString text = m_platform->prompter.asked.first().text;
        // The box starts with the fixed text and the path, and the reason holds the system's "too
        // large" message.
        QVERIFY2(text.startsWith("An error occurred saving this timed event to \r\n" + csv +
                                 "\r\n\r\nThe reason: ") &&
                     text.contains(QStringLiteral("too large"), Qt::CaseInsensitive),
                 qPrintable(text));

        // The next record follows the old contents directly, so it starts on a line of its own.
        AddCsvRecord(record("Cake"), "09:20:00", "09:30:00", "00:10:00", "Counter");
        QCOMPARE(readAll(csv), before + "Work,Cake,20261231,09:20:00,09:30:00,00:10:00,Counter\r\n");
    }

    void mainLogCannotBeWritten() {
        QFETCH(QString, setup);
        QFETCH(QString, mainName);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        const QByteArray before = kHeader + "old,line\r\n";
        // Only the lock case creates an existing log, together with a lock file of the kind a
        // spreadsheet leaves beside the file it has open.
        if (setup == "lock") {
            QVERIFY(writeAll(path("timerlog.csv"), before));
            QVERIFY(writeAll(path(".~lock.timerlog.csv#"), "x"));
        } else if (setup == "dir") {
            QVERIFY(QDir(m_platform->folder()).mkdir("timerlog.csv"));
        } else {
            QVERIFY(writeAll(path("plain"), "x"));
        }
        const QString main = path(mainName);
        SetCsvFile(main);
        // The daily pattern is set so the second log can be checked below as timerlog26_12_31.CSV.
        writeSettings("YY_MM_DD (Daily)", m_platform->folder() + '/');
        // The second log is named after the main log, so for the nested path it goes beside "plain".
        SetSecondCsvFile(path("second.CSV"));

        AddCsvRecord(record("Tea"), "09:00:00", "09:10:00", "00:10:00", "Counter");

        // Only the lock case has an existing main log to compare, and it must be unchanged.
        if (setup == "lock")
            QCOMPARE(readAll(main), before);
        QVERIFY(programLog().contains("AddDiaryRecord:- error occurred saving to '" + main + "'" + error));
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.asked.size(), 1);
        const Prompter::Box box = m_platform->prompter.asked.first();
        QCOMPARE(box.title, QString("Cant write to the Logfile"));
        QCOMPARE(box.text, "An error occurred saving this timed event to \r\n" + main +
                               "\r\n\r\nThe reason: " + reason + '.');
        // Exactly one box, with an Ok button only, whose text ends with the reason followed by a
        // period.
        QCOMPARE(box.buttons, Prompter::Buttons::Ok);
        // Except for the nested path, the day's second log still gets the record: a failed main
        // log does not stop it.
        if (setup != "file") {
            QCOMPARE(readAll(path("timerlog26_12_31.CSV")),
                     kHeader + "Work,Tea,20261231,09:00:00,09:10:00,00:10:00,Counter\r\n");
        }
    }

    void secondLogFailureKeepsNameOrSwitchesOff_data() {
        QTest::addColumn<QString>("dateFile");
        QTest::addColumn<bool>("nameStays");
        QTest::newRow("file cannot be opened") << "YY_MM_DD (Daily)" << true;
        QTest::newRow("name cannot be worked out") << "(Daily)" << false;
    }
    // A folder takes the day's second-log name. With the daily pattern the worked-out name is kept
    // even though writing fails; with "(Daily)" no name can be worked out and the second log turns
    // off. Either way only the program log records the failure, with no box, and the main log is
    // still written.
    void secondLogFailureKeepsNameOrSwitchesOff() {
        QFETCH(QString, dateFile);
        QFETCH(bool, nameStays);
        writeSettings(dateFile, m_platform->folder() + '/');
        QVERIFY(QDir(m_platform->folder()).mkdir("timerlog26_12_31.CSV"));
        SetSecondCsvFile(path("old.CSV"));
        AddCsvRecord(record("Tea"), "09:00:00", "09:10:00", "00:10:00", "Counter");
        QCOMPARE(SecondCsvFile(), nameStays ? path("timerlog26_12_31.CSV") : QString());
        // Matched against the program log's text exactly as the code writes it.
        QVERIFY(programLog().contains("AddDiaryRecord:- error occurred saving SECOND logfilr to '" +
                                      (nameStays ? path("timerlog26_12_31.CSV") : QString()) + "'"));
        m_platform->prompter.drain();
        QVERIFY(m_platform->prompter.asked.isEmpty());
        // The main log is unaffected.
        QCOMPARE(readAll(path("timerlog.csv")),
                 kHeader + "Work,Tea,20261231,09:00:00,09:10:00,00:10:00,Counter\r\n");
    }

    // ---- Diary ----

    void identifiers_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of a day") << "D202612.dat" << QByteArray("\r\n") << "D202612310001";
        QTest::newRow("other days only")
            << "D202612.dat" << crlfLines({"", diaryLine("D202612300009", "20261230", "1000", "a")})
            << "D202612310001";
        // The greatest counter wins, not the last one: 0007, 0041 and 0003 give 0042.
        QTest::newRow("greatest of a hand-edited file")
            << "D202612.dat"
            << crlfLines({"", diaryLine("D202612310007", "20261231", "1000", "a"),
                          diaryLine("D202612310041", "20261231", "1100", "b"),
                          diaryLine("D202612310003", "20261231", "1200", "c")})
            << "D202612310042";
        // The first line's X identifier for this day sets the letter, so its 0004 gives 0005 and
        // the D line's 0011 is not counted.
        QTest::newRow("another letter in the first line")
            << "D202612.dat"
            << crlfLines({diaryLine("X202612310004", "20261231", "1000", "a"),
                          diaryLine("D202612310011", "20261231", "1100", "b")})
            << "X202612310005";
        // The X identifier is for another day and does not apply, so the letter is D and the D
        // line's counter (another day's letter match) gives 0001.
        QTest::newRow("another letter without a match")
            << "D202612.dat"
            << crlfLines({diaryLine("X202611010004", "20261101", "1000", "a"),
                          diaryLine("D202612310011", "20261231", "1100", "b")})
            << "D202612310001";
        // The first character of the file name gives the letter, whatever the extension.
        QTest::newRow("not a dat file") << "C202612.txt" << QByteArray("\r\n") << "C202612310001";
        // Found by the fuzzer: each rule above pointed at an identifier a line already had.
        QTest::newRow("another first letter hides the used 0001")
            << "D202612.dat" << crlfLines({"notes", diaryLine("D202612310001", "20261231", "1000", "a")})
            << "D202612310002";
        // "zzzz" is not a number and is ignored, so 0001 is the greatest counter and 0002 comes
        // next.
        QTest::newRow("greatest match ends in letters")
            << "D202612.dat"
            << crlfLines({"", diaryLine("D202612310001", "20261231", "1000", "a"),
                          diaryLine("D20261231zzzz", "20261231", "1100", "b")})
            << "D202612310002";
        QTest::newRow("first line a record without identifier")
            << "D202612.dat" << crlfLines({diaryLine("", "20261231", "1000", "a")}) << "D202612310001";
        // Counters are compared as numbers: as text "9999" would sort after "10000", but here
        // 10000 is the greatest, which gives 10001.
        QTest::newRow("past the 10000th of a day")
            << "D202612.dat"
            << crlfLines({"", diaryLine("D202612319999", "20261231", "1000", "a"),
                          diaryLine("D2026123110000", "20261231", "1100", "b")})
            << "D2026123110001";
    }
    void identifiers() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QVERIFY(writeAll(path(fileName), contents));
        QCOMPARE(GetUniqueID(path(fileName), QDate(2026, 12, 31), kSep), expected);
    }

    void identifierOfUnreadableFile_data() {
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("no line at all") << false;
        QTest::newRow("a folder") << true;
    }
    // A file with no line at all and a folder both return an empty identifier and show exactly one
    // "Cant open filename" box.
    void identifierOfUnreadableFile() {
        QFETCH(bool, asFolder);
        const QString file = path("D202612.dat");
        QVERIFY(asFolder ? QDir(m_platform->folder()).mkdir("D202612.dat") : writeAll(file, QByteArray()));
        QCOMPARE(GetUniqueID(file, QDate(2026, 12, 31), kSep), QString());
        m_platform->prompter.drain();
        QCOMPARE(m_platform->prompter.texts(), QStringList{"Cant open filename '" + file + "'"});
    }

    // For the same date the counter goes up and keeps its four-digit width (0099 becomes 0100); a
    // new date restarts at 0001; the letter is kept; after 9999 the counter grows to five digits;
    // an empty last identifier gives an empty result.
    void nextIdentifier_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same date") << QDate(2024, 3, 5) << "D202403050007"
                                   << "D202403050008";
        QTest::newRow("another date") << QDate(2024, 3, 6) << "D202403050007"
                                      << "D202403060001";
        QTest::newRow("letter kept") << QDate(2024, 3, 5) << "C202403050099"
                                     << "C202403050100";
        QTest::newRow("past 9999") << QDate(2024, 3, 5) << "D202403059999"
                                   << "D2024030510000";
        QTest::newRow("no last id") << QDate(2024, 3, 5) << ""
                                    << "";
    }
    void nextIdentifier() {
        QFETCH(QDate, date);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        QCOMPARE(createNextID(date, last), expected);
    }

    // The given terminator, here "!", follows the diary line, and a separator inside the caption
    // is kept as it is. A record holding only a date gives an empty string.
    void recordLine() {
        DiaryRecord r = record("Tea" + QString(kSep) + "more");
        r.ID = "D202612310001";
        QCOMPARE(DiaryRecordToLine(r, kSep, "!"), diaryLine("D202612310001", "20261231", "2359",
                                                            "Tea" + QString(kSep) + "more", "Work", "10") +
                                                      "!");
        DiaryRecord blank;
        blank.DateText = "20261231";
        QCOMPARE(DiaryRecordToLine(blank, kSep, QString()), QString());
    }

    // The match is by field position: the time must be in the time field and the caption must be
    // the whole caption field. So a prefix, the source word "Timer", or a time that appears in the
    // caption does not match.
    void duplicateByPositions_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("expected");
        const QString tea = diaryLine("D202612310001", "20261231", "2359", "Tea");
        QTest::newRow("same record") << tea << "2359"
                                     << "Tea" << true;
        QTest::newRow("another minute") << tea << "2358"
                                        << "Tea" << false;
        QTest::newRow("another caption") << tea << "2359"
                                         << "Coffee" << false;
        QTest::newRow("caption is a prefix") << tea << "2359"
                                             << "Te" << false;
        QTest::newRow("empty caption, captioned record") << tea << "2359"
                                                         << "" << false;
        QTest::newRow("empty caption, empty record")
            << diaryLine("D202612310001", "20261231", "2359", "") << "2359"
            << "" << true;
        QTest::newRow("caption Timer is not the source") << tea << "2359"
                                                         << "Timer" << false;
        QTest::newRow("time in the caption")
            << diaryLine("D202612310001", "20261231", "1000", "2359") << "2359"
            << "2359" << false;
        const QString withSep = "a" + QString(kSep) + "b";
        // The caption is the last field, so a caption that holds separators still matches itself.
        QTest::newRow("caption holding the separator")
            << diaryLine("D202612310001", "20261231", "2359", withSep) << "2359" << withSep << true;
    }
    void duplicateByPositions() {
        QFETCH(QString, existing);
        QFETCH(QString, time);
        QFETCH(QString, caption);
        QFETCH(bool, expected);
        const QString file = path("D202612.dat");
        // The existing record follows the file's empty first line, as the writer lays it out, and
        // the file is made the current diary before the check.
        QVERIFY(writeAll(file, crlfLines({"", existing})));
        SetCurrentDiaryFile(file);
        QCOMPARE(DiaryRecordExists("20261231", time, caption), expected);
    }

    // InitDiary creates the month's file for the clock date with a lone CR LF. AddDiaryRecord
    // writes the new identifier back into the record it is given, and two records added in turn
    // get 0001 and 0002.
    void addRecordToEmptyFolder() {
        writeSettings(QString(), m_platform->folder() + '/');
        InitDiary(QString());
        QCOMPARE(CurrentDiaryFile(), path("D202612.dat"));
        QCOMPARE(readAll(path("D202612.dat")), QByteArray("\r\n"));
        DiaryRecord first = record("Tea");
        DiaryRecord second = record("Coffee");
        AddDiaryRecord(first);
        AddDiaryRecord(second);
        QCOMPARE(first.ID, QString("D202612310001"));
        QCOMPARE(second.ID, QString("D202612310002"));
        QCOMPARE(readAll(path("D202612.dat")),
                 crlfLines({"", diaryLine("D202612310001", "20261231", "2359", "Tea", "Work", "10"),
                            diaryLine("D202612310002", "20261231", "2359", "Coffee", "Work", "10")}));
    }

    // The clock is still in December, but the record is dated 1 January, so it goes to
    // D202701.dat.
    void newMonthUsesItsOwnFile() {
        writeSettings(QString(), m_platform->folder() + '/');
        InitDiary(ini());
        // December's file holds records that must not steer January's identifiers or duplicates.
        QVERIFY(writeAll(path("D202612.dat"), crlfLines({"", diaryLine("D202701010007", "20270101", "0000",
                                                                       "Tea", "Work", "10")})));
        DiaryRecord r = record("Tea", "20270101", "0000");
        AddDiaryRecord(r);
        // December's file holds D202701010007, which would give 0008 if it were read; 0001 shows
        // that only January's file was consulted.
        QCOMPARE(r.ID, QString("D202701010001"));
        QCOMPARE(CurrentDiaryFile(), path("D202701.dat"));
        QCOMPARE(readAll(path("D202701.dat")),
                 crlfLines({"", diaryLine("D202701010001", "20270101", "0000", "Tea", "Work", "10")}));
    }

    // A diary line is one record: a line break in a field is written as a space, and a separator
    // before the caption too, so nothing a caption or category holds starts a record or moves a
    // field. The second finish of the same record is still known as a duplicate.
    void lineBreaksStayInOneDiaryLine_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("writtenCaption");
        QTest::addColumn<QString>("writtenCategory");
        const QString forged = diaryLine("D202612310099", "20261231", "0000", "FORGED");
        QTest::newRow("CR LF") << "Tea\r\nmilk"
                               << "Work"
                               << "Tea milk"
                               << "Work";
        QTest::newRow("CR") << "Tea\rmilk"
                            << "Work"
                            << "Tea milk"
                            << "Work";
        QTest::newRow("LF") << "Tea\nmilk"
                            << "Work"
                            << "Tea milk"
                            << "Work";
        QTest::newRow("LF CR is two breaks") << "Tea\n\rmilk"
                                             << "Work"
                                             << "Tea  milk"
                                             << "Work";
        // The caption, last, keeps its separators: the line still holds one record.
        QTest::newRow("caption forging a record") << "x\r\n" + forged << "Work"
                                                  << "x " + forged << "Work";
        QTest::newRow("category forging a record") << "Tea"
                                                   << "Work\r\n" + forged << "Tea"
                                                   << "Work " + QString(forged).replace(kSep, ' ');
        QTest::newRow("separator in the category") << "Tea" << QString("Wo") + kSep + "rk"
                                                   << "Tea"
                                                   << "Wo rk";
        QTest::newRow("separator in the caption stays") << QString("Tea") + kSep + "milk"
                                                        << "Work" << QString("Tea") + kSep + "milk"
                                                        << "Work";
    }
    void lineBreaksStayInOneDiaryLine() {
        QFETCH(QString, caption);
        QFETCH(QString, category);
        QFETCH(QString, writtenCaption);
        QFETCH(QString, writtenCategory);
        writeSettings(QString(), m_platform->folder() + '/');
        InitDiary(QString());
        DiaryRecord first = record(caption);
        first.Category = category;
        DiaryRecord again = first;
        AddDiaryRecord(first);
        // The second add of the same record is recognised as a duplicate, so only one line is
        // written.
        AddDiaryRecord(again);
        QCOMPARE(readAll(path("D202612.dat")),
                 crlfLines({"", diaryLine("D202612310001", "20261231", "2359", writtenCaption,
                                          writtenCategory, "10")}));
        // The duplicate check accepts the caption as given, with its line breaks, even though it
        // was written with spaces.
        QVERIFY(DiaryRecordExists("20261231", "2359", caption));
    }

    void unusableDiarySkipsRecordOnly_data() {
        QTest::addColumn<QString>("setup");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("month's file is a folder") << "folder";
    }
    // With the diary folder missing, or the month's file being a folder, only the diary entry is
    // skipped: one program log line gives the reason, no folder or file is created, and the CSV
    // log still gets its line.
    void unusableDiarySkipsRecordOnly() {
        QFETCH(QString, setup);
        QString dataPath = m_platform->folder() + '/';
        if (setup == "missing")
            dataPath = path("nothere") + '/';
        else
            QVERIFY(QDir(m_platform->folder()).mkdir("D202612.dat"));
        writeSettings(QString(), dataPath);
        InitDiary(QString());

        RecordedTimer s;
        s.logDiary = true;
        s.caption = "Tea";
        s.category = "Work";
        s.timerType = "Counter";
        s.start = "23:49:58";
        s.elapsed = "23:59:58";
        AddFinishedTimerToDiary(s, m_platform->clock.now());

        QVERIFY(!QFileInfo::exists(path("nothere")));
        QVERIFY(!QFileInfo(path("D202612.dat")).isFile());
        const QStringList skipped = programLog().split("\r\n").filter("AddDiaryRecord: Cant add Tea");
        QCOMPARE(skipped.size(), 1);
        QVERIFY(skipped.first().endsWith(setup == "missing"
                                             ? "diary folder does not exist '" + dataPath + "'"
                                             : "cannot read diary file '" + path("D202612.dat") + "'"));
        // The CSV duration is 00:10:00, from 23:49:58 to 23:59:58.
        QCOMPARE(readAll(path("timerlog.csv")),
                 kHeader + "Work,Tea,20261231,23:49:58,23:59:58,00:10:00,Counter\r\n");
    }

    // ---- Recording a finished timer ----

    void realDuration_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("count up on time") << "09:00:00"
                                          << "09:10:00" << false << "09:10:00"
                                          << "00:10:00"
                                          << "10";
        // From 23:50:00 to 00:10:30 is 20 minutes 30 seconds, which gives 20 minutes.
        QTest::newRow("across midnight") << "23:50:00"
                                         << "00:10:30" << false << "00:10:30"
                                         << "00:20:30"
                                         << "20";
        QTest::newRow("under a minute") << "09:00:00"
                                        << "09:00:40" << false << "09:00:40"
                                        << "00:00:40"
                                        << "1";
        // 1 hour 5 minutes 59 seconds gives 65 minutes; the 59 seconds are dropped.
        QTest::newRow("seconds dropped") << "08:00:00"
                                         << "09:05:59" << false << "09:05:59"
                                         << "01:05:59"
                                         << "65";
        QTest::newRow("stopwatch closed running") << "09:00:00"
                                                  << "09:00:05" << true << "09:30:00"
                                                  << "00:30:00"
                                                  << "30";
        // A paused stopwatch ends at its elapsed time of 09:05:00, not at the 09:30:00 closing
        // time, which gives 5 minutes.
        QTest::newRow("stopwatch closed paused") << "09:00:00"
                                                 << "09:05:00" << false << "09:30:00"
                                                 << "00:05:00"
                                                 << "5";
    }
    void realDuration() {
        QFETCH(QString, start);
        QFETCH(QString, elapsed);
        QFETCH(bool, running);
        QFETCH(QString, now);
        QFETCH(QString, duration);
        QFETCH(QString, minutes);
        RecordedTimer s;
        s.start = start;
        s.elapsed = elapsed;
        s.running = running;
        s.caption = "Tea";
        s.category = "Work";
        s.timerType = "Counter";
        const QDateTime at(QDate(2026, 12, 31), QTime::fromString(now, "HH:mm:ss"));
        const FinishedTimerRecord r = MakeFinishedTimerRecord(s, at);
        QCOMPARE(r.duration, duration);
        QCOMPARE(r.record.Minutes, minutes);
        QCOMPARE(r.end, running ? now : elapsed);
        QCOMPARE(r.record.DateText, QString("20261231"));
        // The diary time is the hour and minute at which the timer is recorded, not its start
        // time.
        QCOMPARE(r.record.TimeText, at.toString("HHmm"));
        QCOMPARE(r.record.Text, QString("Tea"));
        QCOMPARE(r.record.Category, QString("Work"));
        QCOMPARE(r.record.Source, QString("Timer"));
        QCOMPARE(r.kind, QString("Counter"));
    }

    // Without logDiary nothing is recorded, and the CSV log is not even created. With it, the
    // diary gets the record first and then the CSV gets its line; the same timer again within the
    // minute is a duplicate for the diary but still a new CSV line.
    void finishedTimerRecordsDiaryThenCsv() {
        writeSettings(QString(), m_platform->folder() + '/');
        InitDiary(QString());
        // Raised to 3 before the recording calls, whose program log lines are checked below.
        Log::setLevelInForce(3);
        RecordedTimer s;
        s.caption = "Tea, hot";
        s.category = "Work";
        s.timerType = "Counter";
        s.start = "23:49:58";
        s.elapsed = "23:59:58";

        AddFinishedTimerToDiary(s, m_platform->clock.now());
        QVERIFY(!QFileInfo::exists(path("timerlog.csv")));
        QCOMPARE(readAll(path("D202612.dat")), QByteArray("\r\n"));

        s.logDiary = true;
        AddFinishedTimerToDiary(s, m_platform->clock.now());
        // The same timer again within the minute: a duplicate for the diary, a new line for the log.
        AddFinishedTimerToDiary(s, m_platform->clock.now());

        QCOMPARE(readAll(path("D202612.dat")),
                 crlfLines({"", diaryLine("D202612310001", "20261231", "2359", "Tea, hot", "Work", "10")}));
        // The comma in "Tea, hot" makes the caption quoted in the CSV, while the diary line keeps
        // it plain.
        const QByteArray line = "Work,\"Tea, hot\",20261231,23:49:58,23:59:58,00:10:00,Counter\r\n";
        QCOMPARE(readAll(path("timerlog.csv")), kHeader + line + line);
        const QString log = programLog();
        // The log writes the separators, control characters, as escapes.
        QVERIFY(log.contains("AddDiaryRecord (File Append) to " + path("D202612.dat") + " - " +
                             diaryLine("D202612310001", "20261231", "2359", "Tea, hot", "Work", "10")
                                 .replace(kSep, QStringLiteral("\\x1F"))));
        QVERIFY(log.contains("AddDiaryRecord: Cant add Tea, hot  - already exists"));
        // The append is logged before the duplicate, which confirms the order of the two calls.
        QVERIFY(log.indexOf("AddDiaryRecord (File Append)") < log.indexOf("already exists"));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
