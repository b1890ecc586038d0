// The one-line label of clocks and the status line: it draws what a QLabel would draw, cuts a long
// text with "...", and a new text costs a repaint of the label alone.
#include "support/widgets/elidedlabel.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QImage rendered(QWidget &w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}

// Counts the events that mean work for a window: paints per widget, relayouts, restyles.
class Work : public QObject {
public:
    Work() { qApp->installEventFilter(this); }
    ~Work() override { qApp->removeEventFilter(this); }
    QHash<QObject *, int> paints;
    QHash<QObject *, QRect> painted; // the union of the areas painted
    int layouts = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
            painted[watched] |= static_cast<QPaintEvent *>(event)->rect();
        } else if (event->type() == QEvent::LayoutRequest)
            ++layouts;
        return false;
    }
};

} // namespace

class TestElidedLabel : public QObject {
    Q_OBJECT
private slots:
    // The same text, font, colours and alignment give the same pixels as a QLabel, whether the
    // text is drawn from cached glyphs (clock texts) or shaped (anything else).
    void drawsAsAQLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("glyphs");
        const int centre = int(Qt::AlignCenter);
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        const int right = int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("time, centred, large") << "00:01:05" << centre << 22.0 << true;
        QTest::newRow("time, left") << "09:31:05" << left << 8.25 << true;
        QTest::newRow("time, right") << "-0:00:59" << right << 8.25 << true;
        QTest::newRow("number with blanks") << " 12.5 + 3" << left << 9.75 << true;
        QTest::newRow("words") << " Current Time is 10:00:00  1 Timer" << left << 9.75 << true;
        QTest::newRow("words and brackets")
            << " Time is 10:00:00  2 Timers [1 running]" << left << 9.75 << true;
        QTest::newRow("12-hour time") << "9:31:05 AM" << centre << 22.0 << true;
        QTest::newRow("word touching digits") << "Lap12 of 40" << right << 8.25 << true;
        QTest::newRow("not plain ASCII")
            << QString::fromUtf8("Tee \u00e9t\u00e9 10:00") << left << 9.75 << false;
    }
    void drawsAsAQLabel() {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(double, points);
        QFETCH(bool, glyphs);
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QPalette colours;
        colours.setColor(QPalette::Window, QColor(0, 128, 128));
        colours.setColor(QPalette::WindowText, QColor(255, 255, 0));
        const QSize size(300, 60);

        QLabel reference(text);
        ElidedLabel line(text);
        line.setAlignment(Qt::Alignment(align));
        reference.setAlignment(Qt::Alignment(align));
        for (QWidget *w : {static_cast<QWidget *>(&reference), static_cast<QWidget *>(&line)}) {
            w->setFont(font);
            w->setPalette(colours);
            w->setAutoFillBackground(true);
            w->resize(size);
        }
        QCOMPARE(line.drawsFromGlyphCache(), glyphs);
        QCOMPARE(rendered(line), rendered(reference));
    }

    void longTextIsCutWithAnEllipsis() {
        ElidedLabel line(QStringLiteral("0123456789:0123456789:0123456789"));
        line.resize(line.fontMetrics().horizontalAdvance(QStringLiteral("0123456789")), 20);
        QVERIFY(!line.drawsFromGlyphCache()); // too long for its glyphs to fit
        const QString shown = line.shownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(line.fontMetrics().horizontalAdvance(shown) <= line.width());
        QCOMPARE(line.text(), QStringLiteral("0123456789:0123456789:0123456789"));
    }

    // A font change lays the glyphs out again in the new size.
    void fontChangeRedrawsInTheNewFont() {
        ElidedLabel line(QStringLiteral("12:34:56"));
        QLabel reference(QStringLiteral("12:34:56"));
        for (QWidget *w : {static_cast<QWidget *>(&reference), static_cast<QWidget *>(&line)})
            w->resize(300, 60);
        rendered(line); // fills the glyph cache in the default font
        QFont big = line.font();
        big.setPointSizeF(30);
        line.setFont(big);
        reference.setFont(big);
        QVERIFY(line.drawsFromGlyphCache());
        QCOMPARE(rendered(line), rendered(reference));
    }

    // A clock's next second repaints the glyphs that changed, and the screen then shows what a
    // whole repaint would.
    void nextSecondRepaintsWhatChanged_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("narrow");
        const int centre = int(Qt::AlignCenter);
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("last digit, centred") << "10:00:00"
                                             << "10:00:01" << centre << true;
        QTest::newRow("last digit, left") << "09:31:05"
                                          << "09:31:06" << left << true;
        QTest::newRow("longer, centred: all move") << "9:59:59"
                                                   << "10:00:00" << centre << false;
        QTest::newRow("same first digit, moved") << "1:00:00"
                                                 << "11:00:00" << centre << false;
        QTest::newRow("shorter, left") << "10:00:00"
                                       << "9:59" << left << false;
        QTest::newRow("to words") << "10:00:00"
                                  << "Finished" << centre << false;
        QTest::newRow("status line, next second") << " Current Time is 10:00:00  1 Timer"
                                                  << " Current Time is 10:00:01  1 Timer" << left << true;
        QTest::newRow("status line, a timer more") << " Current Time is 10:00:01  1 Timer"
                                                   << " Current Time is 10:00:02  2 Timers" << left << false;
    }
    void nextSecondRepaintsWhatChanged() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, align);
        QFETCH(bool, narrow);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *line = new ElidedLabel(from);
        layout->addWidget(line);
        QFont big = line->font();
        big.setPointSizeF(22);
        line->setFont(big);
        line->setAlignment(Qt::Alignment(align));
        line->setAutoFillBackground(true);
        window.resize(760, 80); // room for a status line at this size
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        Work work;
        line->setText(to);
        QCoreApplication::processEvents();
        const QRect painted = work.painted.value(line);
        QVERIFY(!painted.isEmpty());
        if (narrow)
            QVERIFY2(painted.width() < line->width() / 3, qPrintable(QString::number(painted.width())));

        const QImage shown = window.screen()
                                 ->grabWindow(window.winId())
                                 .toImage()
                                 .copy(line->geometry())
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage whole = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, whole);
    }

    // Labels in one font share its glyphs, and texts that keep changing empty the set now and then
    // under the layouts other labels keep for their texts: those labels draw right all the same,
    // both their next text and their present one.
    void glyphsEmptiedByAnotherLabelAreFoundAgain() {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *status = new ElidedLabel(QStringLiteral(" Current Time is 10:00:00  1 Timer"));
        auto *clock = new ElidedLabel(QStringLiteral("10:00:00"));
        auto *names = new ElidedLabel;
        for (ElidedLabel *line : {status, clock, names}) {
            line->setAutoFillBackground(true);
            layout->addWidget(line);
        }
        window.resize(500, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        // A count in a word: far more words than the set keeps.
        for (int i = 0; i < 600; ++i) {
            names->setText(QStringLiteral("Timer Lap%1").arg(i));
            QVERIFY(names->drawsFromGlyphCache());
        }
        status->setText(QStringLiteral(" Current Time is 10:00:01  1 Timer"), ElidedLabel::Paint::Now);
        QCoreApplication::processEvents();

        const auto sameAsQLabel = [](ElidedLabel *line) {
            QLabel reference(line->text());
            reference.setFont(line->font());
            reference.setAutoFillBackground(true);
            reference.resize(line->size());
            return rendered(*line) == rendered(reference);
        };
        QVERIFY(status->drawsFromGlyphCache());
        QVERIFY(sameAsQLabel(status));
        QVERIFY(sameAsQLabel(clock)); // its text unchanged, its layout from before the set was emptied
        QVERIFY(sameAsQLabel(names));
    }

    // In a laid-out window a new text repaints the label alone and asks for no relayout.
    void newTextRepaintsOnlyTheLabel() {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *line = new ElidedLabel(QStringLiteral("10:00:00"));
        auto *neighbour = new QLabel(QStringLiteral("neighbour"));
        line->setAutoFillBackground(true); // opaque: the window beneath need not be painted
        layout->addWidget(line);
        layout->addWidget(neighbour);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        Work work;
        line->setText(QStringLiteral("10:00:01"));
        QCoreApplication::processEvents();
        QCOMPARE(work.layouts, 0);
        QVERIFY(work.paints.value(line) > 0);
        QCOMPARE(work.paints.value(neighbour), 0);
        QCOMPARE(work.paints.value(&window), 0);

        work.paints.clear();
        line->setText(QStringLiteral("10:00:01")); // the same text: nothing at all
        QCoreApplication::processEvents();
        QVERIFY(work.paints.isEmpty());
    }

    // A text set to paint now has been drawn when setText returns and leaves nothing for the event
    // loop; by default the paint waits for the loop. Either way the window ends up showing it.
    void paintNowDrawsWithinSetText_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("at once") << true;
        QTest::newRow("from the event loop") << false;
    }
    void paintNowDrawsWithinSetText() {
        QFETCH(bool, atOnce);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *line = new ElidedLabel(QStringLiteral("10:00:00"));
        line->setAutoFillBackground(true);
        layout->addWidget(line);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const auto shown = [&] {
            return window.screen()
                ->grabWindow(window.winId())
                .toImage()
                .copy(line->geometry())
                .convertToFormat(QImage::Format_RGB32);
        };

        {
            Work work;
            line->setText(QStringLiteral("10:00:01"),
                          atOnce ? ElidedLabel::Paint::Now : ElidedLabel::Paint::Later);
            QCOMPARE(work.paints.value(line), atOnce ? 1 : 0);
        }
        {
            Work work;
            QCoreApplication::processEvents();
            QCOMPARE(work.paints.value(line), atOnce ? 0 : 1);
        }
        // grab() paints the label too: outside the counts.
        const QImage whole = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown(), whole);
    }
};

QTEST_MAIN(TestElidedLabel)
#include "tst_elidedlabel.moc"
