// The Options menu's three option dialogs: each entry opens its dialog over the main window, and
// the colours confirmed in the colour dialog recolour the main window's status line.
#include "timerfixture.h"

#include "support/widgets/elidedlabel.h"
#include "timer/main/frmalarmoptions.h"
#include "timer/main/frmcolour.h"
#include "timer/main/frmmain.h"
#include "timer/main/frmtimeroptions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Each test builds its own frmMain on the stack, so any dialog it opens is found as a child of
// that window and goes away with it.
class TestOptionsMenu : public QObject {
    Q_OBJECT

private:
    // Created fresh in init and deleted in cleanup, so each test function runs against its own
    // TimerPlatform.
    TimerPlatform *m_platform = nullptr;

private Q_SLOTS:
    void init() { m_platform = new TimerPlatform; }
    void cleanup() {
        // Clears the chooser so the stub installed by confirmedColoursRecolourTheStatusLine cannot
        // carry over into the next test.
        frmColour::SetColourChooser({});
        TimerPlatform::settle();
        delete m_platform;
        m_platform = nullptr;
    }

    // Each row gives the menu action's object name, the text it must show, and the object name of
    // the dialog it must open.
    void entriesOpenTheirDialogs_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("general") << "mnuGeneralOptions"
                                 << "General Timer Options..."
                                 << "frmTimerOptions";
        QTest::newRow("daily alarms") << "mnuAlarmOptions"
                                      << "Daily Alarm Options..."
                                      << "frmAlarmOptions";
        QTest::newRow("colours") << "mnuColours"
                                 << "Choose Timer Colors..."
                                 << "frmColour";
    }

    void entriesOpenTheirDialogs() {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QString, dialog);
        frmMain window;
        QAction *action = window.menuAction(entry);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QVERIFY(action->isEnabled());
        action->trigger();
        // The QPointer becomes null once the dialog is deleted. After reject and settle, the final
        // check shows that the dialog with WA_DeleteOnClose removed itself.
        QPointer<QDialog> opened = window.findChild<QDialog *>(dialog);
        QVERIFY(opened);
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->windowModality(), Qt::ApplicationModal);
        QVERIFY(opened->testAttribute(Qt::WA_DeleteOnClose));
        opened->reject();
        TimerPlatform::settle();
        QVERIFY(!opened);
    }

    void confirmedColoursRecolourTheStatusLine() {
        frmMain window;
        auto *status = window.findChild<ElidedLabel *>(QStringLiteral("lblCurrent"));
        QVERIFY(status);
        window.menuAction(QStringLiteral("mnuColours"))->trigger();
        QPointer<frmColour> dialog = window.findChild<frmColour *>();
        QVERIFY(dialog);
        // The stub is installed after the high contrast click and before the right-click on colour
        // label 1. The expected palette is a white window with text in the stubbed 10,20,30, so
        // label 1 is the one that sets the status line's text colour here.
        dialog->cmdHighContrast()->click();
        frmColour::SetColourChooser(
            [](QWidget *, const QColor &) { return std::optional<QColor>(QColor(10, 20, 30)); });
        QTest::mouseClick(dialog->lblColour(1), Qt::RightButton);
        // OK must both delete the dialog, as the null QPointer shows, and apply the colours to
        // lblCurrent.
        dialog->cmdOK()->click();
        TimerPlatform::settle();
        QVERIFY(!dialog);
        QCOMPARE(status->palette().color(QPalette::Window), QColor(255, 255, 255));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    }
};

QTEST_MAIN(TestOptionsMenu)
#include "tst_optionsmenu.moc"
