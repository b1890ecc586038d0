#include "fakes.h"

#include "support/widgets/programicon.h"
#include "support/widgets/programstyle.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QToolButton>
#include <QtTest>

#include <memory>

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

    // Each size is the drawing rendered at that size, not scaled from another, and never blank.
    void iconIsTheDrawingAtEachSize() {
        QSvgRenderer drawing(QStringLiteral(SOURCE_ASSETS "/timer.svg"));
        QVERIFY(drawing.isValid());
        const QIcon icon = ProgramIcon::icon();
        QList<QSize> sizes;
        for (const int side : ProgramIcon::sides())
            sizes.append(QSize(side, side));
        QCOMPARE(icon.availableSizes(), sizes);
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(64, 64)));
        // A tray slot of 22 at twice the pixels is drawn at 44, not scaled from another size.
        QVERIFY(sizes.contains(QSize(44, 44)));
        for (const int side : ProgramIcon::sides()) {
            QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            drawing.render(&painter);
            painter.end();
            const QImage image =
                icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(image, expected);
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

    // A narrow window's menu bar can drop the style's spacing between its titles, under the
    // programs' style and under any other.
    void tightMenuBarsLoseTheirSpacing() {
        ProgramStyle::install();
        const auto spacing = [](QMenuBar &bar) {
            return bar.style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, &bar);
        };
        const auto fill = [](QMenuBar &bar) {
            for (const char *title : {"&File", "&Timer", "&Favorites", "&Options", "&Window", "&Help"})
                bar.addMenu(QString::fromLatin1(title));
        };
        QMenuBar usual;
        QMenuBar tight;
        ProgramStyle::tightenMenuBar(&tight);
        fill(usual);
        fill(tight);
        QVERIFY(spacing(usual) > 0);
        QCOMPARE(spacing(tight), 0);
        QVERIFY(tight.sizeHint().width() < usual.sizeHint().width());

        const std::unique_ptr<QStyle> other(QStyleFactory::create(QStringLiteral("Fusion")));
        QMenuBar elsewhere;
        elsewhere.setStyle(other.get());
        ProgramStyle::tightenMenuBar(&elsewhere);
        QCOMPARE(spacing(elsewhere), 0);
    }

    void everyWindowCarriesIt() {
        ProgramIcon::useForAllWindows();
        QWidget window;
        const QImage expected = ProgramIcon::icon().pixmap(32).toImage();
        QCOMPARE(window.windowIcon().pixmap(32).toImage(), expected);
        QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), expected);
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
