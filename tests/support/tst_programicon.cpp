#include "fakes.h"

#include "support/widgets/programicon.h"
#include "support/widgets/programstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <QtTest>

class TestProgramIcon : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;

    static bool hasOpaquePixels(const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255)
                    return true;
        return false;
    }

private Q_SLOTS:
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        QApplication::setWindowIcon(QIcon());
        delete m_platform;
        m_platform = nullptr;
    }

    // Puts the shipped pictures into the test's program folder, or something else in their places.
    void fill(const QString &what, const QList<int> &sides) {
        for (const int side : sides) {
            const QString path = m_platform->path(ProgramIcon::fileName(side));
            if (what == QLatin1String("pictures"))
                QVERIFY(QFile::copy(QStringLiteral(PROGRAM_FOLDER "/") + ProgramIcon::fileName(side), path));
            else if (what == QLatin1String("folders"))
                QVERIFY(QDir().mkpath(path));
            else if (what == QLatin1String("texts"))
                QVERIFY(writeAll(path, "Title=Tea\r\n"));
            else if (what == QLatin1String("wrong size"))
                QVERIFY(QImage(side + 1, side + 1, QImage::Format_ARGB32).save(path, "PNG"));
        }
    }

    void icon_data() {
        QTest::addColumn<QString>("folderHolds");
        QTest::addColumn<QList<int>>("missing"); // sizes left out or spoilt
        const QList<int> all = ProgramIcon::sides();
        QTest::newRow("the shipped pictures") << "pictures" << QList<int>{};
        QTest::newRow("no files") << "nothing" << all;
        QTest::newRow("texts that are no pictures") << "texts" << all;
        QTest::newRow("folders of those names") << "folders" << all;
        QTest::newRow("pictures of the wrong size") << "wrong size" << all;
        QTest::newRow("two sizes missing") << "pictures" << QList<int>{22, 48};
    }
    void icon() {
        QFETCH(QString, folderHolds);
        QFETCH(QList<int>, missing);
        QList<int> present;
        for (const int side : ProgramIcon::sides())
            if (!missing.contains(side))
                present.append(side);
        fill(folderHolds, folderHolds == QLatin1String("pictures") ? present : missing);
        const bool drawn = !present.isEmpty();

        const QIcon icon = ProgramIcon::icon();
        // A tray slot is never left blank, whatever lies in the program folder.
        QVERIFY(!icon.isNull());
        const QImage traySized = icon.pixmap(22).toImage();
        QVERIFY(hasOpaquePixels(traySized));
        const QImage standIn =
            QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(22).toImage();
        QCOMPARE(traySized == standIn, !drawn);
        if (drawn) {
            // Each size as drawn for it, not scaled from another.
            QList<QSize> sizes;
            for (const int side : present)
                sizes.append(QSize(side, side));
            QCOMPARE(icon.availableSizes(), sizes);
            const QImage shipped(QStringLiteral(PROGRAM_FOLDER "/") + ProgramIcon::fileName(present.first()));
            QCOMPARE(icon.pixmap(present.first()).toImage().convertToFormat(shipped.format()), shipped);
        }
        const QString log = QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
        for (const int side : ProgramIcon::sides()) {
            const QString line =
                QStringLiteral("Cant load the program icon ") + m_platform->path(ProgramIcon::fileName(side));
            QVERIFY2(log.contains(line) == missing.contains(side), qPrintable(line));
        }
    }

    // What the build draws is what the program reads: every size, drawn from the SVG.
    void shippedPicturesAreTheDrawing() {
        for (const int side : ProgramIcon::sides()) {
            const QImage image(QStringLiteral(PROGRAM_FOLDER "/") + ProgramIcon::fileName(side));
            QCOMPARE(image.size(), QSize(side, side));
            QVERIFY(image.hasAlphaChannel());
            QVERIFY(hasOpaquePixels(image));
            // Transparent corners: a round stopwatch, not a filled square.
            QCOMPARE(image.pixelColor(0, side - 1).alpha(), 0);
        }
    }

    // The programs' style is the one chosen, with the menu bar's overflow arrow drawn by it rather
    // than looked up in the icon theme, and menu bars stay in their windows.
    void programStyleDrawsTheOverflowArrow() {
        const QString chosen = QApplication::style()->name();
        ProgramStyle::install();
        auto *style = qobject_cast<ProgramStyle *>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), chosen);
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));

        QMenuBar bar;
        QVERIFY(!bar.isNativeMenuBar());
        auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow);
        QVERIFY(hasOpaquePixels(overflow->icon().pixmap(16).toImage()));
        QVERIFY(hasOpaquePixels(
            style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16).toImage()));
    }

    void everyWindowCarriesIt() {
        fill(QStringLiteral("pictures"), ProgramIcon::sides());
        ProgramIcon::useForAllWindows();
        QWidget window;
        const QImage expected = ProgramIcon::icon().pixmap(32).toImage();
        QCOMPARE(window.windowIcon().pixmap(32).toImage(), expected);
        QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), expected);
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
