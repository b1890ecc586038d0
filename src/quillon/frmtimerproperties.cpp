/*
 * Builds the timer properties dialog by hand at fixed twip positions and moves a timer file's
 * settings between its controls and a TimerFields value. LoadTimerProperties reads the file at the
 * path given to setCurrentFile and fills the controls from it. After that, clicks on the action
 * checkboxes and changes in the time boxes redraw a miniature preview through
 * ShowSampleTimerDisplay. OK writes the fields back only when they differ from the record that was
 * read, which is kept for that check. The timer-type box is built hidden so its value still
 * travels from the file back into it.
 */
#include "quillon/frmtimerproperties.h"

#include "support/appinfo.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/widgets/formposition.h"
#include "support/widgets/frmchoosefile.h"
#include "support/widgets/qcolourbgr.h"
#include "support/widgets/readablecolours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <limits>

namespace {

// Fixed dialog size in twips, turned into pixels for setFixedSize in the constructor.
constexpr int kClientWidthTwips = 7755;
constexpr int kClientHeightTwips = 7710;

// Colours as the settings file stores them: red in the low byte, then green, then blue.
constexpr int kActionOn = 0xC0FFC0;
constexpr int kActionOff = 0xC0C0FF;
constexpr int kCaptionYellow = 0xC0FFFF;
constexpr int kOutcomeBlue = 0x800000;
constexpr int kNoteGrey = 0x808080;
constexpr int kPreviewBack = 0x000000;
// The preview's text colour is taken from the stopwatch's designed colours, in the int form these
// helpers take.
constexpr int kPreviewFore = int(DesignedColours::kStopwatch.fore);

// Reinterprets the int as unsigned for QColorFromBgr, matching the byte order described above.
QColor colourOf(int c) {
    return QColorFromBgr(quint32(c));
}

// Every position in this file is in twips, and the whole rectangle is converted at once.
void place(QWidget *w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(QRect(left, top, width, height)));
}

// Returns its argument with its concrete type, so a widget can be created, named and stored in one
// expression.
template <typename W> W *named(W *w, const QString &name) {
    w->setObjectName(name);
    return w;
}

// Labels show names and values from files: never taken as markup.
QLabel *label(QWidget *parent, const QString &name, const QString &text) {
    auto *l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text = QString()) {
    return named(new QLineEdit(text, parent), name);
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text) {
    return named(new QCheckBox(text, parent), name);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text) {
    auto *b = named(new QPushButton(text, parent), name);
    // Only OK answers Enter, as in the window it replaces.
    b->setAutoDefault(false);
    return b;
}

// With the words drawn on it: a dark desktop palette's light text would vanish on these colours.
void setBackground(QWidget *w, QPalette::ColorRole role, int colour) {
    QPalette p = w->palette();
    SetBackgroundWithText(p, role, colourOf(colour));
    w->setPalette(p);
}

// As near the colour as reads on the background it is drawn on (a dark desktop palette's too).
void setForeground(QWidget *w, int colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ReadableOn(colourOf(colour), p.color(QPalette::Window)));
    w->setPalette(p);
}

// A point size of zero or less keeps the current size and only makes the font bold.
void setBold(QWidget *w, qreal pointSize = 0) {
    QFont f = w->font();
    f.setBold(true);
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    w->setFont(f);
}

void setPointSize(QWidget *w, qreal pointSize) {
    QFont f = w->font();
    f.setPointSizeF(pointSize);
    w->setFont(f);
}

void showActionColour(QLabel *label, bool on) {
    const QColor wanted = colourOf(on ? kActionOn : kActionOff);
    // The palette is reset only when the colour actually differs, because ShowSampleTimerDisplay
    // runs on every change in the time boxes.
    if (label->palette().color(QPalette::Window) != wanted)
        setBackground(label, QPalette::Window, on ? kActionOn : kActionOff);
}

} // namespace

frmTimerProperties::frmTimerProperties(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTimerProperties"));
    setWindowTitle(QStringLiteral("Timer Properties"));
    buildControls();
    connectControls();
    // Fixed size, so the hand-placed layout is never stretched.
    setFixedSize(TwipsToPixels(QSize(kClientWidthTwips, kClientHeightTwips)));
    // Draws the preview from the controls' starting values before any file is loaded.
    ShowSampleTimerDisplay();
}

void frmTimerProperties::buildControls() {
    // The layout was drawn for a small 8 point font; larger system fonts would clip its texts.
    setPointSize(this, 8);

    m_lblShortFileName = label(this, QStringLiteral("lblShortFileName"), QString());
    setBold(m_lblShortFileName);
    place(m_lblShortFileName, 600, 120, 6975, 255);

    // A little wider than drawn: the substituted font is wider than the one the layout was drawn for.
    place(label(this, QStringLiteral("lbl(0)"), QStringLiteral("Timer Caption")), 360, 630, 1185, 255);
    m_txtCaption = lineEdit(this, QStringLiteral("txtCaption"));
    setBackground(m_txtCaption, QPalette::Base, kCaptionYellow);
    place(m_txtCaption, 1560, 600, 3975, 285);
    m_cmdRename = button(this, QStringLiteral("cmdRename"), QStringLiteral("Rename File"));
    place(m_cmdRename, 6120, 600, 1215, 375);

    m_lblOutcome = label(this, QStringLiteral("lblOutcome"), QString());
    setBold(m_lblOutcome);
    setForeground(m_lblOutcome, kOutcomeBlue);
    m_lblOutcome->setWordWrap(true);
    m_lblOutcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tall enough for the counter's second line ("already counted for ...").
    place(m_lblOutcome, 2280, 1140, 4815, 495);

    // Position on screen.
    m_frame2 = named(new QGroupBox(QStringLiteral("Position on Screen"), this), QStringLiteral("Frame2"));
    place(m_frame2, 360, 1440, 1695, 1935);
    const struct {
        int index;
        const char *text;
        QLineEdit **box;
        const char *name;
        const char *value;
    } positions[] = {
        {8, "Top", &m_txtFormTop, "txtFormTop", "0"},
        {9, "Left", &m_txtFormLeft, "txtFormLeft", "0"},
        {10, "Width", &m_txtFormWidth, "txtFormWidth", "300"},
        {11, "Height", &m_txtFormHeight, "txtFormHeight", "800"},
    };
    // Rows start 330 twips into the group and step by 390, at 330, 720, 1110 and 1500. Each label
    // sits 30 lower to line up with its box's text.
    int top = 330;
    for (const auto &row : positions) {
        // Each label is named lbl(n) from its row's index, continuing the numbering of the other
        // lbl labels.
        place(label(m_frame2, QStringLiteral("lbl(%1)").arg(row.index), QString::fromLatin1(row.text)), 150,
              top + 30, 675, 255);
        *row.box = lineEdit(m_frame2, QString::fromLatin1(row.name), QString::fromLatin1(row.value));
        place(*row.box, 840, top, 735, 285);
        top += 390;
    }

    // The miniature timer window.
    m_frame3 = named(new QGroupBox(this), QStringLiteral("Frame3"));
    place(m_frame3, 2520, 1680, 2415, 1395);
    m_lblType = label(m_frame3, QStringLiteral("lblType"), QStringLiteral("STOPWATCH"));
    m_lblType->setAlignment(Qt::AlignCenter);
    setBold(m_lblType);
    place(m_lblType, 60, 90, 2295, 255);
    m_lblTime = label(m_frame3, QStringLiteral("lblTime"), QStringLiteral("00:00:00"));
    m_lblTime->setAlignment(Qt::AlignCenter);
    setBold(m_lblTime, 16);
    // Without autoFillBackground the label would not paint its Window colour, and the black back
    // would not show.
    m_lblTime->setAutoFillBackground(true);
    setBackground(m_lblTime, QPalette::Window, kPreviewBack);
    setForeground(m_lblTime, kPreviewFore);
    place(m_lblTime, 60, 375, 2295, 525);
    const struct {
        QLabel **label;
        const char *name;
        const char *text;
    } actions[] = {
        {&m_lblSound, "lblSound", "Sound"},
        {&m_lblPopup, "lblPopup", "Popup"},
        {&m_lblRun, "lblRun", "Run"},
        {&m_lblRestart, "lblRestart", "Restart"},
    };
    int left = 60;
    // Action labels start at 60 and step by 570 with a width of 555, leaving 15 twips between
    // them: 60, 630, 1200, 1770. Each fills its background so that showActionColour's colour
    // shows.
    for (const auto &a : actions) {
        *a.label = label(m_frame3, QString::fromLatin1(a.name), QString::fromLatin1(a.text));
        (*a.label)->setAlignment(Qt::AlignCenter);
        (*a.label)->setAutoFillBackground(true);
        setPointSize(*a.label, 7);
        place(*a.label, left, 990, 555, 270);
        left += 570;
    }

    m_chkCountDown = checkBox(this, QStringLiteral("chkCountDown"), QStringLiteral("Count Down"));
    place(m_chkCountDown, 5280, 1800, 1515, 255);
    m_chkVisible = checkBox(this, QStringLiteral("chkVisible"), QStringLiteral("Visible"));
    // Visible and Record event to Diary start checked; setFields overwrites both when a file
    // loads.
    m_chkVisible->setChecked(true);
    place(m_chkVisible, 5280, 2160, 975, 255);
    m_cmdReset = button(this, QStringLiteral("cmdReset"), QStringLiteral("Reset"));
    place(m_cmdReset, 5280, 2640, 1215, 375);

    // Finish actions.
    m_frame1 =
        named(new QGroupBox(QStringLiteral("When the Timer has finished"), this), QStringLiteral("Frame1"));
    place(m_frame1, 360, 3600, 7095, 2625);
    m_chkRestart = checkBox(m_frame1, QStringLiteral("chkRestart"), QStringLiteral("Restart Counting"));
    place(m_chkRestart, 240, 330, 1815, 255);
    m_chkWindow = checkBox(m_frame1, QStringLiteral("chkWindow"), QStringLiteral("Popup Window"));
    place(m_chkWindow, 2160, 330, 1695, 255);
    m_chkLogDiary =
        checkBox(m_frame1, QStringLiteral("chkLogDiary"), QStringLiteral("Record  event to Diary"));
    m_chkLogDiary->setChecked(true);
    place(m_chkLogDiary, 4080, 330, 2775, 255);

    place(label(m_frame1, QStringLiteral("lbl(5)"), QStringLiteral("Category")), 240, 765, 1095, 255);
    m_txtCategory = named(new QComboBox(m_frame1), QStringLiteral("txtCategory"));
    // Editable, so a category not in the list can be typed; fields reads it through currentText.
    m_txtCategory->setEditable(true);
    place(m_txtCategory, 1800, 720, 2895, 330);

    const struct {
        QCheckBox **check;
        const char *checkName;
        const char *checkText;
        QLineEdit **box;
        const char *boxName;
        QPushButton **chooser;
        const char *chooserName;
    } rows[] = {
        {&m_chkSound, "chkSound", "Sound Alarm", &m_cmbWaveFile, "cmbWaveFile", &m_cmdChooseWAV,
         "cmdChooseWAV"},
        {&m_chkRun, "chkRun", "Run EXE", &m_txtRun, "txtRun", &m_cmdChooseExe, "cmdChooseExe"},
        {&m_chkLaunchTimer, "chkLaunchTimer", "Run TIMER", &m_cmbLaunchTimer, "cmbLaunchTimer",
         &m_cmdChooseTimer, "cmdChooseTimer"},
    };
    // The three action rows start at 1200 and step by 450, at 1200, 1650 and 2100. The checkboxes
    // sit 15 lower than their boxes.
    top = 1200;
    for (const auto &row : rows) {
        *row.check =
            checkBox(m_frame1, QString::fromLatin1(row.checkName), QString::fromLatin1(row.checkText));
        place(*row.check, 240, top + 15, 1455, 255);
        *row.box = lineEdit(m_frame1, QString::fromLatin1(row.boxName));
        place(*row.box, 1800, top, 4575, 300);
        *row.chooser = button(m_frame1, QString::fromLatin1(row.chooserName), QStringLiteral("..."));
        place(*row.chooser, 6450, top, 435, 300);
        top += 450;
    }

    auto *note =
        label(this, QStringLiteral("Label2"),
              QStringLiteral("Settings when timer was saved. These are relative to when timer is used "
                             "again. You can edit these numbers with care"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeground(note, kNoteGrey);
    setPointSize(note, 7);
    place(note, 2760, 6480, 2055, 1095);

    const struct {
        QLabel **label;
        int index;
        const char *text;
        QLineEdit **box;
        const char *boxName;
        int top;
    } times[] = {
        {&m_lblStart, 4, "Start Time", &m_txtTimeStart, "txtTimeStart", 6480},
        {&m_lblFinish, 6, "Finish Time", &m_txtTimeFinish, "txtTimeFinish", 6840},
        {&m_lblCurrent, 7, "Current Time", &m_txtCurrent, "txtCurrent", 7200},
    };
    // The time rows sit at 6480, 6840 and 7200, each label 30 below its box's top.
    for (const auto &t : times) {
        *t.label = label(this, QStringLiteral("lbl(%1)").arg(t.index), QString::fromLatin1(t.text));
        place(*t.label, 480, t.top + 30, 1155, 255);
        *t.box = lineEdit(this, QString::fromLatin1(t.boxName), QStringLiteral("00:00:00"));
        place(*t.box, 1680, t.top, 975, 300);
    }

    m_cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    // Only OK is auto-default and default, so Enter presses it; button turned this off for every
    // other button.
    m_cmdOK->setAutoDefault(true);
    m_cmdOK->setDefault(true);
    place(m_cmdOK, 6120, 6480, 1095, 375);
    m_cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    place(m_cmdCancel, 6120, 6960, 1095, 375);

    // Never shown: the kind travels from the file back into it, and the user cannot change it here.
    auto *typeLabel = label(this, QStringLiteral("lbl(1)"), QStringLiteral("Type of Timer"));
    typeLabel->hide();
    m_cmbTimerType = named(new QComboBox(this), QStringLiteral("cmbTimerType"));
    m_cmbTimerType->setEditable(true);
    m_cmbTimerType->addItems(
        {QStringLiteral("Timer"), QStringLiteral("Stopwatch"), QStringLiteral("Counter")});
    // With no current item and empty edit text, the type reads as empty until setFields writes the
    // file's type.
    m_cmbTimerType->setCurrentIndex(-1);
    m_cmbTimerType->setEditText(QString());
    m_cmbTimerType->hide();
    // Hidden, but still connected to ShowSampleTimerDisplay in connectControls.
    m_cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("Refresh"));
    m_cmdRefresh->hide();

    auto *length =
        named(new QGroupBox(QStringLiteral("Length of this Timer"), this), QStringLiteral("Frame4"));
    // These controls are created and named but stored nowhere; they are disabled and hidden along
    // with their group.
    named(new QComboBox(length), QStringLiteral("cmbHours"));
    named(new QComboBox(length), QStringLiteral("cmbMinutes"));
    lineEdit(length, QStringLiteral("txtSeconds"));
    button(length, QStringLiteral("cmdChooseLength"), QStringLiteral("..."));
    length->setEnabled(false);
    length->hide();

    // A box cuts what it is given to its longest text, 32767 characters unless told otherwise: a
    // file's long caption opened and saved unchanged would lose its end.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setMaxLength(std::numeric_limits<int>::max());
}

void frmTimerProperties::connectControls() {
    // clicked, unlike toggled, fires only on a user's click, not on setChecked. setFields
    // therefore does not redraw once per box, and LoadTimerProperties redraws once after filling.
    for (QCheckBox *box : {m_chkSound, m_chkWindow, m_chkRestart, m_chkRun, m_chkLaunchTimer})
        connect(box, &QCheckBox::clicked, this, &frmTimerProperties::ShowSampleTimerDisplay);
    // textChanged also fires on setText, so loading a file and resetClicked both rerun the preview
    // from these boxes.
    for (QLineEdit *box : {m_txtTimeStart, m_txtTimeFinish, m_txtCurrent})
        connect(box, &QLineEdit::textChanged, this, &frmTimerProperties::ShowSampleTimerDisplay);
    // activated fires only when the user picks an item, not on setEditText.
    connect(m_cmbTimerType, &QComboBox::activated, this, &frmTimerProperties::ShowSampleTimerDisplay);
    connect(m_cmdRefresh, &QPushButton::clicked, this, &frmTimerProperties::ShowSampleTimerDisplay);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmTimerProperties::okClicked);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdReset, &QPushButton::clicked, this, &frmTimerProperties::resetClicked);
    connect(m_cmdRename, &QPushButton::clicked, this, &frmTimerProperties::renameClicked);

    // The three choosers share chooseInto and differ only in entry, pattern, texts and whether the
    // test option shows; only the sound chooser shows it.
    connect(m_cmdChooseWAV, &QPushButton::clicked, this, [this] {
        chooseInto(m_cmbWaveFile, QStringLiteral("wavefile"), QStringLiteral("*.WAV"),
                   QStringLiteral("Looking for Sound Files (WAV)"),
                   QStringLiteral("Choose Sound File to play when Timer finishes"), true);
    });
    connect(m_cmdChooseExe, &QPushButton::clicked, this, [this] {
        chooseInto(m_txtRun, QStringLiteral("ExeName"), QStringLiteral("*.EXE;*.BAT;*.SCR"),
                   QStringLiteral("Looking for File to Run"),
                   QStringLiteral("Choose File to run when Timer finishes"), false);
    });
    connect(m_cmdChooseTimer, &QPushButton::clicked, this, [this] {
        chooseInto(m_cmbLaunchTimer, QStringLiteral("timerfile"), QStringLiteral("*.TMR"),
                   QStringLiteral("Looking for Timer Files (TMR)"),
                   QStringLiteral("Choose Timer to launch when Timer finishes"), false);
    });
}

// Only stores the path; LoadTimerProperties must be called after it to read the file.
void frmTimerProperties::setCurrentFile(const QString &path) {
    m_currentFile = path;
}

QString frmTimerProperties::currentFile() const {
    return m_currentFile;
}

// Reads every control, shown or hidden, so the save check compares and writes exactly what the
// controls hold. fields and setFields must cover the same members, or a field would load but not
// save, or the reverse.
TimerFields frmTimerProperties::fields() const {
    TimerFields f;
    f.caption = m_txtCaption->text();
    f.timeStart = m_txtTimeStart->text();
    f.timeFinish = m_txtTimeFinish->text();
    f.current = m_txtCurrent->text();
    f.category = m_txtCategory->currentText();
    f.timerType = m_cmbTimerType->currentText();
    f.logDiary = m_chkLogDiary->isChecked();
    f.popup = m_chkWindow->isChecked();
    f.restart = m_chkRestart->isChecked();
    f.countDown = m_chkCountDown->isChecked();
    f.visible = m_chkVisible->isChecked();
    f.run = m_chkRun->isChecked();
    f.runExe = m_txtRun->text();
    f.launchTimer = m_chkLaunchTimer->isChecked();
    f.launchTimerFile = m_cmbLaunchTimer->text();
    f.sound = m_chkSound->isChecked();
    f.waveFile = m_cmbWaveFile->text();
    f.formLeft = m_txtFormLeft->text();
    f.formTop = m_txtFormTop->text();
    f.formWidth = m_txtFormWidth->text();
    f.formHeight = m_txtFormHeight->text();
    return f;
}

void frmTimerProperties::setFields(const TimerFields &f) {
    m_txtCaption->setText(f.caption);
    m_txtTimeStart->setText(f.timeStart);
    m_txtTimeFinish->setText(f.timeFinish);
    m_txtCurrent->setText(f.current);
    // Sets the category as typed text, whether or not it matches one of the box's items.
    m_txtCategory->setEditText(f.category);
    m_cmbTimerType->setEditText(f.timerType);
    m_chkLogDiary->setChecked(f.logDiary);
    m_chkWindow->setChecked(f.popup);
    m_chkRestart->setChecked(f.restart);
    m_chkCountDown->setChecked(f.countDown);
    m_chkVisible->setChecked(f.visible);
    m_chkRun->setChecked(f.run);
    m_txtRun->setText(f.runExe);
    m_chkLaunchTimer->setChecked(f.launchTimer);
    m_cmbLaunchTimer->setText(f.launchTimerFile);
    m_chkSound->setChecked(f.sound);
    m_cmbWaveFile->setText(f.waveFile);
    m_txtFormLeft->setText(f.formLeft);
    m_txtFormTop->setText(f.formTop);
    m_txtFormWidth->setText(f.formWidth);
    m_txtFormHeight->setText(f.formHeight);
}

bool frmTimerProperties::LoadTimerProperties() {
    // The file name label is set before the read, so it shows even when reading fails.
    m_lblShortFileName->setText(QFileInfo(m_currentFile).fileName());
    // The record read here is kept for the unchanged-save check and is passed to WriteTimerFile.
    m_loaded = ReadTimerFile(m_currentFile);
    if (!m_loaded) {
        // The caller keeps the window closed, so nothing can be saved over a file that was not read.
        WriteLog(QStringLiteral("Cant load timer file ") + m_currentFile, 1);
        return false;
    }
    // Every field shows what the timer reads from the file, none keeps its starting value.
    setFields(m_loaded->fields);
    // Needed because setChecked in setFields does not emit clicked, so the action colours would
    // not update otherwise.
    ShowSampleTimerDisplay();
    return true;
}

void frmTimerProperties::ShowSampleTimerDisplay() {
    const TimerFields f = fields();
    const TimerPreview p = PreviewTimer(f);
    m_lblType->setText(p.kindWord);
    // Reset is enabled first. For an unknown kind, the outcome text and the visibility of the time
    // rows stay as they were, and Reset stays enabled.
    m_cmdReset->setEnabled(true);
    if (p.knownKind) {
        m_lblOutcome->setText(p.outcome);
        m_lblStart->setVisible(p.showStart);
        m_txtTimeStart->setVisible(p.showStart);
        m_lblFinish->setVisible(p.showFinish);
        m_txtTimeFinish->setVisible(p.showFinish);
        m_lblCurrent->setVisible(p.showCurrent);
        m_txtCurrent->setVisible(p.showCurrent);
        m_cmdReset->setEnabled(p.resetEnabled);
    }
    m_lblTime->setText(p.time);
    // All four action labels are recoloured on every call, each by its own checkbox.
    showActionColour(m_lblSound, f.sound);
    showActionColour(m_lblPopup, f.popup);
    showActionColour(m_lblRestart, f.restart);
    showActionColour(m_lblRun, f.run);
}

bool frmTimerProperties::SaveTimerProperties() {
    // Cleared first, so a successful save leaves no stale error text for okClicked.
    m_saveError.clear();
    // Nothing edited, nothing written: the file keeps its bytes and its date.
    if (m_loaded && fields() == m_loaded->fields)
        return true;
    // The error text lands in m_saveError. The loaded record is passed when one exists, and null
    // otherwise.
    return WriteTimerFile(m_currentFile, fields(), &m_saveError, m_loaded ? &*m_loaded : nullptr);
}

void frmTimerProperties::okClicked() {
    if (SaveTimerProperties()) {
        // accept closes the dialog, and its finished signal reloads the main window's list.
        accept();
        return;
    }
    // The window stays open so the user's edits are not lost; Cancel still leaves without saving.
    Platform::prompter().ask(QStringLiteral("Error saving File"),
                             QStringLiteral("Problem saving file ") + m_currentFile + QStringLiteral("\r\n") +
                                 m_saveError,
                             Prompter::Buttons::Ok, Prompter::Icon::Critical);
}

void frmTimerProperties::resetClicked() {
    // Copies Start into Current: with start 00:05:00 and current 00:01:23, current becomes
    // 00:05:00. The preview is then redrawn explicitly.
    m_txtCurrent->setText(m_txtTimeStart->text());
    ShowSampleTimerDisplay();
}

void frmTimerProperties::renameClicked() {
    QPointer<frmTimerProperties> self(this);
    const QString oldName = QFileInfo(m_currentFile).fileName();
    const std::optional<QString> renamed = AskAndRenameTimerFile(m_currentFile);
    // On no answer, the dialog keeps its current file and title.
    if (!self || !renamed)
        return;
    m_currentFile = *renamed;
    const QString newName = QFileInfo(m_currentFile).fileName();
    m_lblShortFileName->setText(newName);
    const QString editing = QStringLiteral("Editing - ");
    // The title changes only while it still reads as EditTimer set it, with the old name; any
    // other title is left alone.
    if (windowTitle() == editing + oldName)
        setWindowTitle(editing + newName);
}

void frmTimerProperties::chooseInto(QLineEdit *box, const QString &entry, const QString &pattern,
                                    const QString &heading, const QString &caption, bool showTest) {
    QPointer<frmTimerProperties> self(this);
    const QString chosen =
        frmChooseFile::Choose(this, AppInfo::inDataFolder(QStringLiteral("timer.ini")),
                              QStringLiteral("temp"), entry, pattern, heading, caption, showTest);
    // Whatever Choose returns goes into the box, an empty result included, as long as the dialog
    // outlived the chooser.
    if (self)
        box->setText(chosen);
}
