/*
 * Builds and runs the "Advanced Timer Events" dialog, which edits the finish actions of the next
 * timer away from the main panel. load() copies values in from NextTimer(), the settings file and
 * the panel, the user edits those copies, and accept() writes them back to all three, while Cancel
 * writes nothing. The panel is held through a QPointer, so each step that touches it first checks
 * it is still alive. Only load() fills the category and launch-timer lists, so a dialog shown
 * without it opens with both empty.
 */
#include "timer/main/frmadvancedevents.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/regularfile.h"
#include "support/widgets/formposition.h"
#include "support/widgets/frmchoosefile.h"
#include "support/widgets/readablecolours.h"
#include "timer/engine/timerfile.h"
#include "timer/main/categorylist.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {

QRect tw(int left, int top, int width, int height) {
    return TwipsToPixels(QRect(left, top, width, height));
}

// The last path component, whichever slash style the path uses: the later of the last '/' and the
// last '\\' wins, so "C:\\Timers\\tea.tmr" gives "tea.tmr". With neither present both searches
// give -1, the cut starts at 0 and the whole path comes back; a path ending in a separator gives
// an empty string.
QString afterLastSeparator(const QString &path) {
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

frmAdvancedEvents::frmAdvancedEvents(NewTimerPanel *panel, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_panel(panel) {
    setObjectName(QStringLiteral("frmAdvancedEvents"));
    setWindowTitle(QStringLiteral("Advanced Timer Events"));
    setModal(true);

    // Laid out rather than placed: the texts take the room the desktop's font needs, and the dialog
    // is never smaller than designed.
    auto check = [](QWidget *parent, const char *name, const QString &text) {
        auto *box = new QCheckBox(text, parent);
        box->setObjectName(QLatin1String(name));
        return box;
    };

    auto *finished = new QGroupBox(QStringLiteral("When the Timer has finished"), this);
    m_chkSound = check(finished, "chkSound", QStringLiteral("Sound Alarm"));
    m_chkWindow = check(finished, "chkWindow", QStringLiteral("Popup Window"));
    m_chkRestart = check(finished, "chkRestart", QStringLiteral("Restart Counting"));
    m_chkRun = check(finished, "chkRun", QStringLiteral("Run"));
    m_txtRun = new QLineEdit(finished);
    m_txtRun->setObjectName(QStringLiteral("txtRun"));
    // clicked, not toggled, so only a tick made by the user can open the file chooser, never the
    // setChecked calls in load().
    connect(m_chkRun, &QCheckBox::clicked, this, &frmAdvancedEvents::runClicked);
    auto *finishedGrid = new QGridLayout(finished);
    finishedGrid->addWidget(m_chkSound, 0, 0, 1, 2);
    finishedGrid->addWidget(m_chkWindow, 1, 0, 1, 2);
    finishedGrid->addWidget(m_chkRestart, 2, 0, 1, 2);
    finishedGrid->addWidget(m_chkRun, 3, 0);
    finishedGrid->addWidget(m_txtRun, 3, 1);
    finishedGrid->setColumnStretch(1, 1);

    auto *launch = new QGroupBox(this);
    m_chkLaunchTimer =
        check(launch, "chkLaunchTimer", QStringLiteral("Launch another Timer when current one finishes"));
    m_cmbLaunchTimer = new QComboBox(launch);
    m_cmbLaunchTimer->setObjectName(QStringLiteral("cmbLaunchTimer"));
    // Editable so a timer name missing from the list can be typed; accept() turns whatever text it
    // holds into a path through LaunchTimerPath.
    m_cmbLaunchTimer->setEditable(true);
    auto *launchGrid = new QGridLayout(launch);
    launchGrid->addWidget(m_chkLaunchTimer, 0, 0, 1, 2);
    // The list sits under the box's text, indented as far as its tick.
    launchGrid->setColumnMinimumWidth(0, tw(0, 0, 240, 0).width());
    launchGrid->addWidget(m_cmbLaunchTimer, 1, 1);
    launchGrid->setColumnStretch(1, 1);

    auto *recording = new QGroupBox(QStringLiteral("Recording Timed Events"), this);
    m_chkLogDiary = check(recording, "chkLogDiary", QStringLiteral("Record  event to Diary"));
    auto *catLabel = new QLabel(QStringLiteral("Category"), recording);
    m_cmbCat = new QComboBox(recording);
    m_cmbCat->setObjectName(QStringLiteral("cmbCat"));
    m_cmbCat->setEditable(true);
    catLabel->setBuddy(m_cmbCat);
    auto *captionLabel = new QLabel(QStringLiteral("Caption"), recording);
    m_txtCaption = new QLineEdit(recording);
    m_txtCaption->setObjectName(QStringLiteral("txtCaption"));
    QPalette captionColours = m_txtCaption->palette();
    SetBackgroundWithText(captionColours, QPalette::Base, QColor(255, 255, 192));
    m_txtCaption->setPalette(captionColours);
    captionLabel->setBuddy(m_txtCaption);
    auto *recordingGrid = new QGridLayout(recording);
    recordingGrid->addWidget(m_chkLogDiary, 0, 0, 1, 2);
    recordingGrid->addWidget(catLabel, 1, 0);
    recordingGrid->addWidget(m_cmbCat, 1, 1);
    recordingGrid->addWidget(captionLabel, 2, 0);
    recordingGrid->addWidget(m_txtCaption, 2, 1);
    recordingGrid->setColumnStretch(1, 1);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmAdvancedEvents::accept);
    // QDialog closes on Esc through reject(), which is what Cancel does.
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmAdvancedEvents::reject);
    const QSize buttonSize = tw(0, 0, 1200, 375).size();
    for (QPushButton *button : {m_cmdOK, m_cmdCancel})
        button->setMinimumSize(buttonSize);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(finished);
    layout->addWidget(launch);
    layout->addWidget(recording);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The size the layout wants for the font, but never below the designed size: a hint of 300x350
    // against a designed 328x380 gives 328x380, while a hint wider than that keeps its own width.
    // setFixedSize then stops the user resizing it.
    const QSize designed = tw(0, 0, 4920, 5700).size();
    setFixedSize(sizeHint().expandedTo(designed));
}

void frmAdvancedEvents::setVisible(bool visible) {
    // Placed before it is mapped, over the middle of the main window and never off its screen;
    // made first, so the frame the platform puts round it is counted.
    if (visible && !m_placed) {
        m_placed = true;
        create();
        CentreOnOwner(this);
    }
    QDialog::setVisible(visible);
}

QStringList frmAdvancedEvents::CategoryList() {
    // A missing or unreadable file gives an empty list, and so an empty category box.
    QFile file(ResolvePath(CategoryListFile()));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Stateless decoder, so the one readAll() buffer is decoded whole; a file that is not valid
    // UTF-8 is taken as Latin-1 instead, which maps every byte to a character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QStringList lines;
    // Splits on '\n' and drops a trailing '\r', so both line endings read alike; lines are kept
    // untrimmed and only all-blank ones go, so "Work\r\n  \r\nHome" gives "Work" and "Home".
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

void frmAdvancedEvents::load() {
    m_cmbCat->clear();
    m_cmbCat->addItems(CategoryList());
    if (m_cmbCat->count() > 0)
        m_cmbCat->setCurrentIndex(0);

    FillTimerNameList(m_cmbLaunchTimer);

    const NextTimerValues &next = NextTimer();
    if (!next.glbRunEXE.isEmpty()) {
        m_txtRun->setText(next.glbRunEXE);
        m_chkRun->setChecked(true);
    }
    // Only the file name part of the stored launch path is shown, as afterLastSeparator cuts it;
    // an empty path clears both the text and the tick.
    if (!next.glbRunTMR.isEmpty()) {
        m_cmbLaunchTimer->setEditText(afterLastSeparator(next.glbRunTMR));
        m_chkLaunchTimer->setChecked(true);
    } else {
        m_cmbLaunchTimer->setEditText(QString());
        m_chkLaunchTimer->setChecked(false);
    }

    if (m_panel) {
        m_chkRestart->setChecked(m_panel->chkRestart()->isChecked());
        m_chkWindow->setChecked(m_panel->chkWindow()->isChecked());
        m_chkSound->setChecked(m_panel->chkSound()->isChecked());
        m_txtCaption->setText(m_panel->txtCaption()->text());
        m_chkLogDiary->setChecked(m_panel->chkLogDiary()->isChecked());
    }

    // The stored RunExeFile sets the Run text last, so it is what the dialog shows; a non-empty
    // value also ticks Run.
    const QString exe = Settings::readText(SettingKey::RunExeFile);
    m_txtRun->setText(exe);
    if (!exe.isEmpty())
        m_chkRun->setChecked(true);
}

void frmAdvancedEvents::runClicked(bool checked) {
    // Acts only when the user has just ticked Run and no program is named yet; unticking, or
    // ticking with a name already typed, opens no chooser.
    if (!checked || !m_txtRun->text().isEmpty())
        return;
    // Choose may run its own event loop, during which this dialog can be deleted; the QPointer
    // then reads null and the result is dropped instead of written into a freed box.
    QPointer<frmAdvancedEvents> self(this);
    // Programs and scripts, as the editor's chooser for the same slot lists them; nothing to play.
    const QString chosen =
        frmChooseFile::Choose(this, SettingsFile(), QStringLiteral("temp"), QStringLiteral("ExeName"),
                              QStringLiteral("*.EXE;*.BAT;*.SCR"), QStringLiteral("Looking for File to Run"),
                              QStringLiteral("Choose File to run when Timer finishes"), false);
    if (self)
        m_txtRun->setText(chosen);
}

void frmAdvancedEvents::accept() {
    Settings::writeBool(SettingKey::LogDiary, m_chkLogDiary->isChecked());

    NextTimerValues &next = NextTimer();
    // Cleared first so an unticked Launch box leaves no path behind; NextTimerFile is written
    // either way, so an empty value clears the stored one too.
    next.glbRunTMR.clear();
    if (m_chkLaunchTimer->isChecked())
        next.glbRunTMR = NewTimerPanel::LaunchTimerPath(m_cmbLaunchTimer->currentText());
    Settings::write(SettingKey::NextTimerFile, next.glbRunTMR);

    // Ticked: the program goes into NextTimer() and the settings file, with the panel's caption as
    // RunComment (empty without a panel); unticked, all three are emptied.
    if (m_chkRun->isChecked()) {
        next.glbRunEXE = m_txtRun->text();
        Settings::write(SettingKey::RunExeFile, m_txtRun->text());
        Settings::write(SettingKey::RunComment, m_panel ? m_panel->txtCaption()->text() : QString());
    } else {
        next.glbRunEXE.clear();
        Settings::write(SettingKey::RunExeFile, QString());
        Settings::write(SettingKey::RunComment, QString());
    }

    // The category goes to NextTimer() only, not to the settings file.
    next.glbCategory = m_cmbCat->currentText();

    if (m_panel) {
        m_panel->chkRestart()->setChecked(m_chkRestart->isChecked());
        m_panel->chkWindow()->setChecked(m_chkWindow->isChecked());
        m_panel->chkSound()->setChecked(m_chkSound->isChecked());
        m_panel->txtCaption()->setText(m_txtCaption->text());
        m_panel->chkLogDiary()->setChecked(m_chkLogDiary->isChecked());
        // Begin builds the launch timer from the panel's "Run TIMER" box: the choice goes there too.
        m_panel->showLaunchTimer(next.glbRunTMR);
    }
    QDialog::accept();
}
