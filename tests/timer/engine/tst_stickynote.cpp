/*
 * Checks the sticky note window: its size, colours and font, a text box that fills it, how
 * NoteText builds a caption with start and stop lines, and how Pop shows an always-on-top note
 * whose text keeps its line breaks. Also checks that a double-click or a close deletes only that
 * one note. Each test gets a fresh FakePlatform in init. cleanup deletes any notes still open and
 * flushes deferred deletes before it drops the platform, so no note outlives the platform it was
 * made with.
 */
#include "fakes.h"

#include "support/widgets/formposition.h"
#include "timer/engine/frmstickynote.h"

#include <QApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>
#include <QtTest>

#include <memory>

class TestStickyNote : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

    // Finds notes by their "tag" property rather than by type, and counts only visible ones, so a
    // note that is hidden but not yet deleted is not counted.
    static QList<QWidget *> openNotes() {
        QList<QWidget *> notes;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->property("tag").toString() == QStringLiteral("frmStickyNote"))
                notes.append(w);
        return notes;
    }

    // No event loop runs between test steps, so deleteLater and WA_DeleteOnClose only free a
    // widget once this delivers the pending DeferredDelete events; without it every QPointer check
    // would still see the widget.
    static void processDeferredDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void init() { m_platform = std::make_unique<FakePlatform>(); }

    // Notes left by Pop are deleted before the platform is reset, so none of them is still alive
    // when it goes.
    void cleanup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmStickyNote *>(w))
                w->deleteLater();
        processDeferredDeletes();
        m_platform.reset();
    }

    void newNoteHasItsControlsAndLook() {
        frmStickyNote note;

        QVERIFY(note.isWindow());
        QCOMPARE(note.objectName(), QStringLiteral("frmStickyNote"));
        QCOMPARE(note.property("tag").toString(), QStringLiteral("frmStickyNote"));
        QCOMPARE(note.windowTitle(), QStringLiteral("Sticky Note"));
        QVERIFY(note.testAttribute(Qt::WA_DeleteOnClose));
        // The size is checked in twips, so width times kTwipsPerPixel must come to exactly 4575;
        // the pixel width has to be a whole number that gives that product.
        QCOMPARE(note.width() * kTwipsPerPixel, 4575);
        QCOMPARE(note.height() * kTwipsPerPixel, 2145);
        // The window system chooses the place of a new box.
        QVERIFY(!note.testAttribute(Qt::WA_Moved));
        QCOMPARE(note.palette().color(QPalette::Window), QColor(192, 192, 192));

        const QList<QPlainTextEdit *> boxes = note.findChildren<QPlainTextEdit *>();
        QCOMPARE(boxes.size(), qsizetype(1));
        QPlainTextEdit *txt = boxes.first();
        QCOMPARE(txt, note.txtNote());
        QCOMPARE(txt->objectName(), QStringLiteral("txtNote"));
        QCOMPARE(txt->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!txt->isReadOnly());
        QCOMPARE(txt->palette().color(QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(txt->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(txt->font().pointSizeF(), 14.25);
        QVERIFY(txt->toPlainText().isEmpty());
    }

    void textBoxFillsTheBoxWhenShownAndResized() {
        frmStickyNote note;
        note.show();
        QVERIFY(note.layout());
        QCOMPARE(note.layout()->contentsMargins(), QMargins());
        // A layout with no margins is what keeps the text box equal to the note's whole rect, both
        // when first shown and after the resize to 420 by 260.
        QCOMPARE(note.txtNote()->geometry(), note.rect());

        note.resize(420, 260);
        QCOMPARE(note.size(), QSize(420, 260));
        QCOMPARE(note.txtNote()->geometry(), note.rect());
    }

    // The rows show that the caption is kept as given, blanks included and even when empty. The
    // times are copied unchanged, even a stop earlier than the start (23:59:58 then 00:00:03), so
    // NoteText does no time arithmetic. Every line, the last included, ends in \r\n.
    void noteText_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stoppedAt");
        QTest::addColumn<QString>("expected");

        QTest::newRow("caption") << "Coffee"
                                 << "09:15:00"
                                 << "09:25:00"
                                 << "Coffee\r\nStarted at 09:15:00\r\nStopped at 09:25:00\r\n";
        QTest::newRow("empty caption") << ""
                                       << "23:59:58"
                                       << "00:00:03"
                                       << "\r\nStarted at 23:59:58\r\nStopped at 00:00:03\r\n";
        QTest::newRow("blanks kept") << " Tea  break "
                                     << "1:02:03 PM"
                                     << "13:04:05"
                                     << " Tea  break \r\nStarted at 1:02:03 PM\r\nStopped at 13:04:05\r\n";
    }

    void noteText() {
        QFETCH(QString, caption);
        QFETCH(QString, start);
        QFETCH(QString, stoppedAt);
        QFETCH(QString, expected);

        QCOMPARE(frmStickyNote::NoteText(caption, start, stoppedAt), expected);
    }

    void popShowsTitleAndTextOnTop() {
        const QString text = frmStickyNote::NoteText(QStringLiteral("Coffee"), QStringLiteral("09:15:00"),
                                                     QStringLiteral("09:25:00"));
        // Pop creates and shows the note itself; holding it in a QPointer lets later checks see
        // when it has been deleted.
        QPointer<frmStickyNote> note = frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), text);

        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->windowTitle(), QStringLiteral("0:10 Coffee"));
        // The line ends show as line breaks, not as stray characters.
        QCOMPARE(note->txtNote()->toPlainText(),
                 QStringLiteral("Coffee\nStarted at 09:15:00\nStopped at 09:25:00\n"));
        // Three lines plus the empty block that follows the final newline make four blocks.
        QCOMPARE(note->txtNote()->document()->blockCount(), 4);
        QCOMPARE(note->txtNote()->document()->findBlockByNumber(1).text(),
                 QStringLiteral("Started at 09:15:00"));
        QVERIFY(!note->txtNote()->toPlainText().contains(QLatin1Char('\r')));

        // The flag is checked on the widget and on its native window, which exists because Pop has
        // shown the note.
        QVERIFY(note->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(note->windowHandle());
        QVERIFY(note->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(note->width() * kTwipsPerPixel, 4575);
        QCOMPARE(note->height() * kTwipsPerPixel, 2145);
    }

    void loneCarriageReturnsAlsoBreakLines() {
        frmStickyNote note;
        // A lone \r breaks a line, and \r\n counts as one break, so "a\rb\r\nc" gives three lines,
        // not four.
        note.setNoteText(QStringLiteral("a\rb\r\nc"));
        QCOMPARE(note.txtNote()->toPlainText(), QStringLiteral("a\nb\nc"));
    }

    void doubleClickOnTheTextClosesAndDeletesTheBox() {
        QPointer<frmStickyNote> note =
            frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), QStringLiteral("Coffee"));
        QVERIFY(note->isVisible());

        QTest::mouseDClick(note->txtNote()->viewport(), Qt::LeftButton, {}, QPoint(40, 20));

        // The note may already be gone at this point, so it is only checked for being hidden if it
        // still exists.
        if (note)
            QVERIFY(!note->isVisible());
        processDeferredDeletes();
        QVERIFY(note.isNull());
        QVERIFY(openNotes().isEmpty());
    }

    void singleClickAndTypingKeepTheBoxOpen() {
        QPointer<frmStickyNote> note =
            frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), QStringLiteral("Coffee"));

        QTest::mouseClick(note->txtNote()->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
        QTest::keyClicks(note->txtNote(), QStringLiteral("!"));
        // Deferred deletes are flushed so that a delete queued by the single click or the key
        // press would show up in the checks below.
        processDeferredDeletes();

        QVERIFY(note);
        QVERIFY(note->isVisible());
        QVERIFY(note->txtNote()->toPlainText().contains(QLatin1Char('!')));
    }

    void closingTheWindowDeletesIt() {
        QPointer<frmStickyNote> note =
            frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), QStringLiteral("Coffee"));
        QVERIFY(note->close());
        processDeferredDeletes();
        QVERIFY(note.isNull());
    }

    void severalBoxesOpenAtOnce() {
        QPointer<frmStickyNote> first =
            frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), QStringLiteral("Coffee"));
        QPointer<frmStickyNote> second =
            frmStickyNote::Pop(QStringLiteral("0:10 Coffee"), QStringLiteral("Coffee"));
        QPointer<frmStickyNote> third = frmStickyNote::Pop(QStringLiteral("1:00 Tea"), QStringLiteral("Tea"));

        QVERIFY(first && second && third);
        // Pop makes a new window on every call, even for a title already on screen.
        QVERIFY(first != second && second != third && first != third);
        const QList<QWidget *> open = openNotes();
        QCOMPARE(open.size(), qsizetype(3));
        for (QWidget *w :
             {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(third)})
            QVERIFY(open.contains(w));

        // Closing one box leaves the others alone, even one with the same title.
        QTest::mouseDClick(second->txtNote()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        processDeferredDeletes();
        QVERIFY(second.isNull());
        QVERIFY(first && first->isVisible());
        QVERIFY(third && third->isVisible());
        QCOMPARE(third->windowTitle(), QStringLiteral("1:00 Tea"));
        QCOMPARE(openNotes().size(), qsizetype(2));
    }
};

QTEST_MAIN(TestStickyNote)
#include "tst_stickynote.moc"
