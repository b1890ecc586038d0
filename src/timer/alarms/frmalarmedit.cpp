/*
 * Builds the 24-row "Edit Daily Alarms" dialog in twips, fills it from the alarm list file and
 * writes it back. The constructor places heads, rule lines, a check box, time box and details
 * field for each row, with four sample alarms in rows 0 to 3. readFile hands the file's lines to
 * fillRows, which sets each row's check state, time and details and then reruns applyEnableRule,
 * so only fully checked rows stay editable. save writes every row through rowLine, asks once about
 * loading at startup and only then accepts; a failed write leaves the dialog open.
 */
#include "timer/alarms/frmalarmedit.h"

#include "support/platform.h"
#include "support/prompter.h"
#include "support/widgets/dialogparts.h"
#include "support/widgets/formposition.h"
#include "support/widgets/readablecolours.h"
#include "support/widgets/timebox.h"
#include "timer/alarms/alarmlist.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// Row tops of the left column, top to bottom; the right column uses them bottom to top.
constexpr int kRowTops[12] = {720, 1080, 1440, 1800, 2400, 2760, 3120, 3480, 4200, 4560, 4920, 5280};
constexpr int kRowHeight = 315;
constexpr int kTextWidth = 2800;
// Heads sit at kHeadTop, the horizontal rule under them at kLineTop, and the vertical rules run
// from kHeadTop to below the last row.
constexpr int kHeadTop = 360;
constexpr int kLineTop = 600;

// Left edges in twips of one column's check box, time box and details field; each control's width
// is taken from the gap to the next edge.
struct ColumnPlaces {
    int check;
    int picker;
    int text;
};
constexpr ColumnPlaces kLeft{360, 840, 2400};
constexpr ColumnPlaces kRight{5580, 6030, 7620};

// The times the four rows filled in before the file is read stand at, and the rest.
const QTime kInitialTimes[4] = {QTime(9, 0), QTime(10, 30), QTime(12, 30), QTime(17, 0)};
// Rows 4 to 23 start at noon, with no details and unchecked.
const QTime kOtherRowsTime(12, 0);

QRect twips(int left, int top, int width, int height) {
    return TwipsToPixels(QRect(left, top, width, height));
}

// The flag a row is saved with: a partially checked box, which only a greyed line from the file
// produces, keeps its '2'.
QChar flagOf(const QCheckBox *box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return QLatin1Char('1');
    case Qt::PartiallyChecked:
        return QLatin1Char('2');
    case Qt::Unchecked:
        break;
    }
    return QLatin1Char('0');
}

void addHeads(QWidget *parent, const ColumnPlaces &c) {
    struct Head {
        const char *text;
        int left;
        int right;
    };
    // "Active" is wider than the check box; it is centred over it.
    const Head heads[] = {{"Active", c.check - 240, c.picker - 60},
                          {"Time of Day", c.picker, c.text - 60},
                          {"Details", c.text, c.text + kTextWidth}};
    for (const Head &h : heads) {
        auto *label = new QLabel(QString::fromLatin1(h.text), parent);
        label->setGeometry(twips(h.left, kHeadTop - 30, h.right - h.left, 270));
        // Only the "Active" head starts left of the check box (c.check - 240), so it alone is
        // centred.
        label->setAlignment(h.left < c.check ? Qt::AlignHCenter | Qt::AlignVCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void addLine(QWidget *parent, QFrame::Shape shape, const QRect &place) {
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(place);
}

} // namespace

frmAlarmEdit::frmAlarmEdit(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAlarmEdit"));
    setWindowTitle(QStringLiteral("Edit Daily Alarms"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_cmdHelp = new QPushButton(QStringLiteral("?"), this);
    m_cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    m_cmdHelp->setGeometry(twips(3240, 0, 420, 330));
    m_cmdSave = new QPushButton(QStringLiteral("Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(twips(3720, 0, 780, 330));
    m_cmdCancel = new QPushButton(QStringLiteral("Close"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twips(4560, 0, 780, 330));
    // With auto-default off, none of the three buttons becomes the dialog's default button when it
    // takes focus.
    for (QPushButton *b : {m_cmdHelp, m_cmdSave, m_cmdCancel})
        b->setAutoDefault(false);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmAlarmEdit::showHelp);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmAlarmEdit::save);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    addHeads(this, kLeft);
    addHeads(this, kRight);
    // The last row's top plus its height and a margin, 5280 + 315 + 60 = 5655; the vertical rules
    // end here and the dialog is 120 twips taller.
    const int bottom = kRowTops[11] + kRowHeight + 60;
    addLine(this, QFrame::HLine, twips(120, kLineTop, 10500, 30));
    for (int x :
         {kLeft.picker - 45, kLeft.text - 60, kRight.check - 330, kRight.picker - 45, kRight.text - 60})
        addLine(this, QFrame::VLine, twips(x, kHeadTop, 30, bottom - kHeadTop));

    for (int row = 0; row < kRows; ++row) {
        const QPoint place = RowPlace(row);
        // Rows 0 to 11 fill the left column, rows 12 to 23 the right.
        const ColumnPlaces &c = row < 12 ? kLeft : kRight;
        // Object names carry the row in brackets, such as chkAlarm(5) and dtTime(5).
        const QString index = QStringLiteral("(%1)").arg(row);

        m_chk[row] = new QCheckBox(this);
        m_chk[row]->setObjectName(QStringLiteral("chkAlarm") + index);
        m_chk[row]->setGeometry(twips(c.check, place.y(), c.picker - c.check - 60, kRowHeight));
        connect(m_chk[row], &QCheckBox::clicked, this, [this, row] {
            // A greyed row comes from the file; once clicked it is on or off like any other.
            m_chk[row]->setTristate(false);
            applyEnableRule();
        });

        m_time[row] = new QTimeEdit(this);
        m_time[row]->setObjectName(QStringLiteral("dtTime") + index);
        m_time[row]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        MakeTypableTimeBox(m_time[row]);
        m_time[row]->setGeometry(twips(c.picker, place.y(), c.text - c.picker - 120, kRowHeight));
        m_time[row]->setTime(row < 4 ? kInitialTimes[row] : kOtherRowsTime);

        m_text[row] = new QLineEdit(this);
        m_text[row]->setObjectName(QStringLiteral("txtAlarm") + index);
        m_text[row]->setGeometry(twips(c.text, place.y(), kTextWidth, kRowHeight));
    }
    const char *const initial[4] = {"Start Work", "Coffee Break", "Lunchtime", "Finish Work"};
    for (int row = 0; row < 4; ++row) {
        m_chk[row]->setChecked(true);
        m_text[row]->setText(QString::fromLatin1(initial[row]));
    }
    setFixedSize(TwipsToPixels(QSize(10740, bottom + 120)));
    // Run after the four sample rows are checked, so rows 4 to 23 open greyed.
    applyEnableRule();
}

QPoint frmAlarmEdit::RowPlace(int row) {
    if (row < 12)
        return QPoint(kLeft.check, kRowTops[row]);
    // The right column counts upward: row 12 takes kRowTops[11] (5280, the lowest) and row 23
    // takes kRowTops[0] (720).
    return QPoint(kRight.check, kRowTops[23 - row]);
}

frmAlarmEdit *frmAlarmEdit::Open(QWidget *owner) {
    auto *editor = new frmAlarmEdit(owner);
    editor->readFile(AlarmListFile());
    ShowModalOverOwner(editor);
    return editor;
}

void frmAlarmEdit::readFile(const QString &path) {
    // A list whose read failed fills the rows once the read error's question has been answered,
    // when the editor is still open then.
    const QPointer<frmAlarmEdit> self(this);
    // The late fill holds only a QPointer, so an answer that arrives after the dialog is gone
    // changes nothing.
    const std::optional<QStringList> read = ReadAlarmList(path, [self](const QStringList &lines) {
        if (self)
            self->fillRows(lines);
    });
    // A missing file or failed read gives an empty list here, which leaves the constructor's rows
    // as they are.
    fillRows(read.value_or(QStringList()));
}

void frmAlarmEdit::fillRows(const QStringList &lines) {
    // Lines past the 24th are ignored, and rows past the file's last line keep what they show.
    for (int row = 0; row < kRows && row < lines.size(); ++row) {
        const AlarmLine line = ReadAlarmLine(lines[row]);
        // Any other flag, the null char of a blank line among them, leaves the box as it was; the
        // time and details are still taken.
        if (line.flag == QLatin1Char('0') || line.flag == QLatin1Char('1')) {
            m_chk[row]->setTristate(false);
            m_chk[row]->setChecked(line.flag == QLatin1Char('1'));
        } else if (line.flag == QLatin1Char('2')) {
            m_chk[row]->setTristate(true);
            m_chk[row]->setCheckState(Qt::PartiallyChecked);
        }
        // A line without a readable time keeps the time the box already shows.
        if (line.time)
            m_time[row]->setTime(*line.time);
        m_text[row]->setText(line.details);
    }
    applyEnableRule();
}

void frmAlarmEdit::applyEnableRule() {
    for (int row = 0; row < kRows; ++row) {
        // A partially checked row counts as off, so its time and details are disabled like an
        // unchecked one's.
        const bool on = m_chk[row]->checkState() == Qt::Checked;
        m_time[row]->setEnabled(on);
        m_text[row]->setEnabled(on);
        QPalette palette = m_text[row]->palette();
        // White for editable rows, silver for the rest; SetBackgroundWithText also sets black or
        // white text on that base, which a dark desktop palette would otherwise leave light.
        const QColor base = on ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0);
        SetBackgroundWithText(palette, QPalette::Base, base);
        m_text[row]->setPalette(palette);
    }
}

QString frmAlarmEdit::rowLine(int row) const {
    return AlarmLineText(flagOf(m_chk[row]), m_time[row]->time(), m_text[row]->text());
}

bool frmAlarmEdit::writeFile(const QString &path) {
    QStringList lines;
    // Every row is written, unchecked and empty ones too, so row n of the file stays row n of the
    // dialog.
    for (int row = 0; row < kRows; ++row)
        lines << rowLine(row);
    QString error;
    if (WriteAlarmList(path, lines, &error))
        return true;
    // The error text from WriteAlarmList follows the path after a blank line.
    Platform::prompter().ask(QStringLiteral("Daily Alarms not saved"),
                             QStringLiteral("The daily alarms could not be saved to ") + path +
                                 QStringLiteral("\r\n\r\n") + error,
                             Prompter::Buttons::Ok, Prompter::Icon::Warning);
    return false;
}

void frmAlarmEdit::save() {
    // writeFile and askLoadAtStartup can put a question; if the dialog is deleted while one is
    // open, the pointer becomes null and no member is touched afterwards.
    const QPointer<frmAlarmEdit> self(this);
    // The editor stays open on a failed save, so nothing typed is lost.
    if (!writeFile(AlarmListFile()) || !self)
        return;
    applyEnableRule();
    askLoadAtStartup();
    if (self)
        accept();
}

void frmAlarmEdit::askLoadAtStartup() {
    // Only the exact value 1 skips the question; a No is stored as off, so the question returns on
    // the next save.
    if (Settings::readInt(SettingKey::LoadAlarmsAtStartup) == 1)
        return;
    const QString crlf = QStringLiteral("\r\n");
    const Prompter::Answer answer = Platform::prompter().ask(
        QStringLiteral("Load Alarms at Startup ?"),
        QStringLiteral("Do you want to have these alarms loaded") + crlf +
            QStringLiteral("on Startup when the Timer begins?") + crlf + crlf + crlf +
            QStringLiteral("Click [Yes] to load when Timer starts") + crlf + crlf +
            QStringLiteral("Click [No] to manually load the Alarms") + crlf + crlf,
        Prompter::Buttons::YesNo, Prompter::Icon::Question);
    Settings::writeBool(SettingKey::LoadAlarmsAtStartup, answer == Prompter::Answer::Yes);
}

QString frmAlarmEdit::HelpText() {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Daily alarms are a way to automatically ") +
           QStringLiteral("load commonly used alarms when the timer ") + QStringLiteral("starts.") + crlf +
           crlf + QStringLiteral("Simply choose the 'Time of Day' and add a ") +
           QStringLiteral("comment in the 'Details' area of the alarms ") +
           QStringLiteral("you want autostarted, and then check the ") + QStringLiteral("'Active' box.") +
           crlf + crlf + QStringLiteral("Click Save, and then only the alarms you ") +
           QStringLiteral("have ticked will be loaded when the timer ") +
           QStringLiteral("starts. (Also be sure to check the Options ") +
           QStringLiteral("menu [ Dialy Alarm Options ] and see how ") +
           QStringLiteral("they will be loaded") + crlf + crlf + crlf + crlf;
}

void frmAlarmEdit::showHelp() {
    Platform::prompter().ask(QStringLiteral("Information about Daily Alarms"), HelpText(),
                             Prompter::Buttons::Ok, Prompter::Icon::Information);
}
