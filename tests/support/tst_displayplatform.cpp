// The display system the programs choose, and what they leave alone where windows cannot be placed.
#include "fakes.h"

#include "support/ini.h"
#include "support/widgets/displayplatform.h"
#include "support/widgets/formposition.h"

#include <QWidget>
#include <QtTest>

class TestDisplayPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and every data row, so an answer forced by one row never
    // leaks into the next row or into preferred().
    void cleanup() { DisplayPlatform::SetCanPlaceWindowsForTest(std::nullopt); }

    // X11 in a Wayland session that has XWayland; the user's own choice always wins.
    void preferred_data() {
        // An empty qpa means the user made no choice; wayland and display are the session's
        // sockets; an empty chosen means Preferred forces no platform.
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("Wayland with XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
        QTest::newRow("Wayland alone")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
        QTest::newRow("X11") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
        QTest::newRow("the user chose Wayland")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
        QTest::newRow("the user chose offscreen")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
        // Blanks alone count as no choice: with both wayland-0 and :0 present, this row gets the
        // same "xcb" as the first row.
        QTest::newRow("an empty choice is none")
            << QByteArray(" ") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
    }
    void preferred() {
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        // Only the first row and this blank-choice row expect "xcb"; every other case expects an
        // empty result.
        QCOMPARE(DisplayPlatform::Preferred(qpa, wayland, display), chosen);
    }

    // Where windows cannot be placed, their place cannot be read either: the stored one stays.
    void placeIsKeptWhereWindowsCannotBePlaced_data() {
        // canPlace is forced per row, so the result does not depend on the session the test runs
        // in.
        QTest::addColumn<bool>("canPlace");
        QTest::newRow("X11") << true;
        QTest::newRow("Wayland alone") << false;
    }
    void placeIsKeptWhereWindowsCannotBePlaced() {
        QFETCH(bool, canPlace);
        FakePlatform platform;
        const QString ini = platform.path(QStringLiteral("timer.ini"));
        // Stored with CRLF line ends and in a fixed key order, so the byte-for-byte check below
        // also catches a rewrite that keeps the same values.
        const QByteArray stored = "[frmMain]\r\nLeft=1500\r\nTop=3000\r\n";
        QVERIFY(writeAll(ini, stored));
        // Must be set before SaveFormPosition, which is where the answer is consulted.
        DisplayPlatform::SetCanPlaceWindowsForTest(canPlace);
        QWidget window;
        window.setObjectName(QStringLiteral("frmMain"));
        // The window is never shown, so this geometry is the place that gets saved.
        window.setGeometry(20, 40, 300, 200);
        SaveFormPosition(&window, ini);
        // x 20 is written as Left 300, so the stored value is not the pixel x itself.
        if (canPlace)
            QCOMPARE(ReadINI(ini, QStringLiteral("frmMain"), QStringLiteral("Left")), QStringLiteral("300"));
        else
            QCOMPARE(readAll(ini), stored);
    }
};

QTEST_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
