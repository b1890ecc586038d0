/*
 * Tests the twips and pixel conversions and the stored-colour conversions. One pixel is 15 twips.
 * Twips convert to pixels by rounding to the nearest, with halves away from zero as in lround.
 * Pixels convert to twips by multiplying by 15 and stopping at the int limits. Rectangles, sizes
 * and points convert each number on its own. Colours are stored as BGR numbers: red in the low
 * byte, then green, then blue, and any bits above those three bytes are ignored.
 */
#include "support/storedcolour.h"
#include "support/twips.h"
#include "support/widgets/qcolourbgr.h"

#include <QtTest>

#include <climits>
#include <cmath>

// Twips and pixels, stored colours and QColor: the conversions every window and setting shares.
class TestUnits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // For example, 7/15 = 0.47 gives 0 and 8/15 = 0.53 gives 1, and negative numbers mirror this,
    // so -8 gives -1. INT_MIN/15 = -143165576.53 gives -143165577. The qint64 input is not cut to
    // int first: twice INT_MAX over 15 is 286331152.93, which gives 286331153.
    void twipsToPixelsRoundsToTheNearest_data() {
        QTest::addColumn<qint64>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << qint64(0) << 0;
        QTest::newRow("7 twips round down") << qint64(7) << 0;
        QTest::newRow("8 twips round up") << qint64(8) << 1;
        QTest::newRow("one pixel") << qint64(15) << 1;
        QTest::newRow("22 round down") << qint64(22) << 1;
        QTest::newRow("23 round up") << qint64(23) << 2;
        QTest::newRow("-7 round to zero") << qint64(-7) << 0;
        QTest::newRow("-8 round away") << qint64(-8) << -1;
        QTest::newRow("-15") << qint64(-15) << -1;
        QTest::newRow("-23") << qint64(-23) << -2;
        QTest::newRow("main window's tall height") << qint64(5920) << 395;
        QTest::newRow("main window's width") << qint64(4250) << 283;
        QTest::newRow("largest int") << qint64(INT_MAX) << 143165576;
        QTest::newRow("smallest int") << qint64(INT_MIN) << -143165577;
        QTest::newRow("past int") << qint64(INT_MAX) * 2 << 286331153;
    }

    void twipsToPixelsRoundsToTheNearest() {
        QFETCH(qint64, twips);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips), pixels);
    }

    // Over a wide range of inputs the result must match lround of the exact quotient, so no case
    // drifts by one.
    void twipsToPixelsIsLround() {
        for (int twips = -3000; twips <= 3000; ++twips)
            QCOMPARE(TwipsToPixels(twips), int(std::lround(twips / double(kTwipsPerPixel))));
    }

    // 143165576 × 15 = 2147483640 still fits in an int, but 143165577 × 15 = 2147483655 is past
    // INT_MAX, so the result stops at the limit instead of overflowing. The same holds below at
    // INT_MIN.
    void pixelsToTwips_data() {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("twips");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one") << 1 << 15;
        QTest::newRow("minus one") << -1 << -15;
        QTest::newRow("a screen") << 1920 << 28800;
        QTest::newRow("largest that fits") << 143165576 << 2147483640;
        QTest::newRow("one more stops at the largest int") << 143165577 << INT_MAX;
        QTest::newRow("smallest that fits") << -143165576 << -2147483640;
        QTest::newRow("one less stops at the smallest int") << -143165578 << INT_MIN;
    }

    void pixelsToTwips() {
        QFETCH(int, pixels);
        QFETCH(int, twips);
        QCOMPARE(PixelsToTwips(pixels), twips);
    }

    // Multiplying by 15 and then dividing by 15 gives the same whole number, so each pixel value
    // comes back exactly.
    void pixelsComeBackFromTwips() {
        for (int pixels = -2000; pixels <= 2000; ++pixels)
            QCOMPARE(TwipsToPixels(PixelsToTwips(pixels)), pixels);
    }

    // The width and height are rounded on their own rather than taken from the converted edges. So
    // 22 and 23 twips give widths 1 and 2. Going back from pixels, 283 × 395 gives 4245 × 5925
    // twips, not the 4250 × 5920 the window started from.
    void shapesRoundEachNumber() {
        QCOMPARE(TwipsToPixels(QRect(8, -8, 22, 23)), QRect(1, -1, 1, 2));
        QCOMPARE(TwipsToPixels(QRect(120, 1815, 2580, 300)), QRect(8, 121, 172, 20));
        QCOMPARE(TwipsToPixels(QSize(5400, 5200)), QSize(360, 347));
        QCOMPARE(TwipsToPixels(QPoint(-8, 7)), QPoint(-1, 0));
        QCOMPARE(PixelsToTwips(QRect(-2, 3, 100, 50)), QRect(-30, 45, 1500, 750));
        QCOMPARE(PixelsToTwips(QSize(283, 395)), QSize(4245, 5925));
    }

    // For example, the stopwatch text 8454016 is 0x80FF80, which gives red 128, green 255 and blue
    // 128.
    void storedColours_data() {
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("black") << quint32(0) << 0 << 0 << 0;
        QTest::newRow("white") << quint32(0xFFFFFF) << 255 << 255 << 255;
        QTest::newRow("red is the low byte") << quint32(0x0000FF) << 255 << 0 << 0;
        QTest::newRow("blue is the high byte") << quint32(0xFF0000) << 0 << 0 << 255;
        QTest::newRow("stopwatch text") << quint32(8454016) << 128 << 255 << 128;
        QTest::newRow("stopwatch background") << quint32(32768) << 0 << 128 << 0;
        QTest::newRow("counter text") << quint32(16776960) << 0 << 255 << 255;
        QTest::newRow("counter background") << quint32(8421376) << 0 << 128 << 128;
        QTest::newRow("alarm text") << quint32(16761024) << 192 << 192 << 255;
        QTest::newRow("alarm background") << quint32(16744576) << 128 << 128 << 255;
        QTest::newRow("three channels apart") << quint32(0x030201) << 1 << 2 << 3;
    }

    void storedColours() {
        QFETCH(quint32, bgr);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(ColourFromBgr(bgr), (StoredColour{red, green, blue}));
        QCOMPARE(BgrFromColour(StoredColour{red, green, blue}), bgr);
        QCOMPARE(QColorFromBgr(bgr), QColor(red, green, blue));
        QCOMPARE(BgrFromQColor(QColor(red, green, blue)), bgr);
    }

    void bitsAboveTheColourAreIgnored() {
        // Only the low 24 bits count, so the top byte 0x7F is dropped and 0x030201 gives red 1,
        // green 2 and blue 3.
        QCOMPARE(ColourFromBgr(0x7F030201), (StoredColour{1, 2, 3}));
        QCOMPARE(QColorFromBgr(0xFF000000), QColor(0, 0, 0));
        // A negative number as a signed setting stores it keeps its low three bytes.
        QCOMPARE(QColorFromBgr(quint32(-1)), QColor(255, 255, 255));
    }

    void designedColoursByKind() {
        // The test fixes the index order as 0 for stopwatch, 1 for counter and 2 for alarm, so
        // code that indexes kByKind by kind gets the matching colours.
        QCOMPARE(DesignedColours::kByKind[0].fore, DesignedColours::kStopwatch.fore);
        QCOMPARE(DesignedColours::kByKind[0].back, DesignedColours::kStopwatch.back);
        QCOMPARE(DesignedColours::kByKind[1].fore, DesignedColours::kCounter.fore);
        QCOMPARE(DesignedColours::kByKind[1].back, DesignedColours::kCounter.back);
        QCOMPARE(DesignedColours::kByKind[2].fore, DesignedColours::kAlarm.fore);
        QCOMPARE(DesignedColours::kByKind[2].back, DesignedColours::kAlarm.back);
        QCOMPARE(QColorFromBgr(DesignedColours::kStopwatch.fore), QColor(128, 255, 128));
        QCOMPARE(QColorFromBgr(DesignedColours::kStopwatch.back), QColor(0, 128, 0));
        QCOMPARE(QColorFromBgr(DesignedColours::kCounter.fore), QColor(0, 255, 255));
        QCOMPARE(QColorFromBgr(DesignedColours::kCounter.back), QColor(0, 128, 128));
        QCOMPARE(QColorFromBgr(DesignedColours::kAlarm.fore), QColor(192, 192, 255));
        QCOMPARE(QColorFromBgr(DesignedColours::kAlarm.back), QColor(128, 128, 255));
    }
};

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
