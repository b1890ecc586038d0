/*
 * Tests the code that saves a window's place and size to an INI settings file in twips and
 * restores it in pixels. PlaceFromStored is checked as a pure function against tables of screen
 * layouts; ReadStoredPlace is checked against hand-written files; SaveFormPosition and
 * LoadFormPosition are checked on real widgets and on the real primary screen; SetAlwaysOnTop is
 * checked last. Each test writes into a file under a fresh FakePlatform, which init creates and
 * cleanup deletes, so no settings carry over between rows. The expected twip strings assume 15
 * twips per pixel, so 120 pixels is saved as 1800.
 */
#include "fakes.h"

#include "support/ini.h"
#include "support/widgets/formposition.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

namespace {

// Places in the tables are written in twips, as the settings file holds them: x, y, width, height.
StoredPlace stored(const QRect &twips) {
    // Builds the StoredPlace in its field order (left, top, width, height), so a table row reads
    // like the four keys of a settings section.
    return {twips.x(), twips.y(), twips.width(), twips.height()};
}

// Scales each part of a pixel rectangle by kTwipsPerPixel, so the result of PlaceFromStored can be
// compared with the twip values in the table.
QRect inTwips(const QRect &pixels) {
    return QRect(pixels.x() * kTwipsPerPixel, pixels.y() * kTwipsPerPixel, pixels.width() * kTwipsPerPixel,
                 pixels.height() * kTwipsPerPixel);
}

// Turns a pixel count into twips, so rows can be written in screen pixels; px(768) is 11520 twips.
int px(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace

class TestFormPosition : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;
    // The settings file lives under the fake platform, so it is only valid between init and
    // cleanup.
    QString ini() const { return m_platform->path(QStringLiteral("timer.ini")); }

private Q_SLOTS:
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Each row gives a stored place in twips, the screens' available areas in pixels, the index of
    // the primary among them, the window's current size, the screen-default flag and the expected
    // place in twips.
    void placeFromStored_data() {
        QTest::addColumn<QRect>("storedTwips");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("primary");
        QTest::addColumn<QSize>("current");
        QTest::addColumn<bool>("screenDefault");
        QTest::addColumn<QRect>("expectedTwips");

        const QList<QRect> xga{QRect(0, 0, 1024, 768)};
        const QSize current(300, 200);
        const QRect threeQuarters(0, 0, px(768), px(576));

        // 30000 twips is 2000 pixels, past the 1024-pixel screen, so left moves to a quarter of
        // the width: 256 pixels, or 3840 twips.
        QTest::newRow("left beyond the screen goes to a quarter of its width")
            << QRect(30000, 1500, 4500, 3000) << xga << 0 << current << false
            << QRect(3840, 1500, 4500, 3000);
        QTest::newRow("nothing stored, screen default: three quarters at the corner")
            << QRect() << xga << 0 << current << true << threeQuarters;
        QTest::newRow("nothing stored: the current size at the corner")
            << QRect() << xga << 0 << current << false << QRect(0, 0, px(300), px(200));
        QTest::newRow("a current size larger than the screen shrinks")
            << QRect() << xga << 0 << QSize(2000, 1000) << false << threeQuarters;
        QTest::newRow("a place on the screen is kept")
            << QRect(px(500), px(300), px(400), px(300)) << xga << 0 << current << false
            << QRect(px(500), px(300), px(400), px(300));

        // The next rows pin the edge rule: at least 40 pixels of the title corner must stay on
        // screen across, and 20 pixels down. Left 984 keeps 40 pixels and is kept, while 985 keeps
        // only 39 and is moved.
        QTest::newRow("left exactly at the screen width is off the screen")
            << QRect(px(1024), 1500, 4500, 3000) << xga << 0 << current << false
            << QRect(3840, 1500, 4500, 3000);
        QTest::newRow("left showing less than the title corner is off the screen")
            << QRect(px(1024 - 39), 1500, 4500, 3000) << xga << 0 << current << false
            << QRect(3840, 1500, 4500, 3000);
        QTest::newRow("left showing the title corner is kept")
            << QRect(px(1024 - 40), 1500, 4500, 3000) << xga << 0 << current << false
            << QRect(px(1024 - 40), 1500, 4500, 3000);
        QTest::newRow("negative left becomes 0")
            << QRect(-1500, 1500, 4500, 3000) << xga << 0 << current << false << QRect(0, 1500, 4500, 3000);
        QTest::newRow("negative top becomes 0")
            << QRect(1500, -150, 4500, 3000) << xga << 0 << current << false << QRect(1500, 0, 4500, 3000);
        // Top is moved to a quarter of the height: 768 / 4 is 192 pixels.
        QTest::newRow("top exactly at the screen height goes to a quarter of it")
            << QRect(1500, px(768), 4500, 3000) << xga << 0 << current << false
            << QRect(1500, px(192), 4500, 3000);
        QTest::newRow("top showing less than the title strip is off the screen")
            << QRect(1500, px(768 - 19), 4500, 3000) << xga << 0 << current << false
            << QRect(1500, px(192), 4500, 3000);
        QTest::newRow("top showing the title strip is kept")
            << QRect(1500, px(768 - 20), 4500, 3000) << xga << 0 << current << false
            << QRect(1500, px(768 - 20), 4500, 3000);

        // Too small or negative sizes are replaced by three quarters of the screen, 768 by 576
        // pixels, not by the current size.
        QTest::newRow("sizes of 99 twips are too small") << QRect(1500, 1500, 99, 99) << xga << 0 << current
                                                         << false << QRect(1500, 1500, px(768), px(576));
        QTest::newRow("sizes just above 99 twips are kept")
            << QRect(1500, 1500, 105, 105) << xga << 0 << current << false << QRect(1500, 1500, 105, 105);
        QTest::newRow("negative sizes are too small")
            << QRect(1500, 1500, -4500, -3000) << xga << 0 << current << false
            << QRect(1500, 1500, px(768), px(576));
        QTest::newRow("sizes beyond the screen shrink to three quarters")
            << QRect(1500, 1500, px(1025), px(769)) << xga << 0 << current << false
            << QRect(1500, 1500, px(768), px(576));
        QTest::newRow("sizes of the whole screen are kept")
            << QRect(0, 0, px(1024), px(768)) << xga << 0 << current << false
            << QRect(0, 0, px(1024), px(768));
        // Each part is corrected on its own: left goes to 3840, top to 0, the oversized width
        // shrinks, and the zero height is replaced as well.
        QTest::newRow("sizes shrink on an off-screen place too")
            << QRect(30000, -1500, px(2000), 0) << xga << 0 << current << true
            << QRect(3840, 0, px(768), px(576));

        // Two screens side by side, the second one larger; a place only has to fit the screen it
        // lies on.
        const QList<QRect> sideBySide{QRect(0, 0, 1024, 768), QRect(1024, 0, 1920, 1080)};
        QTest::newRow("a place on the second screen is kept")
            << QRect(px(1100), px(100), px(400), px(300)) << sideBySide << 0 << current << false
            << QRect(px(1100), px(100), px(400), px(300));
        QTest::newRow("a size the second screen can hold is kept there")
            << QRect(px(1100), px(100), px(1500), px(900)) << sideBySide << 0 << current << false
            << QRect(px(1100), px(100), px(1500), px(900));
        // At 3000 pixels the place is past both screens, so it goes to a quarter of the primary's
        // width, 256 pixels.
        QTest::newRow("a place beyond both screens goes to the primary")
            << QRect(px(3000), px(100), px(400), px(300)) << sideBySide << 0 << current << false
            << QRect(px(256), px(100), px(400), px(300));
        // At x 100 only the first screen is below, and its 768-pixel height does not reach 900, so
        // top goes to 192.
        QTest::newRow("a place below the shorter screen is off the screen")
            << QRect(px(100), px(900), px(400), px(300)) << sideBySide << 0 << current << false
            << QRect(px(100), px(192), px(400), px(300));
        // The 40-pixel title corner runs from 1000 to 1040 and spans both screens; together they
        // cover it, so the place is kept.
        QTest::newRow("a title corner across the seam of two screens is kept")
            << QRect(px(1000), px(100), px(400), px(300)) << sideBySide << 0 << current << false
            << QRect(px(1000), px(100), px(400), px(300));
        // The second screen starts 100 pixels lower. A corner at y 90 that crosses onto it is
        // above its top there, so left goes to 256, while top 90 is kept because it lies within
        // the first screen's height.
        const QList<QRect> steps{QRect(0, 0, 1024, 768), QRect(1024, 100, 1280, 1024)};
        QTest::newRow("a title corner partly above the lower of two screens is off the screen")
            << QRect(px(1000), px(90), px(400), px(300)) << steps << 0 << current << false
            << QRect(px(256), px(90), px(400), px(300));

        // The primary is listed second, with a screen at negative x to its left.
        const QList<QRect> leftOfPrimary{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)};
        QTest::newRow("negative places on a screen left of the primary are kept")
            << QRect(px(-1000), px(100), px(400), px(300)) << leftOfPrimary << 1 << current << false
            << QRect(px(-1000), px(100), px(400), px(300));
        // A lost negative left is set to the primary's left edge, 0, not to the first screen's
        // -1280.
        QTest::newRow("a lost place goes to the primary, not the first screen listed")
            << QRect(px(-2000), px(100), px(400), px(300)) << leftOfPrimary << 1 << current << false
            << QRect(0, px(100), px(400), px(300));
        // Three quarters of the primary's 1920 by 1080 gives 1440 by 810.
        QTest::newRow("a screen default is measured on the primary")
            << QRect() << leftOfPrimary << 1 << current << true << QRect(0, 0, px(1440), px(810));

        // Available areas exclude panels, so an area can start below y 0.
        const QList<QRect> belowPanel{QRect(0, 30, 1024, 738)};
        QTest::newRow("the corner under a panel moves below the panel")
            << QRect(0, 0, 4500, 3000) << belowPanel << 0 << current << false << QRect(0, px(30), 4500, 3000);
        // Quarters are taken of the available area and added to its corner: 100 + 1024 / 4 = 356
        // and 30 + 738 / 4 = 30 + 184 = 214 pixels.
        QTest::newRow("a lost place is clamped within the available area")
            << QRect(30000, 30000, 4500, 3000) << QList<QRect>{QRect(100, 30, 1024, 738)} << 0 << current
            << false << QRect(px(100 + 256), px(30 + 184), 4500, 3000);

        const QList<QRect> twoWide{QRect(0, 0, 1920, 1080), QRect(1920, 0, 3840, 2160)};
        // 40005 twips is 2667 pixels and lies on the second, 3840-pixel screen; values above 32767
        // must not wrap.
        QTest::newRow("places and sizes beyond 16 bits")
            << QRect(40005, px(100), 45000, 31500) << twoWide << 0 << current << false
            << QRect(40005, px(100), 45000, 31500);

        // With no screens, nothing is clamped, but the zero width still takes the current width of
        // 300 pixels.
        QTest::newRow("without screens the stored place stands")
            << QRect(1500, 1500, 0, 3000) << QList<QRect>() << 0 << current << true
            << QRect(1500, 1500, px(300), 3000);
    }

    void placeFromStored() {
        QFETCH(QRect, storedTwips);
        QFETCH(QList<QRect>, screens);
        QFETCH(int, primary);
        QFETCH(QSize, current);
        QFETCH(bool, screenDefault);
        QFETCH(QRect, expectedTwips);

        // PlaceFromStored returns pixels; the comparison is done in twips.
        const QRect place = PlaceFromStored(stored(storedTwips), screens, primary, current, screenDefault);
        QCOMPARE(inTwips(place), expectedTwips);
    }

    // The Left value is parsed as a leading signed 32-bit integer. Trailing text and a decimal
    // part are dropped and quotes are accepted. Empty text, text with no digits, a lone sign, a
    // blank after the sign and any value beyond the 32-bit range all read as 0.
    void readStoredNumber_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");

        QTest::newRow("plain") << QByteArray("1500") << 1500;
        QTest::newRow("beyond 16 bits") << QByteArray("40000") << 40000;
        QTest::newRow("negative") << QByteArray("-32769") << -32769;
        QTest::newRow("plus sign") << QByteArray("+75") << 75;
        QTest::newRow("largest 32-bit") << QByteArray("2147483647") << 2147483647;
        QTest::newRow("smallest 32-bit") << QByteArray("-2147483648") << int(-2147483648LL);
        QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << 0;
        QTest::newRow("far beyond 32 bits") << QByteArray("99999999999999999999999") << 0;
        QTest::newRow("leading number of a longer text") << QByteArray("1500 twips") << 1500;
        QTest::newRow("decimal fraction cut") << QByteArray("1500.9") << 1500;
        QTest::newRow("quoted") << QByteArray("\"2400\"") << 2400;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("not a number") << QByteArray("wide") << 0;
        QTest::newRow("sign alone") << QByteArray("-") << 0;
        QTest::newRow("blank after the sign") << QByteArray("- 5") << 0;
    }

    void readStoredNumber() {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);

        // Lines end in CRLF, as in settings files written on Windows.
        QVERIFY(writeAll(ini(), "[frmMain]\r\nLeft=" + text + "\r\n"));
        QCOMPARE(ReadStoredPlace(ini(), QStringLiteral("frmMain")).left, expected);
    }

    // Keys and section names are matched without regard to case or order, and a Left in another
    // section must not be taken.
    void readStoredPlaceTakesEachKey() {
        QVERIFY(writeAll(ini(),
                         "[frmTimer]\r\nLeft=9\r\n[frmMain]\r\nheight=4\r\nWIDTH=3\r\nTop=2\r\nLeft=1\r\n"));
        const StoredPlace place = ReadStoredPlace(ini(), QStringLiteral("FRMMAIN"));
        QCOMPARE(place.left, 1);
        QCOMPARE(place.top, 2);
        QCOMPARE(place.width, 3);
        QCOMPARE(place.height, 4);
    }

    void roundTrip_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown") << true;
    }

    // 120 by 90 pixels becomes 1800 and 1350 twips, and 300 by 200 becomes 4500 by 3000;
    // WindowState 0 marks a normal window.
    void roundTrip() {
        QFETCH(bool, shown);

        QWidget saved;
        saved.setObjectName(QStringLiteral("frmTimer"));
        saved.move(120, 90);
        saved.resize(300, 200);
        if (shown)
            saved.show();
        SaveFormPosition(&saved, ini());

        const QString section = QStringLiteral("frmTimer");
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Left")), QStringLiteral("1800"));
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Top")), QStringLiteral("1350"));
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Width")), QStringLiteral("4500"));
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Height")), QStringLiteral("3000"));
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("WindowState")), QStringLiteral("0"));

        QWidget loaded;
        loaded.setObjectName(section);
        // The different starting size shows that loading replaces it; screenDefault is true here,
        // but a stored size wins over it.
        loaded.resize(500, 400);
        if (shown)
            loaded.show();
        LoadFormPosition(&loaded, ini(), true);
        QCOMPARE(loaded.pos(), QPoint(120, 90));
        QCOMPARE(loaded.size(), QSize(300, 200));

        // Saving again what was loaded changes nothing: the window does not creep or grow.
        const QByteArray before = readAll(ini());
        SaveFormPosition(&loaded, ini());
        QCOMPARE(readAll(ini()), before);
    }

    // States are passed as int because the table holds plain column types. Minimised wins over
    // maximised, and full screen is stored like maximised, as 2.
    void saveWritesPlaceOnlyWhenNormal_data() {
        QTest::addColumn<int>("state"); // Qt::WindowStates
        QTest::addColumn<QString>("windowState");

        QTest::newRow("normal") << int(Qt::WindowNoState) << "0";
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << "1";
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << "2";
        QTest::newRow("minimised from maximised") << int(Qt::WindowMinimized | Qt::WindowMaximized) << "1";
        QTest::newRow("full screen") << int(Qt::WindowFullScreen) << "2";
    }

    void saveWritesPlaceOnlyWhenNormal() {
        QFETCH(int, state);
        QFETCH(QString, windowState);

        // The file starts with a size and no place, so the rows can show that a non-normal save
        // leaves Width and Height alone and adds no Left or Top.
        QVERIFY(writeAll(ini(), "[frmMain]\r\nHeight=5355\r\nWidth=4200\r\n"));
        QWidget window;
        window.setObjectName(QStringLiteral("frmMain"));
        window.move(10, 20);
        window.resize(200, 100);
        window.setWindowState(Qt::WindowStates(state));
        SaveFormPosition(&window, ini());

        const QString section = QStringLiteral("frmMain");
        // Only a normal window writes its place: 200 by 100 pixels becomes Width 3000 and Height
        // 1500.
        const bool normal = windowState == QLatin1String("0");
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("WindowState")), windowState);
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Height")),
                 normal ? QStringLiteral("1500") : QStringLiteral("5355"));
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Width")),
                 normal ? QStringLiteral("3000") : QStringLiteral("4200"));
        QCOMPARE(INIKeyExists(ini(), section, QStringLiteral("Left")), normal);
        QCOMPARE(INIKeyExists(ini(), section, QStringLiteral("Top")), normal);
    }

    void sectionIsNamedAfterTheWindow_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("section");

        QTest::newRow("object name") << "frmTimerStatus"
                                     << "frmTimerStatus";
        // Without an object name the section falls back to the class name, here QDialog.
        QTest::newRow("class name without one") << ""
                                                << "QDialog";
    }

    void sectionIsNamedAfterTheWindow() {
        QFETCH(QString, objectName);
        QFETCH(QString, section);

        QDialog window;
        window.setObjectName(objectName);
        window.move(30, 40);
        window.resize(200, 100);
        SaveFormPosition(&window, ini());
        QCOMPARE(FormSectionName(&window), section);
        // 30 pixels saves as 450 twips.
        QCOMPARE(ReadINI(ini(), section, QStringLiteral("Left")), QStringLiteral("450"));

        // Only Left is changed, to 1500 twips; loading gives x 100, while y stays 40 from the
        // saved Top of 600.
        QVERIFY(WriteINIKeys(ini(), section, {{QStringLiteral("Left"), QStringLiteral("1500")}}));
        LoadFormPosition(&window, ini(), false);
        QCOMPARE(window.pos(), QPoint(100, 40));
    }

    void loadUsesTheRealScreens_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("screenDefault");
        // The expected corner is written as a fraction of the primary's available area, because
        // the real screen size is not known in advance.
        QTest::addColumn<QPointF>("expectedCorner"); // fractions of the primary's available area
        QTest::addColumn<bool>("threeQuarters");     // of the available area, else the current size

        QTest::newRow("nothing stored, screen default") << QByteArray() << true << QPointF(0, 0) << true;
        QTest::newRow("nothing stored") << QByteArray() << false << QPointF(0, 0) << false;
        QTest::newRow("far beyond the screen") << QByteArray("[frmMain]\r\nLeft=3000000\r\nTop=3000000\r\n")
                                               << false << QPointF(0.25, 0.25) << false;
    }

    void loadUsesTheRealScreens() {
        QFETCH(QByteArray, file);
        QFETCH(bool, screenDefault);
        QFETCH(QPointF, expectedCorner);
        QFETCH(bool, threeQuarters);

        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        // A screen smaller than this could not hold the 120 by 80 window, and its size would be
        // changed instead of kept.
        QVERIFY2(area.width() >= 400 && area.height() >= 300, "the test needs a screen of some size");
        if (!file.isEmpty())
            QVERIFY(writeAll(ini(), file));

        QWidget window;
        window.setObjectName(QStringLiteral("frmMain"));
        // The window starts away from the corner, so a pass shows that the load moved it.
        window.move(area.topLeft() + QPoint(50, 50));
        window.resize(120, 80);
        LoadFormPosition(&window, ini(), screenDefault);

        // Fractions are truncated like the quarter in the code: a 1366-pixel width gives 341.
        const QPoint corner = area.topLeft() + QPoint(int(area.width() * expectedCorner.x()),
                                                      int(area.height() * expectedCorner.y()));
        const QSize size =
            threeQuarters ? QSize(area.width() * 3 / 4, area.height() * 3 / 4) : QSize(120, 80);
        QCOMPARE(window.pos(), corner);
        QCOMPARE(window.size(), size);
    }

    void alwaysOnTop_data() {
        QTest::addColumn<bool>("onTopBefore");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("shown");

        QTest::newRow("normal to topmost") << false << true << true;
        QTest::newRow("topmost to normal") << true << false << true;
        QTest::newRow("topmost again") << true << true << true;
        QTest::newRow("a hidden window is shown") << false << true << false;
    }

    // SetAlwaysOnTop must flip only the stay-on-top hint, keep the place and size, and leave the
    // window visible even if it was hidden before.
    void alwaysOnTop() {
        QFETCH(bool, onTopBefore);
        QFETCH(bool, onTop);
        QFETCH(bool, shown);

        QWidget window;
        window.setObjectName(QStringLiteral("frmStickyNote"));
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTopBefore);
        window.move(70, 60);
        window.resize(305, 143);
        if (shown)
            window.show();

        SetAlwaysOnTop(&window, onTop);

        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), QPoint(70, 60));
        QCOMPARE(window.size(), QSize(305, 143));
        // The window is shown without taking the focus this once, not for good.
        QVERIFY(!window.testAttribute(Qt::WA_ShowWithoutActivating));
        // A native window exists only once the widget has been shown, so its flags are checked
        // only then.
        if (window.windowHandle())
            QCOMPARE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);

        // Flipping back checks both directions on the same window.
        SetAlwaysOnTop(&window, !onTop);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), !onTop);
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), QPoint(70, 60));
        QCOMPARE(window.size(), QSize(305, 143));
    }
};

// Creates the application object that the widgets and screens need, then runs every slot above in
// order with init and cleanup around each.
QTEST_MAIN(TestFormPosition)
#include "tst_formposition.moc"
