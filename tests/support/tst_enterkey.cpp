// Enter and Return press the focused push button in every kind of window; elsewhere a dialog's
// default button keeps them.
#include "support/widgets/enterkey.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// Runs one table of key presses in a QDialog and in a plain QWidget; the two differ only where a
// default button comes into play.
class TestEnterKey : public QObject {
    Q_OBJECT

private:
    // Click counts, one per button, compared against the row's expected numbers.
    struct Pressed {
        int first = 0;
        int second = 0;
        int tool = 0;
    };

    // A window with a text field, two push buttons (the second a dialog's default where there is
    // one) and a tool button.
    template <typename Window> struct Fixture {
        // Declared before the child pointers so it exists when they are created with it as parent;
        // the children are deleted with it.
        Window window;
        QLineEdit *field = new QLineEdit(&window);
        QPushButton *first = new QPushButton(QStringLiteral("First"), &window);
        QPushButton *second = new QPushButton(QStringLiteral("Second"), &window);
        QToolButton *tool = new QToolButton(&window);
        Pressed pressed;

        Fixture() {
            auto *layout = new QVBoxLayout(&window);
            for (QWidget *w : std::initializer_list<QWidget *>{field, first, second, tool})
                layout->addWidget(w);
            // With auto-default off, focus alone never makes a push button the dialog's default,
            // so a press counted on first can only come from the enter-key handling.
            first->setAutoDefault(false);
            second->setAutoDefault(false);
            second->setDefault(true);
            // The lambdas capture this, so the fixture must stay where it was built; pressAndCount
            // builds it in place and never copies it.
            QObject::connect(first, &QPushButton::clicked, [this] { ++pressed.first; });
            QObject::connect(second, &QPushButton::clicked, [this] { ++pressed.second; });
            QObject::connect(tool, &QToolButton::clicked, [this] { ++pressed.tool; });
            // Shown so setFocus and the key click reach the target widget.
            window.show();
        }
    };

    // Shared body of both test slots: reads the current row, builds a fixture of the given window
    // type and checks all three counts after one key click.
    template <typename Window> static void pressAndCount() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, tool);
        Fixture<Window> f;
        // Any focus name other than the three buttons falls back to the text field.
        QWidget *target = focus == QLatin1String("first")    ? static_cast<QWidget *>(f.first)
                          : focus == QLatin1String("second") ? static_cast<QWidget *>(f.second)
                          : focus == QLatin1String("tool")   ? static_cast<QWidget *>(f.tool)
                                                             : static_cast<QWidget *>(f.field);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(f.pressed.first, first);
        QCOMPARE(f.pressed.second, second);
        QCOMPARE(f.pressed.tool, tool);
    }

    // dialog changes only the field row: Return there presses the default second button in a
    // QDialog and nothing in a plain window.
    static void rows(bool dialog) {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("tool");
        QTest::newRow("Return on a button") << "first" << int(Qt::Key_Return) << 1 << 0 << 0;
        QTest::newRow("Enter on a button") << "first" << int(Qt::Key_Enter) << 1 << 0 << 0;
        QTest::newRow("Return on the default") << "second" << int(Qt::Key_Return) << 0 << 1 << 0;
        QTest::newRow("Return on a tool button") << "tool" << int(Qt::Key_Return) << 0 << 0 << 1;
        // In a text field a dialog's default button is pressed; a plain window has none.
        QTest::newRow("Return in a field") << "field" << int(Qt::Key_Return) << 0 << (dialog ? 1 : 0) << 0;
        // A key other than Enter or Return must press nothing, even on a focused button.
        QTest::newRow("another key") << "first" << int(Qt::Key_A) << 0 << 0 << 0;
    }

private Q_SLOTS:
    // Installs the handling once, before any fixture exists; every row of both slots relies on it.
    void initTestCase() { EnterKey::pressFocusedButtons(); }

    void inADialog_data() { rows(true); }
    void inADialog() { pressAndCount<QDialog>(); }

    void inAPlainWindow_data() { rows(false); }
    void inAPlainWindow() { pressAndCount<QWidget>(); }
};

QTEST_MAIN(TestEnterKey)
#include "tst_enterkey.moc"
