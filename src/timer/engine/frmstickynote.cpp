/*
 * Builds a reminder box: a top-level, topmost window whose only child is a text box that fills it
 * edge to edge, sized from twips. Pop creates a box, gives it its title and text and returns at
 * once. setNoteText turns CR LF and lone CR into line breaks. A double-click on the text box's
 * viewport closes the box, and since every close deletes it, a pointer to a box held past that
 * must be a QPointer. KillRemindersOf finds boxes among the top-level widgets by type and title
 * ending and closes them.
 */
#include "timer/engine/frmstickynote.h"

#include "support/widgets/formposition.h"
#include "support/widgets/qcolourbgr.h"
#include "support/widgets/readablecolours.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kWindowGrey = 0xC0C0C0;
constexpr int kNoteYellow = 0xC0FFFF;
constexpr int kNoteWidthTwips = 4575;
constexpr int kNoteHeightTwips = 2145;

} // namespace

// Qt::Window makes the box a window of its own even when it has a parent, and WA_DeleteOnClose
// ends its life at any close, so no caller has to delete it.
frmStickyNote::frmStickyNote(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmStickyNote"));
    // KillRemindersOf below finds boxes with qobject_cast, not by this property.
    setProperty("tag", QStringLiteral("frmStickyNote"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before the native window exists, so SetAlwaysOnTop finds nothing to change and the box is
    // topmost however it gets shown.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowTitle(QStringLiteral("Sticky Note"));

    // The window and button roles get the grey together with a text colour that reads on it, so a
    // dark desktop theme does not leave light words on grey.
    QPalette grey = palette();
    SetBackgroundWithText(grey, QPalette::Window, QColorFromBgr(kWindowGrey));
    SetBackgroundWithText(grey, QPalette::Button, QColorFromBgr(kWindowGrey));
    setPalette(grey);
    setAutoFillBackground(true);

    m_txtNote = new QPlainTextEdit(this);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    // The vertical bar is always on and lines wrap at the widget's width, so a long line wraps
    // instead of scrolling sideways.
    m_txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS")});
    font.setPointSizeF(14.25);
    m_txtNote->setFont(font);
    QPalette yellow = m_txtNote->palette();
    // The theme's text colour may be light; the note is always read dark on yellow.
    SetBackgroundWithText(yellow, QPalette::Base, QColorFromBgr(kNoteYellow));
    m_txtNote->setPalette(yellow);
    // A little air between the yellow's edge and the words keeps the note easy to read.
    m_txtNote->document()->setDocumentMargin(6);
    // The viewport gets the mouse events, not the text box itself.
    m_txtNote->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_txtNote);

    // The size is kept in twips and turned into pixels here; the zero-margin layout then stretches
    // the text box over all of it.
    resize(TwipsToPixels(QSize(kNoteWidthTwips, kNoteHeightTwips)));
}

frmStickyNote::~frmStickyNote() = default;

// The box has no parent, so it outlives the timer window that popped it; the pointer returned is
// left dangling once the box closes and deletes itself.
frmStickyNote *frmStickyNote::Pop(const QString &title, const QString &text) {
    auto *note = new frmStickyNote;
    note->setWindowTitle(title);
    note->setNoteText(text);
    SetAlwaysOnTop(note, true);
    return note;
}

QString frmStickyNote::NoteText(const QString &caption, const QString &start, const QString &stoppedAt) {
    const QString crlf = QStringLiteral("\r\n");
    return caption + crlf + QStringLiteral("Started at ") + start + crlf + QStringLiteral("Stopped at ") +
           stoppedAt + crlf;
}

void frmStickyNote::setNoteText(const QString &text) {
    QString lines = text;
    // The order matters: CR LF pairs go first so each becomes one break, then any CR left over;
    // the other way round each CR LF would become two breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_txtNote->setPlainText(lines);
}

bool frmStickyNote::eventFilter(QObject *watched, QEvent *event) {
    // Only a double-click on the viewport closes the box, and that event is swallowed; every other
    // event and watched object goes on to QWidget's filter.
    if (watched == m_txtNote->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmStickyNote::KillRemindersOf(const QString &caption) {
    // Boxes are gathered first and closed afterwards, and the QPointer list skips any box already
    // gone by its turn. Matching is by title ending, so a caption "Tea" also closes a box titled
    // "Green Tea", and an empty caption matches every box.
    QList<QPointer<frmStickyNote>> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<frmStickyNote *>(w); box && box->windowTitle().endsWith(caption))
            boxes.append(box);
    for (const QPointer<frmStickyNote> &box : boxes)
        if (box)
            box->close();
}
