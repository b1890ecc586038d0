#include "fakes.h"

#include "support/widgets/programicon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStyle>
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

    void icon_data() {
        QTest::addColumn<QString>("folderHolds");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("the shipped drawing") << "drawing" << true;
        QTest::newRow("no file") << "nothing" << false;
        QTest::newRow("a text that is no drawing") << "text" << false;
        QTest::newRow("a folder of that name") << "folder" << false;
    }
    void icon() {
        QFETCH(QString, folderHolds);
        QFETCH(bool, drawn);
        const QString path = m_platform->path(ProgramIcon::fileName());
        if (folderHolds == QLatin1String("drawing"))
            QVERIFY(QFile::copy(QStringLiteral(SOURCE_ASSETS "/timer.svg"), path));
        else if (folderHolds == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (folderHolds == QLatin1String("text")) {
            QVERIFY(writeAll(path, "Title=Tea\r\n"));
            // Qt's own complaint about the file; the program's is the log line checked below.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot read file")));
        }

        const QIcon icon = ProgramIcon::icon();
        // A tray slot is never left blank, whatever lies in the program folder.
        QVERIFY(!icon.isNull());
        const QImage traySized = icon.pixmap(22).toImage();
        QVERIFY(hasOpaquePixels(traySized));
        const QImage standIn =
            QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(22).toImage();
        QCOMPARE(traySized == standIn, !drawn);
        if (drawn) {
            // Drawn for the sizes of a tray slot and of a task switcher, not scaled from one bitmap.
            QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
            QVERIFY(icon.availableSizes().contains(QSize(64, 64)));
        }
        const QString log = QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
        QCOMPARE(log.contains(QStringLiteral("Cant load the program icon ") + path), !drawn);
    }

    void everyWindowCarriesIt() {
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_ASSETS "/timer.svg"),
                            m_platform->path(ProgramIcon::fileName())));
        ProgramIcon::useForAllWindows();
        QWidget window;
        const QImage expected = ProgramIcon::icon().pixmap(32).toImage();
        QCOMPARE(window.windowIcon().pixmap(32).toImage(), expected);
        QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), expected);
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
