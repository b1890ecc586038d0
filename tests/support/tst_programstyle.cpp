/*
 * Checks that, when the application style is Fusion, the programs' style draws group boxes exactly
 * as a separate Fusion style does, and loads no image-format plugin while doing so. initTestCase
 * installs ProgramStyle once for the whole run, or skips every test when the chosen style is not
 * Fusion. framesNeedNoImageReader has to run before the comparison, because the Fusion instance
 * made there may load a plugin, and a loaded plugin stays mapped for the rest of the process.
 * shape gives each pair of boxes the same title, check box, flatness and size, so that their grabs
 * can be compared pixel for pixel.
 */
#include "support/widgets/programstyle.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

namespace {

// Reads the process's memory map and looks for any mapped path inside an imageformats folder,
// which is where a loaded image plugin would appear. Returns false when the map cannot be opened.
bool imagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// One row's kind of box. A default-constructed value has no title and is neither checkable nor
// flat.
struct BoxKind {
    QString title;
    bool checkable = false;
    bool flat = false;
};

void shape(QGroupBox &box, const BoxKind &kind) {
    box.setTitle(kind.title);
    box.setCheckable(kind.checkable);
    box.setFlat(kind.flat);
    // The size is fixed so that both grabs have the same dimensions. Without that, QCOMPARE on the
    // two images would fail on size alone.
    box.resize(180, 90);
}

} // namespace

// Registered so that BoxKind can be a test-data column and be read back by QFETCH.
Q_DECLARE_METATYPE(BoxKind)

class TestProgramStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The name is compared without regard to case.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QSKIP("the group box frame is drawn by the programs' style only on Fusion");
        ProgramStyle::install();
    }

    // Painting a group box reads no picture, so no image plugin is loaded. (First: the comparison
    // below lets Fusion read its own picture.)
    void framesNeedNoImageReader() {
        // Checked before painting as well, so that a plugin loaded by anything earlier is not
        // blamed on the frame.
        QVERIFY(!imagePluginsLoaded());
        QGroupBox box;
        shape(box, {QStringLiteral("Select which Timer to use")});
        // grab() paints the box into a pixmap, which runs the style's group-box drawing.
        QVERIFY(!box.grab().isNull());
        QVERIFY(!imagePluginsLoaded());
    }

    void framesLookAsFusionDrawsThem_data() {
        QTest::addColumn<BoxKind>("kind");
        QTest::newRow("titled") << BoxKind{QStringLiteral("When the Timer has finished")};
        QTest::newRow("untitled") << BoxKind{};
        QTest::newRow("checkable, untitled") << BoxKind{QString(), true};
        QTest::newRow("checkable, titled") << BoxKind{QStringLiteral("Options"), true};
        QTest::newRow("flat") << BoxKind{QStringLiteral("Flat"), false, true};
    }
    void framesLookAsFusionDrawsThem() {
        QFETCH(BoxKind, kind);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QGroupBox ours;
        QGroupBox theirs;
        theirs.setStyle(fusion.get());
        shape(ours, kind);
        shape(theirs, kind);
        const QImage drawn = ours.grab().toImage();
        // Both boxes have the same kind and size, so any difference in the frame, title or check
        // box shows up as a pixel mismatch.
        QCOMPARE(drawn, theirs.grab().toImage());
        // Not a blank box: the frame's edge differs from the window's colour.
        QVERIFY(drawn.pixelColor(drawn.width() / 2, drawn.height() - 2) != drawn.pixelColor(0, 0) ||
                kind.flat);
    }
};

QTEST_MAIN(TestProgramStyle)
#include "tst_programstyle.moc"
