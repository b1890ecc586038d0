// The colour dialog: the samples from the settings, the two sets of its buttons, the colour chosen
// by either mouse button, and what OK and Cancel do with the file.
#include "fakes.h"
#include "layoutcheck.h"

#include "support/ini.h"
#include "timer/main/frmcolour.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// Each kind has two keys, text colour first, so a key's index is kind × 2 + (0 for text, 1 for
// background); shown(), storeAll and mouseButtons all rely on this order.
const char *const kKeys[6] = {"stopwatch_ForeColor", "stopwatch_BackColor", "counter_ForeColor",
                              "counter_BackColor",   "alarm_ForeColor",     "alarm_BackColor"};

// Reads one key from the "colour" section of the settings file the fixture points at.
QString colourKey(const char *key) {
    return ReadINI(SettingsFile(), QStringLiteral("colour"), QString::fromLatin1(key));
}

// A failed write is recorded as a test failure from inside this helper.
void storeColour(const char *key, const QString &value) {
    QVERIFY(WriteINI(QStringLiteral("colour"), QString::fromLatin1(key), value, SettingsFile()));
}

// The six numbers the samples show, in key order.
QList<unsigned> shown(const frmColour &dialog) {
    // For each sample, SampleColour with true gives the text colour and false gives the
    // background, matching the ForeColor, BackColor order of kKeys.
    QList<unsigned> numbers;
    for (int i = 0; i < 3; ++i) {
        numbers << frmColour::NumberFromColour(frmColour::SampleColour(dialog.lblColour(i), true));
        numbers << frmColour::NumberFromColour(frmColour::SampleColour(dialog.lblColour(i), false));
    }
    return numbers;
}

// kDefaults is what Use Defaults sets, and what the samples show when no key can be read.
// kHighContrast gives each kind black text on a white background. kMine holds six distinct
// numbers, so any key read into the wrong place shows up.
const QList<unsigned> kDefaults{8454016, 32768, 16776960, 8421376, 16761024, 16744576};
const QList<unsigned> kHighContrast{0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF};
const QList<unsigned> kMine{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};

} // namespace

class TestFrmColour : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    // Every colour handed to the chooser as its starting colour, in the order of the calls.
    QList<QColor> m_offered;
    // What the replacement chooser returns; an empty value stands for the chooser being cancelled.
    std::optional<QColor> m_choice;

    // timer.log in the platform folder, where the program writes its log lines.
    QString programLog() const {
        return QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
    }

    void storeAll(const QList<unsigned> &numbers) {
        for (int i = 0; i < 6; ++i)
            storeColour(kKeys[i], QString::number(numbers[i]));
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        // Points the settings at timer.ini in the platform folder and fills it with the default
        // file before each test. It then swaps in a colour chooser that records its starting
        // colour and answers with m_choice.
        SetSettingsFile(m_platform->path(QStringLiteral("timer.ini")));
        CreateDefaultIniFile(SettingsFile());
        m_offered.clear();
        m_choice.reset();
        frmColour::SetColourChooser([this](QWidget *, const QColor &initial) {
            m_offered << initial;
            return m_choice;
        });
    }

    void cleanup() {
        // Clears the replacement chooser. Posted deletions then run before the settings path is
        // cleared and the platform deleted, so no dialog a test closed outlives them.
        frmColour::SetColourChooser({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetSettingsFile(QString());
        delete m_platform;
        m_platform = nullptr;
    }

    void texts() {
        frmColour dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Colour Setup for Timer"));
        QVERIFY(dialog.isModal());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(
            dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
            QStringLiteral("Select the background colour by clicking the Left Mouse button. Select the text "
                           "colour with the  Right mouse button."));
        for (int i = 0; i < 3; ++i) {
            QLabel *sample = dialog.findChild<QLabel *>(QStringLiteral("lblColour(%1)").arg(i));
            QCOMPARE(sample, dialog.lblColour(i));
            QCOMPARE(sample->text(), QStringLiteral("0:00:00"));
            QVERIFY(sample->font().bold());
            QCOMPARE(sample->font().pointSizeF(), 13.5);
        }
        QCOMPARE(dialog.cmdOK()->text(), QStringLiteral("OK"));
        QVERIFY(dialog.cmdOK()->isDefault());
        QCOMPARE(dialog.cmdCancel()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.cmdDefaults()->text(), QStringLiteral("Use Defaults"));
        QCOMPARE(dialog.cmdHighContrast()->text(), QStringLiteral("High Contrast"));
    }

    void textsFit() {
        frmColour *dialog = frmColour::Open(nullptr, {});
        const QStringList cut = CutControls(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        // Fixed size: what the layout needs, no more to drag.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        dialog->close();
    }

    // Numbers keep red in the low byte and blue in the high byte. For example, 8454016 is
    // 0x80FF80, giving red 0x80 = 128, green 0xFF = 255 and blue 0x80 = 128. Each row is checked
    // in both directions.
    void numbers_data() {
        QTest::addColumn<unsigned>("number");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("light green") << 8454016u << QColor(128, 255, 128);
        QTest::newRow("red is the low byte") << 0x0000FFu << QColor(255, 0, 0);
        QTest::newRow("blue is the high byte") << 0xFF0000u << QColor(0, 0, 255);
        QTest::newRow("white") << 0xFFFFFFu << QColor(255, 255, 255);
    }

    void numbers() {
        QFETCH(unsigned, number);
        QFETCH(QColor, colour);
        QCOMPARE(frmColour::ColourFromNumber(number), colour);
        QCOMPARE(frmColour::NumberFromColour(colour), number);
    }

    // Stored numbers come back unchanged, and a clean read writes nothing about colours to the
    // log.
    void opensWithTheStoredColours() {
        storeAll(kMine);
        frmColour dialog;
        dialog.LoadDisplaySettings();
        QCOMPARE(shown(dialog), kMine);
        QVERIFY(!programLog().contains(QStringLiteral("colour")));
    }

    // An empty value, a word and a signed number each make a key unreadable; the log names the
    // kind, not the key.
    void unreadableKeysAreLogged_data() {
        QTest::addColumn<int>("key"); // index into kKeys
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty stopwatch text") << 0 << ""
                                              << "stopwatch";
        QTest::newRow("counter background not a number") << 3 << "teal"
                                                         << "counter";
        QTest::newRow("alarm text with a sign") << 4 << "-5"
                                                << "alarm";
    }

    void unreadableKeysAreLogged() {
        QFETCH(int, key);
        QFETCH(QString, value);
        QFETCH(QString, kind);
        storeAll(kMine);
        storeColour(kKeys[key], value);
        frmColour dialog;
        // The sample keeps the colour it had for the key that cannot be read.
        dialog.cmdHighContrast()->click();
        dialog.LoadDisplaySettings();
        QList<unsigned> expected = kMine;
        expected[key] = kHighContrast[key];
        QCOMPARE(shown(dialog), expected);
        const QString log = programLog();
        // Log lines end in CRLF: one names the failing kind, and a second, general line follows
        // it.
        const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith(QStringLiteral(",Error reading ini values for colour setting :") + kind +
                                   QStringLiteral("  using defaults")),
                 qPrintable(lines[0]));
        QVERIFY2(
            lines[1].endsWith(QStringLiteral(",I couldnt find one of the colour settings in the INI file - "
                                             "you may want to press the 'use default' button to restore "
                                             "factory settings")),
            qPrintable(lines[1]));
    }

    // With all six keys empty, each kind logs its own line in the order stopwatch, counter, alarm.
    // One general line follows, so it appears once however many kinds fail.
    void everyKindUnreadable() {
        for (const char *key : kKeys)
            storeColour(key, QString());
        frmColour dialog;
        dialog.LoadDisplaySettings();
        // The samples keep the colours of the dialog's design.
        QCOMPARE(shown(dialog), kDefaults);
        const QStringList lines = programLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].endsWith(QStringLiteral(":stopwatch  using defaults")));
        QVERIFY(lines[1].endsWith(QStringLiteral(":counter  using defaults")));
        QVERIFY(lines[2].endsWith(QStringLiteral(":alarm  using defaults")));
        QVERIFY(lines[3].contains(QStringLiteral("I couldnt find one of the colour settings")));
    }

    void buttonSets_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<unsigned>>("numbers");
        QTest::newRow("use defaults") << "cmdDefaults" << kDefaults;
        QTest::newRow("high contrast") << "cmdHighContrast" << kHighContrast;
    }

    // Each button only changes the samples; the settings file keeps its bytes.
    void buttonSets() {
        QFETCH(QString, button);
        QFETCH(QList<unsigned>, numbers);
        storeAll(kMine);
        const QByteArray before = readAll(SettingsFile());
        frmColour dialog;
        dialog.LoadDisplaySettings();
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(shown(dialog), numbers);
        // Nothing is written until OK.
        QCOMPARE(readAll(SettingsFile()), before);
    }

    // After High Contrast, a left click on the counter sample sets its background, key 3, to
    // (1,2,3), stored as 0x030201 since red is the low byte. OK writes all six keys, deletes the
    // dialog, and calls the callback once with the counter's text and background colours.
    void okWritesAllSixAndReportsTheCounterColours() {
        storeAll(kMine);
        QList<QPair<QColor, QColor>> reported;
        QPointer<frmColour> dialog = frmColour::Open(nullptr, [&](const QColor &fore, const QColor &back) {
            reported.append({fore, back});
        });
        dialog->cmdHighContrast()->click();
        m_choice = QColor(1, 2, 3);
        QTest::mouseClick(dialog->lblColour(1), Qt::LeftButton);
        dialog->cmdOK()->click();
        // The dialog is deleted through a posted deletion, so those events are run before the
        // guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        const QList<unsigned> written{0, 0xFFFFFF, 0, 0x030201, 0, 0xFFFFFF};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(colourKey(kKeys[i]), QString::number(written[i]));
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].first, QColor(0, 0, 0));
        QCOMPARE(reported[0].second, QColor(1, 2, 3));
    }

    // Cancel writes nothing, skips the callback and still deletes the dialog.
    void highContrastThenCancelLeavesTheFile() {
        const QByteArray before = readAll(SettingsFile());
        bool reported = false;
        QPointer<frmColour> dialog =
            frmColour::Open(nullptr, [&](const QColor &, const QColor &) { reported = true; });
        dialog->cmdHighContrast()->click();
        dialog->cmdCancel()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QCOMPARE(readAll(SettingsFile()), before);
        QVERIFY(!reported);
    }

    void mouseButtons_data() {
        // Each row gives a sample index, a mouse button, and whether the text colour is the one
        // that changes. The right button picks text; the left and middle buttons pick the
        // background.
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("text"); // which colour the button chooses
        QTest::newRow("left on stopwatch: background") << 0 << int(Qt::LeftButton) << false;
        QTest::newRow("right on stopwatch: text") << 0 << int(Qt::RightButton) << true;
        QTest::newRow("right on counter: text") << 1 << int(Qt::RightButton) << true;
        QTest::newRow("left on alarm: background") << 2 << int(Qt::LeftButton) << false;
        QTest::newRow("middle on alarm: background") << 2 << int(Qt::MiddleButton) << false;
    }

    void mouseButtons() {
        QFETCH(int, sample);
        QFETCH(int, button);
        QFETCH(bool, text);
        storeAll(kMine);
        frmColour dialog;
        dialog.LoadDisplaySettings();
        dialog.show();
        m_choice = QColor(200, 100, 50);
        QTest::mouseClick(dialog.lblColour(sample), Qt::MouseButton(button));
        // The chooser opened once, on the colour it is about to change.
        QCOMPARE(m_offered.size(), 1);
        // Right on counter gives 1 × 2 + 0 = 2, counter_ForeColor; left on alarm gives 2 × 2 + 1 =
        // 5, alarm_BackColor.
        const int key = sample * 2 + (text ? 0 : 1);
        // The chooser is offered that key's current colour from kMine.
        QCOMPARE(frmColour::NumberFromColour(m_offered[0]), kMine[key]);
        QList<unsigned> expected = kMine;
        expected[key] = frmColour::NumberFromColour(QColor(200, 100, 50));
        QCOMPARE(shown(dialog), expected);
    }

    // A cancelled chooser is still opened once, and every sample keeps its stored colour.
    void cancelledChooserKeepsTheColour() {
        storeAll(kMine);
        frmColour dialog;
        dialog.LoadDisplaySettings();
        dialog.show();
        m_choice.reset();
        QTest::mouseClick(dialog.lblColour(0), Qt::RightButton);
        QCOMPARE(m_offered.size(), 1);
        QCOMPARE(shown(dialog), kMine);
    }

    // Starting from the default file, a right click on the alarm sample sets key 4,
    // alarm_ForeColor, to (9,8,7), which reads back as 0x070809. When a fresh dialog loads the
    // file, the other five keys still show kDefaults.
    void reopeningShowsWhatOkKept() {
        QPointer<frmColour> dialog = frmColour::Open(nullptr, {});
        m_choice = QColor(9, 8, 7);
        QTest::mouseClick(dialog->lblColour(2), Qt::RightButton);
        dialog->cmdOK()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        frmColour again;
        again.LoadDisplaySettings();
        QList<unsigned> expected = kDefaults;
        expected[4] = 0x070809;
        QCOMPARE(shown(again), expected);
    }
};

QTEST_MAIN(TestFrmColour)
#include "tst_frmcolour.moc"
