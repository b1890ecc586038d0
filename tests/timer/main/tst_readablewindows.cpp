// The windows that paint backgrounds of their own, under a light and a dark desktop palette: the
// words of every control they show against the background they are drawn on.
#include "timerfixture.h"

#include "support/widgets/readablecolours.h"
#include "timer/alarms/frmalarmedit.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/main/frmadvancedevents.h"
#include "timer/main/frmmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

QPalette darkPalette() {
    QPalette p(QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(r, QColor(0xEE, 0xEE, 0xEE));
    return p;
}

// The background a control's words are drawn on, and the words' role.
std::optional<std::pair<QPalette::ColorRole, QPalette::ColorRole>> rolesOf(const QWidget *w) {
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return std::pair{QPalette::Base, QPalette::Text};
    if (qobject_cast<const QPushButton *>(w))
        return std::pair{QPalette::Button, QPalette::ButtonText};
    if (qobject_cast<const QLabel *>(w) || qobject_cast<const QCheckBox *>(w) ||
        qobject_cast<const QRadioButton *>(w))
        return std::pair{QPalette::Window, QPalette::WindowText};
    return std::nullopt;
}

// The controls of `window` whose words read worse than 4.5:1, by name.
QStringList unreadable(QWidget *window, const QStringList &userColours) {
    QStringList found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const auto roles = rolesOf(w);
        if (!roles || !w->isVisibleTo(window) || userColours.contains(w->objectName()))
            continue;
        const QPalette &p = w->palette();
        const double ratio =
            ContrastRatio(p.color(QPalette::Active, roles->first), p.color(QPalette::Active, roles->second));
        if (ratio < 4.5)
            found << w->objectName() + QStringLiteral(" %1").arg(ratio, 0, 'f', 2);
    }
    return found;
}

} // namespace

class TestReadableWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsReadOnTheirBackgrounds_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void controlsReadOnTheirBackgrounds() {
        QFETCH(bool, dark);
        const QPalette desktop = QApplication::palette();
        if (dark)
            QApplication::setPalette(darkPalette());
        {
            TimerPlatform platform;
            frmMain main;
            main.show();
            TimerLogic::CreateArgs a;
            a.kind = TimerKind::Counter;
            a.caption = QStringLiteral("Tea");
            a.start = QStringLiteral("10:00:00");
            a.duration = QStringLiteral("00:10:00");
            a.category = QStringLiteral("work");
            a.diary = true;
            QPointer<frmTimer> timer = CreateTimerWindow(a);
            QPointer<frmStickyNote> note = frmStickyNote::Pop(QStringLiteral("Tea"), QStringLiteral("Time!"));
            QPointer<frmAlarmEdit> alarms = frmAlarmEdit::Open(&main);
            frmAdvancedEvents advanced(main.panel(), &main);
            advanced.show();
            // The timer's display and the status line show the user's chosen colours.
            const QStringList userColours{QStringLiteral("lblTime"), QStringLiteral("lblType"),
                                          QStringLiteral("lblCurrent")};
            for (QWidget *w : QList<QWidget *>{&main, timer.data(), note.data(), alarms.data(), &advanced}) {
                QVERIFY(w);
                const QStringList bad = unreadable(w, userColours);
                QVERIFY2(bad.isEmpty(), qPrintable(w->objectName() + QStringLiteral(": ") + bad.join(", ")));
            }
            delete alarms.data();
        }
        QApplication::setPalette(desktop);
    }
};

QTEST_MAIN(TestReadableWindows)
#include "tst_readablewindows.moc"
