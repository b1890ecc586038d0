// The contrast of text and background, and the colours a background brings its text.
#include "support/widgets/readablecolours.h"

#include <QtTest>

// Tests ContrastRatio, ReadableOn and SetBackgroundWithText against fixed colours, with 4.5 as the
// contrast that counts as readable.
class TestReadableColours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrast_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The expected values fit the luminance ratio (lighter + 0.05) / (darker + 0.05). For
        // black on white that is 1.05 / 0.05 = 21, and for identical colours it is 1.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
        QTest::newRow("grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        // Swapping the arguments gives the same ratio, so the function must put the lighter colour
        // on top whatever the order.
        QTest::newRow("either way round") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
        QTest::newRow("white on silver") << QColor(Qt::white) << QColor(0xC0, 0xC0, 0xC0) << 1.82;
    }
    void contrast() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two places, so a difference below 0.01 passes. On
        // failure the message prints the ratio actually computed.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
    }

    // A colour that reads stays; one that does not is moved, as little as it takes, toward the
    // colour that reads best.
    void readableOn_data() {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        // Dark blue on white is already above 4.5, so it is kept. The two rows below fall short
        // and must be moved.
        QTest::newRow("dark blue on white") << QColor(0, 0, 0x80) << QColor(Qt::white) << true;
        QTest::newRow("dark blue on dark grey") << QColor(0, 0, 0x80) << QColor(0x35, 0x35, 0x35) << false;
        QTest::newRow("grey on silver") << QColor(0x80, 0x80, 0x80) << QColor(0xC0, 0xC0, 0xC0) << false;
    }
    void readableOn() {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor shown = ReadableOn(wanted, background);
        // "Kept" means that ReadableOn returned the wanted colour unchanged.
        QCOMPARE(shown == wanted, kept);
        // Whether the colour was kept or moved, the result must reach the readable threshold on
        // its background.
        QVERIFY(ContrastRatio(shown, background) >= 4.5);
    }

    // Every background gets words that read on it, in every group; disabled ones dimmed but there.
    void backgroundBringsItsText_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("textRole");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // The palette's own text is light (0xEE), so the silver and yellow rows show that a light
        // background replaces it with black, while the dark button keeps light text, here white.
        QTest::newRow("silver window") << int(QPalette::Window) << int(QPalette::WindowText)
                                       << QColor(0xC0, 0xC0, 0xC0) << QColor(Qt::black);
        QTest::newRow("yellow field")
            << int(QPalette::Base) << int(QPalette::Text) << QColor(255, 255, 192) << QColor(Qt::black);
        QTest::newRow("dark button") << int(QPalette::Button) << int(QPalette::ButtonText)
                                     << QColor(0x20, 0x20, 0x40) << QColor(Qt::white);
    }
    void backgroundBringsItsText() {
        QFETCH(int, role);
        QFETCH(int, textRole);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // A dark desktop palette: light words everywhere.
        QPalette palette(QColor(0x35, 0x35, 0x35));
        for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(r, QColor(0xEE, 0xEE, 0xEE));
        SetBackgroundWithText(palette, QPalette::ColorRole(role), background);
        // The Active and Inactive groups must both get the new background and its text.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(palette.color(group, QPalette::ColorRole(role)), background);
            QCOMPARE(palette.color(group, QPalette::ColorRole(textRole)), text);
        }
        const QColor dimmed = palette.color(QPalette::Disabled, QPalette::ColorRole(textRole));
        // Disabled text is checked separately and more loosely: it must differ from the background
        // and reach a contrast of at least 2.
        QVERIFY(dimmed != background);
        QVERIFY(ContrastRatio(dimmed, background) >= 2.0);
    }
};

QTEST_MAIN(TestReadableColours)
#include "tst_readablecolours.moc"
