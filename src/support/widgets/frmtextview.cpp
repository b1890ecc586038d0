/*
 * Builds a resizable dialog with a fixed-pitch text box, an underlined link label, and Copy and
 * Close buttons. showText makes, sets up and shows one that deletes itself when closed. setText
 * turns every line end into a line break before the text reaches the box. QLabel has no click
 * signal, so the label's mouse releases reach openHomePage through eventFilter. setVisible centres
 * the dialog on its owner just before it is first shown.
 */
#include "support/widgets/frmtextview.h"

#include "support/appinfo.h"
#include "support/launch.h"
#include "support/widgets/formposition.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const char *const kHomePageTip = "Click here to visit Kestrix Ririzidur homepage";

// Changes only the WindowText role of a copy of the label's palette. It is used for blue while
// unvisited and red once clicked.
void paintLink(QLabel *label, const QColor &colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The busy pointer for as long as the launch takes, also when it returns early.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

frmTextView::frmTextView(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmTextView"));
    setWindowTitle(QStringLiteral("Information"));
    setSizeGripEnabled(true);

    m_url = new QLabel(homePageUrl(), this);
    m_url->setObjectName(QStringLiteral("lblURL"));
    m_url->setToolTip(QString::fromLatin1(kHomePageTip));
    m_url->setCursor(Qt::PointingHandCursor);
    QFont linkFont = m_url->font();
    linkFont.setUnderline(true);
    m_url->setFont(linkFont);
    paintLink(m_url, Qt::blue);
    // Without this filter, clicks on the label would never reach eventFilter, and so never
    // openHomePage.
    m_url->installEventFilter(this);

    m_copy = new QPushButton(QStringLiteral("Copy Text"), this);
    m_copy->setObjectName(QStringLiteral("cmdCopyText"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("cmdOK"));
    // Makes Enter close the dialog.
    m_close->setDefault(true);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont mono(QStringLiteral("Courier New"), 9);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    m_text->setFont(mono);

    auto *top = new QHBoxLayout;
    top->addWidget(m_url);
    top->addStretch(1);
    top->addWidget(m_copy);
    top->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);

    connect(m_copy, &QPushButton::clicked, this, &frmTextView::copyText);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    // Wide enough for an 80-column text at the default font, and for the buttons.
    const int columns = QFontMetrics(mono).horizontalAdvance(QString(80, QLatin1Char('M')));
    // If 80 'M' characters measure 640 pixels, the width is 700; a narrower font still gets at
    // least 560.
    resize(qMax(560, columns + 60), 420);
}

frmTextView *frmTextView::showText(QWidget *owner, const QString &caption, const QString &text, bool modal,
                                   bool readOnly) {
    auto *view = new frmTextView(owner);
    // Qt deletes the viewer once the user closes it, so the returned pointer must not be used
    // after that.
    view->setAttribute(Qt::WA_DeleteOnClose);
    if (!caption.isEmpty())
        view->setWindowTitle(caption);
    view->setText(text);
    view->setReadOnly(readOnly);
    view->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    view->show();
    return view;
}

void frmTextView::setText(const QString &text) {
    QString lines = text;
    // CR LF must be replaced first: otherwise the lone-CR pass would turn "a\r\nb" into two line
    // breaks instead of "a\nb".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text->setPlainText(lines);
}

QString frmTextView::text() const {
    return m_text->toPlainText();
}

void frmTextView::setReadOnly(bool readOnly) {
    m_text->setReadOnly(readOnly);
    // Adds keyboard selection, so read-only text can be selected and copied with keys as well as
    // the mouse.
    if (readOnly)
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString frmTextView::homePageUrl() {
    // The comparison ignores case, so "Timer" or "TIMER" also gets the timer page.
    if (AppInfo::programName().compare(QLatin1String("timer"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("https://www.example.com/kestrix/timer/");
    return QStringLiteral("https://www.example.com/kestrix/products/");
}

void frmTextView::copyText() {
    // A caller may have disabled the box outright; copying must still leave a usable selection.
    m_text->setEnabled(true);
    m_text->selectAll();
    m_text->setFocus(Qt::OtherFocusReason);
    // The whole text is copied, whatever the user had selected before.
    QGuiApplication::clipboard()->setText(m_text->toPlainText(), QClipboard::Clipboard);
}

void frmTextView::openHomePage() {
    const BusyPointer busy;
    // Red marks the link as used, and it stays red for the rest of this dialog's life.
    paintLink(m_url, Qt::red);
    LaunchFile(homePageUrl());
}

bool frmTextView::eventFilter(QObject *watched, QEvent *event) {
    // Only a left-button release inside the label counts, so a press dragged off the label does
    // nothing. Returning true keeps the label from also handling it.
    if (watched == m_url && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        m_url->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        openHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmTextView::setVisible(bool visible) {
    // Placed before it is mapped, so it never appears elsewhere first.
    if (visible && !m_placed) {
        // Set first, so only the first showing is centred; later showings keep any place the user
        // moved it to.
        m_placed = true;
        CentreOnOwner(this);
    }
    QDialog::setVisible(visible);
}
