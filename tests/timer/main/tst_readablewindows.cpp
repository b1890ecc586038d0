// The windows that paint backgrounds of their own, under a light and a dark desktop palette: the
// words of every control they show against the background they are drawn on.
#include "readability.h"
#include "timerfixture.h"

#include "timer/alarms/frmalarmedit.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/main/frmadvancedevents.h"
#include "timer/main/frmmain.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

// Runs one check twice, under the palette the test starts with and under a dark one, over the main
// window, a counter timer, a sticky note, the alarm editor and the advanced events window.
class TestReadableWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsReadOnTheirBackgrounds_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void controlsReadOnTheirBackgrounds() {
        QFETCH(bool, dark);
        // Saved so the dark row does not leave its palette in force for later code.
        const QPalette desktop = QApplication::palette();
        if (dark)
            QApplication::setPalette(DarkDesktopPalette());
        {
            TimerPlatform platform;
            frmMain main;
            main.show();
            TimerLogic::CreateArgs a;
            a.kind = TimerKind::Counter;
            a.caption = QStringLiteral("Tea");
            a.start = QStringLiteral("10:00:00");
            a.duration = QStringLiteral("00:10:00");
            a.category = QStringLiteral("work");
            a.diary = true;
            // QPointers, because these windows are not owned here; QVERIFY(w) below fails if one
            // has already gone away.
            QPointer<frmTimer> timer = CreateTimerWindow(a);
            QPointer<frmStickyNote> note = frmStickyNote::Pop(QStringLiteral("Tea"), QStringLiteral("Time!"));
            QPointer<frmAlarmEdit> alarms = frmAlarmEdit::Open(&main);
            frmAdvancedEvents advanced(main.panel(), &main);
            advanced.show();
            // The timer's display and the status line show the user's chosen colours.
            const QStringList userColours{QStringLiteral("lblTime"), QStringLiteral("lblType"),
                                          QStringLiteral("lblCurrent")};
            // Each failure message names the window and its unreadable controls.
            for (QWidget *w : QList<QWidget *>{&main, timer.data(), note.data(), alarms.data(), &advanced}) {
                QVERIFY(w);
                // The named labels show colours the user chose, so they are left out of the check.
                const QStringList bad = UnreadableControls(w, userColours);
                QVERIFY2(bad.isEmpty(), qPrintable(w->objectName() + QStringLiteral(": ") + bad.join(", ")));
            }
            // The alarm editor is deleted here, while main still exists.
            delete alarms.data();
        }
        QApplication::setPalette(desktop);
    }
};

QTEST_MAIN(TestReadableWindows)
#include "tst_readablewindows.moc"
