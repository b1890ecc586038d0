/*
 * Tests the products window: a three-column list filled from the static catalogue, a Visit button
 * that is enabled only while a row is selected and hands that row's address to the fake launcher
 * as a document, a Close button, and the single window that showProducts hands out. init gives
 * each test a fresh FakePlatform. cleanup deletes any products window still at top level before it
 * drops that platform, so launches and prompts recorded in one test cannot be seen by the next.
 */
#include "fakes.h"

#include "timer/main/frmproducts.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

class TestProducts : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

    // Looks the list up by object name and returns null if it is absent, which
    // windowHasItsControls checks before the other tests use the pointer unchecked.
    static QTreeWidget *list(frmProducts &window) {
        return window.findChild<QTreeWidget *>(QStringLiteral("lstProducts"));
    }
    static QPushButton *button(frmProducts &window, const char *name) {
        return window.findChild<QPushButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    // Windows from showProducts are not on any test's stack, so they are collected here;
    // deleteLater alone would only queue the deletion.
    void cleanup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmProducts *>(w))
                w->deleteLater();
        // Flushing the deferred deletes destroys those windows now, before the platform is reset
        // and before the next test function runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_platform.reset();
    }

    // Pins the object names and texts that list() and button() rely on, so a renamed control fails
    // here first rather than as a null pointer elsewhere.
    void windowHasItsControls() {
        frmProducts window;
        QCOMPARE(window.objectName(), QStringLiteral("frmProducts"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Other Products from Kestrix Software"));

        QTreeWidget *products = list(window);
        QVERIFY(products);
        QCOMPARE(products->columnCount(), 3);
        QCOMPARE(products->headerItem()->text(0), QStringLiteral("Product"));
        QCOMPARE(products->headerItem()->text(1), QStringLiteral("Description"));
        QCOMPARE(products->headerItem()->text(2), QStringLiteral("Price"));

        QPushButton *visit = button(window, "cmdVisit");
        QPushButton *close = button(window, "cmdClose");
        QVERIFY(visit);
        QVERIFY(close);
        QCOMPARE(visit->text(), QStringLiteral("Visit Web Page"));
        QCOMPARE(close->text(), QStringLiteral("Close"));
    }

    void listShowsEveryProductWithDescriptionAndPrice() {
        frmProducts window;
        QTreeWidget *products = list(window);
        // Row order must match catalogue order exactly, since row i is compared with entry i.
        const QList<frmProducts::Product> catalogue = frmProducts::products();
        // At least three entries are needed so that indices 0, 1 and size-1 in the visit test name
        // three distinct rows, and so that row 2 exists for activatingARowOpensItsPage.
        QVERIFY(catalogue.size() >= 3);
        QCOMPARE(products->topLevelItemCount(), catalogue.size());
        for (int i = 0; i < catalogue.size(); ++i) {
            const QTreeWidgetItem *item = products->topLevelItem(i);
            QCOMPARE(item->text(0), catalogue[i].name);
            QCOMPARE(item->text(1), catalogue[i].description);
            QCOMPARE(item->text(2), catalogue[i].price);
            QVERIFY(item->text(0).startsWith(QStringLiteral("Kestrix ")));
            QVERIFY(!item->text(1).isEmpty());
            // Price must be a dollar sign, digits, a dot and exactly two digits: "$19.95" matches,
            // "$19.9" and "19.95" do not.
            QVERIFY(QRegularExpression(QStringLiteral("^\\$\\d+\\.\\d\\d$")).match(item->text(2)).hasMatch());
        }
    }

    void everyAddressIsOnTheExampleDomain() {
        QStringList seen;
        for (const frmProducts::Product &product : frmProducts::products()) {
            // StrictMode makes the parse reject malformed addresses instead of quietly repairing
            // them.
            const QUrl url(product.address, QUrl::StrictMode);
            QVERIFY2(url.isValid(), qPrintable(product.address));
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QCOMPARE(url.host(), QStringLiteral("www.example.com"));
            QVERIFY(url.path().startsWith(QStringLiteral("/kestrix/")));
            // Every address is checked against those already seen, so two products sharing one
            // page fail with the repeated address printed.
            QVERIFY2(!seen.contains(product.address), qPrintable(product.address));
            seen.append(product.address);
        }
    }

    void visitOpensTheSelectedProductsPage() {
        frmProducts window;
        QTreeWidget *products = list(window);
        QPushButton *visit = button(window, "cmdVisit");
        const QList<frmProducts::Product> catalogue = frmProducts::products();

        // Visits row 1, then row 0, then the last row, so the selection moves back as well as
        // forward and both ends of the list are covered.
        for (const qsizetype i : {qsizetype(1), qsizetype(0), catalogue.size() - 1}) {
            // Cleared on each pass so that the count of one refers to this click alone.
            m_platform->launcher.launches.clear();
            products->setCurrentItem(products->topLevelItem(i));
            QVERIFY(visit->isEnabled());
            QCOMPARE(window.selectedAddress(), catalogue[i].address);
            QTest::mouseClick(visit, Qt::LeftButton);
            QCOMPARE(m_platform->launcher.launches.size(), 1);
            const FakeLauncher::Launch &launch = m_platform->launcher.launches.first();
            QCOMPARE(launch.kind, FakeLauncher::Launch::Document);
            QCOMPARE(launch.target, catalogue[i].address);
        }
        // No visit may raise a prompt of any kind.
        QVERIFY(m_platform->prompter.asked.isEmpty());
    }

    void activatingARowOpensItsPage() {
        frmProducts window;
        QTreeWidget *products = list(window);
        QTreeWidgetItem *item = products->topLevelItem(2);
        products->setCurrentItem(item);
        // The signal is emitted directly rather than simulating a double click, so only its
        // connection to the launch is under test.
        Q_EMIT products->itemActivated(item, 0);
        QCOMPARE(m_platform->launcher.launches.size(), 1);
        QCOMPARE(m_platform->launcher.launches.first().target, frmProducts::products().at(2).address);
    }

    void nothingIsLaunchedWithoutASelection() {
        frmProducts window;
        QTreeWidget *products = list(window);
        QPushButton *visit = button(window, "cmdVisit");
        // A fresh window starts with nothing selected; the disabled button must ignore the click,
        // and calling visitWebPage directly must also launch nothing.
        QVERIFY(products->selectedItems().isEmpty());
        QVERIFY(!visit->isEnabled());
        QTest::mouseClick(visit, Qt::LeftButton);
        window.visitWebPage();
        QVERIFY(m_platform->launcher.launches.isEmpty());

        products->setCurrentItem(products->topLevelItem(0));
        QVERIFY(visit->isEnabled());
        // clearSelection leaves the current item in place, so the disabled button and empty
        // address show that both follow the selection rather than the current item.
        products->clearSelection();
        QVERIFY(!visit->isEnabled());
        QVERIFY(window.selectedAddress().isEmpty());
        window.visitWebPage();
        QVERIFY(m_platform->launcher.launches.isEmpty());
    }

    void closeButtonClosesTheWindow() {
        frmProducts window;
        window.show();
        QVERIFY(window.isVisible());
        QTest::mouseClick(button(window, "cmdClose"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void showProductsKeepsOneWindow() {
        // QPointer turns null once the window is destroyed, which is how deletion is detected
        // below.
        QPointer<frmProducts> first = frmProducts::showProducts();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
        // A second call while the window is open must return that same window rather than build
        // another.
        QCOMPARE(frmProducts::showProducts(), first.data());

        // With WA_DeleteOnClose set, closing queues the deletion, and flushing deferred deletes
        // completes it.
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        // Once the first window is gone, a new one must be built and shown.
        QPointer<frmProducts> second = frmProducts::showProducts();
        QVERIFY(second);
        QVERIFY(second->isVisible());
        // Closing queues this one for deletion; cleanup's flush finishes it.
        second->close();
    }
};

QTEST_MAIN(TestProducts)
#include "tst_products.moc"
