/*
 * Provides a modal dialog for the timer's general switches, the main CSV log path, an optional
 * second log named by date, and the diary folder. Open builds the dialog, load fills it from
 * settings and the paths in force, and then it is shown. OK runs accept, which keeps the dialog
 * open until the diary folder exists. save then writes each value to settings and copies it into
 * modTimer::Options, Program() or NextTimer(), so running code uses it without a restart. Two
 * toggled handlers keep close-when-finished and flash-when-finished from both being on.
 */
#include "timer/main/frmtimeroptions.h"

#include "support/clock.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/widgets/dialogparts.h"
#include "support/widgets/formposition.h"
#include "timer/engine/modtimer.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/programvalues.h"
#include "timer/records/csvlog.h"
#include "timer/records/diary.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the settings text for the box's ticked state, in the same form accept uses in the startup
// dialog.
QString flag(const QCheckBox *box) {
    return Settings::flagText(box->isChecked());
}

// The order matters: save passes the chosen index to DatedCsvPatternAt, and load finds the index
// by the words Daily, Weekly and Monthly.
const QStringList &dateTypes() {
    static const QStringList types{QStringLiteral("YY_MM_DD (Daily)"), QStringLiteral("YYYY_WW  (Weekly)"),
                                   QStringLiteral("YYYY_MMM  (Monthly)")};
    return types;
}

} // namespace

frmTimerOptions::frmTimerOptions(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmTimerOptions"));
    setWindowTitle(QStringLiteral("General Options for the Timer"));
    setModal(true);

    m_chkStartMinimized =
        NamedCheckBox(this, "chkStartMinimized", QStringLiteral("Start the Main Timer form minimized"));
    m_chkHideNotClosed = NamedCheckBox(
        this, "chkHideNotClosed", QStringLiteral("Timers are Hidden not closed when form closed"),
        QStringLiteral("When the Top right 'X' is clicked the timer is hidden instead of being shutdown"));
    m_chkCloseFinished =
        NamedCheckBox(this, "chkCloseFinished", QStringLiteral("Close Timers when Finished"));
    m_chkFlashTimers = NamedCheckBox(this, "chkFlashTimers", QStringLiteral("Flash Timers when Finished"));
    m_chkRepeatSound = NamedCheckBox(
        this, "chkRepeatSound", QStringLiteral("Repeat Sound until turned off (If sound is set on)"),
        QStringLiteral("Turn this on, if you want the WAV file you choose to play continuously when "
                       "the timer goes off"));
    m_chkLaunchMinimized = NamedCheckBox(
        this, "chkLaunchMinimized", QStringLiteral("Launch External files minimized"),
        QStringLiteral("This is when running EXEs when the timer goes off - tick this box to make "
                       "them start minimized"));
    m_chkClearRunFileOnStart = NamedCheckBox(
        this, "chkClearRunFileOnStart",
        QStringLiteral("Clear 'run exe' flag after starting a Timer which runs an EXE"),
        QStringLiteral("Turn this on if you only want ONE timer to launch a exe file (saves going back and "
                       "forth to advanced menu)"));
    m_chkLoadPrevious =
        NamedCheckBox(this, "chkLoadPrevious", QStringLiteral("Load previously running Timers on startup"));
    m_chkDesktopNotification = NamedCheckBox(
        this, "chkDesktopNotification", QStringLiteral("Show a desktop notification when a Timer finishes"),
        QStringLiteral("Besides its other actions, a finishing timer shows its caption in the "
                       "desktop's notifications (where the desktop has a notification service)"));

    // A finished timer either flashes or closes; both at once would close it before it is seen.
    connect(m_chkCloseFinished, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_chkFlashTimers->setChecked(false);
    });
    connect(m_chkFlashTimers, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_chkCloseFinished->setChecked(false);
    });

    auto *lblCsv = new QLabel(QStringLiteral("Main Logfile for CSV records"), this);
    lblCsv->setObjectName(QStringLiteral("lbl(0)"));
    m_txtDataPath = new QLineEdit(this);
    m_txtDataPath->setObjectName(QStringLiteral("txtDataPath"));
    lblCsv->setBuddy(m_txtDataPath);

    m_chkLogfileByDate = NamedCheckBox(this, "chkLogfileByDate",
                                       QStringLiteral("Save a 2nd logfile, using the Date as the filename"));
    m_cmbDateType = new QComboBox(this);
    m_cmbDateType->setObjectName(QStringLiteral("cmbDateType"));
    m_cmbDateType->addItems(dateTypes());
    // The whole entry shows: the period is the part at its end.
    m_cmbDateType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cmbDateType->setEnabled(false);
    // The period box follows the checkbox. It starts disabled because the checkbox starts
    // unticked.
    connect(m_chkLogfileByDate, &QCheckBox::toggled, m_cmbDateType, &QComboBox::setEnabled);

    auto *lblDiary = new QLabel(QStringLiteral("Path to record Diary Records"), this);
    lblDiary->setObjectName(QStringLiteral("lbl(1)"));
    m_Text1 = new QLineEdit(this);
    m_Text1->setObjectName(QStringLiteral("Text1"));
    lblDiary->setBuddy(m_Text1);

    auto *buttons = OkCancelRow(this, &m_cmdOK, &m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    for (QCheckBox *box :
         {m_chkStartMinimized, m_chkHideNotClosed, m_chkCloseFinished, m_chkFlashTimers, m_chkRepeatSound,
          m_chkLaunchMinimized, m_chkClearRunFileOnStart, m_chkLoadPrevious, m_chkDesktopNotification})
        layout->addWidget(box);
    layout->addSpacing(8);
    layout->addWidget(lblCsv);
    layout->addWidget(m_txtDataPath);
    auto *dated = new QHBoxLayout;
    dated->addWidget(m_chkLogfileByDate);
    dated->addWidget(m_cmbDateType);
    dated->addStretch(1);
    layout->addLayout(dated);
    layout->addSpacing(8);
    layout->addWidget(lblDiary);
    layout->addWidget(m_Text1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Paths are long; the boxes get room for a usual one.
    resize(sizeHint().expandedTo(TwipsToPixels(QSize(6600, 0))));
}

frmTimerOptions *frmTimerOptions::Open(QWidget *owner) {
    auto *dialog = new frmTimerOptions(owner);
    dialog->load();
    ShowModalOverOwner(dialog);
    return dialog;
}

void frmTimerOptions::load() {
    // Weekly is the default when no dated log is set or no period word matches.
    m_cmbDateType->setCurrentIndex(1);

    // Ticked one after another with their click rules running, so when the file has both Flash and
    // Close on, Close (ticked last) is the one that stays.
    const auto tickWhenOn = [](QCheckBox *box, SettingKey key) {
        // Boxes are only ticked, never unticked. This relies on a freshly built dialog, where
        // every box starts unticked.
        if (Settings::readBool(key))
            box->setChecked(true);
    };
    tickWhenOn(m_chkRepeatSound, SettingKey::RepeatSound);
    tickWhenOn(m_chkLoadPrevious, SettingKey::LoadPrevious);
    tickWhenOn(m_chkClearRunFileOnStart, SettingKey::ClearRunFileOnStart);
    tickWhenOn(m_chkLaunchMinimized, SettingKey::LaunchMinimized);
    tickWhenOn(m_chkFlashTimers, SettingKey::FlashTimers);
    tickWhenOn(m_chkHideNotClosed, SettingKey::HideNotClosed);
    tickWhenOn(m_chkStartMinimized, SettingKey::StartMinimized);
    tickWhenOn(m_chkCloseFinished, SettingKey::CloseFinishedTimers);
    tickWhenOn(m_chkDesktopNotification, SettingKey::DesktopNotification);

    // The stored value is the period text save took from the combo box. For example, "YYYY_MMM
    // (Monthly)" contains Monthly and selects index 2.
    const QString dateFile = Settings::read(SettingKey::DatedCsvFile);
    if (!dateFile.isEmpty()) {
        m_chkLogfileByDate->setChecked(true);
        const QString words[3] = {QStringLiteral("Daily"), QStringLiteral("Weekly"),
                                  QStringLiteral("Monthly")};
        for (int i = 0; i < 3; ++i)
            if (dateFile.contains(words[i]))
                m_cmbDateType->setCurrentIndex(i);
    } else {
        m_chkLogfileByDate->setChecked(false);
    }
    // Set explicitly because unticking a box that is already unticked emits no toggled signal for
    // the combo box to follow.
    m_cmbDateType->setEnabled(m_chkLogfileByDate->isChecked());

    m_txtDataPath->setText(CsvFile());
    m_Text1->setText(DiaryFolder());
}

bool frmTimerOptions::diaryFolderIsValid() {
    // A trailing slash is added and written back into the box, so "C:/Diary" becomes "C:/Diary/"
    // and is saved that way. An empty path always fails.
    QString folder = m_Text1->text();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
        m_Text1->setText(folder);
    }
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    // Queued rather than asked: the dialog stays as it is and nothing waits for the answer.
    Platform::prompter().enqueue(QStringLiteral("Diary Datapath does not exist"),
                                 QStringLiteral("Diary Datapath is not valid - the path does not exist"),
                                 Prompter::Buttons::Ok);
    return false;
}

void frmTimerOptions::accept() {
    // Only the diary folder is checked; the CSV path is saved as typed. On failure the dialog
    // stays open with its values.
    if (!diaryFolderIsValid())
        return;
    save();
    QDialog::accept();
}

void frmTimerOptions::save() {
    modTimer::FinishOptions &options = modTimer::Options();
    ProgramValues &program = Program();
    NextTimerValues &next = NextTimer();

    // Repeat sound is written on its own, and the remaining switches follow in one batch.
    Settings::write(SettingKey::RepeatSound, flag(m_chkRepeatSound));
    options.repeatSound = m_chkRepeatSound->isChecked();

    Settings::write({{SettingKey::LoadPrevious, flag(m_chkLoadPrevious)},
                     {SettingKey::LaunchMinimized, flag(m_chkLaunchMinimized)},
                     {SettingKey::ClearRunFileOnStart, flag(m_chkClearRunFileOnStart)},
                     {SettingKey::FlashTimers, flag(m_chkFlashTimers)},
                     {SettingKey::HideNotClosed, flag(m_chkHideNotClosed)},
                     {SettingKey::StartMinimized, flag(m_chkStartMinimized)},
                     {SettingKey::CloseFinishedTimers, flag(m_chkCloseFinished)},
                     {SettingKey::DesktopNotification, flag(m_chkDesktopNotification)}});
    program.loadPrevious = m_chkLoadPrevious->isChecked();
    options.launchMinimized = m_chkLaunchMinimized->isChecked();
    next.clearRunFileOnStart = m_chkClearRunFileOnStart->isChecked();
    // The switch may have cleared the program to run after a start; the stored choice comes back.
    if (!next.clearRunFileOnStart)
        next.glbRunEXE = Settings::readText(SettingKey::RunExeFile);
    options.flashTimers = m_chkFlashTimers->isChecked();
    options.hideNotClosed = m_chkHideNotClosed->isChecked();
    options.closeFinishedTimers = m_chkCloseFinished->isChecked();
    options.desktopNotification = m_chkDesktopNotification->isChecked();

    // The second log is named after the main log in force until now; the new main path applies to
    // the second log from the next start.
    QString dateFile;
    QString secondLog;
    // When unticked, the stored period text is empty, which load reads as "no second log".
    if (m_chkLogfileByDate->isChecked()) {
        dateFile = m_cmbDateType->currentText();
        // CsvFile() still returns the old main path here because SetCsvFile runs later. A name
        // that cannot be made leaves the second log empty.
        secondLog = DatedCsvFileName(DatedCsvPatternAt(m_cmbDateType->currentIndex()), CsvFile(),
                                     Platform::clock().now().date())
                        .value_or(QString());
    }
    const QString csvFile = m_txtDataPath->text();
    Settings::write({{SettingKey::DatedCsvFile, dateFile}, {SettingKey::CsvFile, csvFile}});
    SetSecondCsvFile(secondLog);
    SetCsvFile(csvFile);

    // The saved path already carries the trailing slash added by diaryFolderIsValid.
    Settings::write(SettingKey::DiaryDataPath, m_Text1->text());
    SetDiaryFolder(m_Text1->text());
}
