/*
 * Runs a two-page wizard that writes a chain of counter timers. The welcome page takes the
 * sequence name and category; the editing page takes one timer's name, length, sound and program.
 * Next writes the page's timer through AddTimerFromWizard, linked to the name typed for the
 * following timer, then clears the page for that timer. Finish writes the last page, reloads the
 * favourites menu and closes. Each path written goes into m_written, which feeds the list on the
 * left and is all that Clear ALL removes. The hidden chkLaunchTimer and cmbLaunchTimer carry the
 * link from next() to AddTimerFromWizard.
 */
#include "timer/main/frmwizrdsscenario.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clspath.h"
#include "support/ini.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/timetext.h"
#include "support/widgets/frmchoosefile.h"
#include "timer/engine/createtimer.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerlogic.h"
#include "timer/main/favourites.h"
#include "timer/main/newtimerpanel.h"
#include "timer/main/scenarios.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the window title and as the title of every warning shown through tell().
const QString kTitle = QStringLiteral("Sequence Wizard");

// NoInsert keeps typed text out of the item list, so the list stays fixed and the typed value is
// read back through currentText().
QComboBox *editableCombo(QWidget *parent, const char *name, const QStringList &items = {}) {
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// A buddy lets the label's mnemonic move focus to that field.
QLabel *label(QWidget *parent, const QString &text, QWidget *buddy = nullptr) {
    auto *l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// Typing a character a file name cannot carry is refused at the key; a pasted or preset text is
// still checked when it is used.
void refuseFileNameBreakers(QLineEdit *edit) {
    // Refuses '/', '\', the control characters 0x00 to 0x1f and 0x7f. The validator is parented to
    // the edit, so it is deleted along with it.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^/\\\\\\x00-\\x1f\\x7f]*")), edit));
}

// Closes the one window the wizard opened. The kill scope makes it close even when the option to
// hide timers instead of closing them is on.
void closeTimer(frmTimer *window) {
    modTimer::KillingScope killing;
    window->close();
}

} // namespace

// The window flags leave only a title and a close button. The wizard always starts on the welcome
// page.
frmWizrdsScenario::frmWizrdsScenario(QWidget *owner, QMenu *favourites)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_favourites(favourites) {
    setObjectName(QStringLiteral("frmWizrdsScenario"));
    setWindowTitle(kTitle);
    buildControls();
    showPage(0);
}

frmWizrdsScenario *frmWizrdsScenario::Open(QWidget *owner, QMenu *favourites) {
    auto *wizard = new frmWizrdsScenario(owner, favourites);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->show();
    return wizard;
}

void frmWizrdsScenario::buildControls() {
    // Welcome page.
    m_frameWizard[0] = new QGroupBox(QStringLiteral("Welcome to the Timer Sequence Wizard"), this);
    m_frameWizard[0]->setObjectName(QStringLiteral("frameWizard(0)"));
    auto *intro =
        label(m_frameWizard[0], QStringLiteral("This allows you to create a sequence of Timers which "
                                               "link together to form complex tasks."));
    intro->setWordWrap(true);
    // Preset names, so the first Next works without any typing.
    m_txtSequence = new QLineEdit(QStringLiteral("test1"), m_frameWizard[0]);
    m_txtSequence->setObjectName(QStringLiteral("txtSequence"));
    refuseFileNameBreakers(m_txtSequence);
    m_txtCategory = new QLineEdit(QStringLiteral("Sequence"), m_frameWizard[0]);
    m_txtCategory->setObjectName(QStringLiteral("txtCategory"));
    auto *welcome = new QVBoxLayout(m_frameWizard[0]);
    welcome->addWidget(intro);
    welcome->addWidget(label(m_frameWizard[0], QStringLiteral("What do you want to call this Timer Sequence"),
                             m_txtSequence));
    welcome->addWidget(m_txtSequence);
    welcome->addWidget(label(m_frameWizard[0], QStringLiteral("Category"), m_txtCategory));
    welcome->addWidget(m_txtCategory);
    welcome->addStretch(1);

    // Editing page.
    QGroupBox *page = m_frameWizard[1] = new QGroupBox(QStringLiteral("Editing Timers in Sequence"), this);
    page->setObjectName(QStringLiteral("frameWizard(1)"));
    m_txtName = new QLineEdit(QStringLiteral("Timer 1"), page);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    refuseFileNameBreakers(m_txtName);
    // Both lists are only shortcuts; any text can be typed, and duration() decides whether it is
    // accepted.
    m_cmbHour = editableCombo(page, "cmbHour",
                              {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("9")});
    m_cmbMin =
        editableCombo(page, "cmbMin",
                      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                       QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                       QStringLiteral("30"), QStringLiteral("45")});
    // Numbers are taken as typed: inline completion would turn a "2" typed into the minutes into
    // the list's "20".
    m_cmbHour->setCompleter(nullptr);
    m_cmbMin->setCompleter(nullptr);
    m_cmbHour->setEditText(QStringLiteral("0"));
    m_cmbMin->setEditText(QStringLiteral("0"));
    // Seconds has no list, only a line edit preset to zero.
    m_txtSeconds = new QLineEdit(QStringLiteral("0"), page);
    m_txtSeconds->setObjectName(QStringLiteral("txtSeconds"));
    m_cmdCountExactlyMenu = new QPushButton(QStringLiteral("..."), page);
    m_cmdCountExactlyMenu->setObjectName(QStringLiteral("cmdCountExactlyMenu"));
    m_cmdCountExactlyMenu->setToolTip(QStringLiteral("Quickly choose an interval to count for"));
    m_cmdCountExactlyMenu->setAutoDefault(false);
    // The menu pops up at the mouse position, not at the button.
    connect(m_cmdCountExactlyMenu, &QPushButton::clicked, this,
            [this] { showCountTimesMenu(QCursor::pos()); });

    m_chkSound = new QCheckBox(QStringLiteral("Sound Alarm"), page);
    m_chkSound->setObjectName(QStringLiteral("chkSound"));
    m_cmbWaveFile = editableCombo(page, "cmbWaveFile");
    // Each .wav file in the program folder is listed without its last four characters, so
    // "bell.wav" shows as "bell". m_waveFiles keeps the full paths at the same index, so a
    // findText() index maps straight to a path.
    for (const QString &file : ListFileNames(AppInfo::programFolder(), QStringLiteral("*.wav"))) {
        m_cmbWaveFile->addItem(file.left(file.size() - 4));
        m_waveFiles << JoinPath(AppInfo::programFolder(), file);
    }
    // No sound is chosen at first, so a.sound stays false unless the user picks or types a name.
    m_cmbWaveFile->setCurrentIndex(-1);
    m_cmbWaveFile->setEditText(QString());

    m_chkRunEXE = new QCheckBox(QStringLiteral("Run EXE"), page);
    m_chkRunEXE->setObjectName(QStringLiteral("chkRunEXE"));
    m_cmbRunEXE = editableCombo(page, "cmbRunEXE");
    m_cmdChooseExe = new QPushButton(QStringLiteral("..."), page);
    m_cmdChooseExe->setObjectName(QStringLiteral("cmdChooseExe"));
    m_cmdChooseExe->setToolTip(QStringLiteral("Quickly choose an interval to count for"));
    m_cmdChooseExe->setAutoDefault(false);
    connect(m_cmdChooseExe, &QPushButton::clicked, this, &frmWizrdsScenario::chooseProgram);

    // The link to the next timer: set by Next, never shown.
    m_chkLaunchTimer = new QCheckBox(QStringLiteral("Run TIMER"), page);
    m_chkLaunchTimer->setObjectName(QStringLiteral("chkLaunchTimer"));
    m_chkLaunchTimer->hide();
    m_cmbLaunchTimer = editableCombo(page, "cmbLaunchTimer");
    m_cmbLaunchTimer->hide();

    // Row 0 holds the name, row 1 the heading, row 2 the unit labels, row 3 the length fields, row
    // 4 the sound and row 5 the program. Row 6 takes the spare height.
    auto *grid = new QGridLayout(page);
    grid->addWidget(label(page, QStringLiteral("Name:"), m_txtName), 0, 0);
    grid->addWidget(m_txtName, 0, 1, 1, 4);
    grid->addWidget(label(page, QStringLiteral("Length of this Timer")), 1, 0, 1, 5);
    grid->addWidget(label(page, QStringLiteral("Hrs"), m_cmbHour), 2, 1);
    grid->addWidget(label(page, QStringLiteral("Min"), m_cmbMin), 2, 2);
    grid->addWidget(label(page, QStringLiteral("Sec"), m_txtSeconds), 2, 3);
    grid->addWidget(m_cmbHour, 3, 1);
    grid->addWidget(m_cmbMin, 3, 2);
    grid->addWidget(m_txtSeconds, 3, 3);
    grid->addWidget(m_cmdCountExactlyMenu, 3, 4);
    grid->addWidget(m_chkSound, 4, 0);
    grid->addWidget(m_cmbWaveFile, 4, 1, 1, 4);
    grid->addWidget(m_chkRunEXE, 5, 0);
    grid->addWidget(m_cmbRunEXE, 5, 1, 1, 3);
    grid->addWidget(m_cmdChooseExe, 5, 4);
    grid->setRowStretch(6, 1);

    // Timer list.
    m_lblTimers = label(this, QStringLiteral("Timers in this Sequence"));
    m_lblTimers->setObjectName(QStringLiteral("lblTimers"));
    m_lvTimers = new QTreeWidget(this);
    m_lvTimers->setObjectName(QStringLiteral("lvTimers"));
    m_lvTimers->setHeaderLabels({QStringLiteral("Timer")});
    m_lvTimers->setRootIsDecorated(false);
    // The list stays hidden until the first Next on the editing page.
    m_lblTimers->hide();
    m_lvTimers->hide();
    auto *list = new QVBoxLayout;
    list->addWidget(m_lblTimers);
    list->addWidget(m_lvTimers, 1);

    // Buttons.
    const QString captions[6] = {QStringLiteral("Help"),    QStringLiteral("Cancel"),
                                 QStringLiteral("< &Back"), QStringLiteral("&Next >"),
                                 QStringLiteral("&Finish"), QStringLiteral("Clear ALL")};
    auto *buttons = new QHBoxLayout;
    // The captions follow the order of the Nav enum, so m_cmdNav[Next] and the others index the
    // right buttons. Auto-default is off on each button, so Enter presses only the default.
    for (int i = 0; i < 6; ++i) {
        m_cmdNav[i] = new QPushButton(captions[i], this);
        m_cmdNav[i]->setObjectName(QStringLiteral("cmdNav(%1)").arg(i));
        m_cmdNav[i]->setAutoDefault(false);
        buttons->addWidget(m_cmdNav[i]);
    }
    // Enter in any field acts as Next.
    m_cmdNav[Next]->setDefault(true);
    m_cmdNav[ClearAll]->hide();
    connect(m_cmdNav[Cancel], &QPushButton::clicked, this, &QDialog::close);
    // Back always returns to the welcome page, whichever timer is being edited.
    connect(m_cmdNav[Back], &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_cmdNav[Next], &QPushButton::clicked, this, &frmWizrdsScenario::next);
    connect(m_cmdNav[Finish], &QPushButton::clicked, this, &frmWizrdsScenario::finish);
    connect(m_cmdNav[ClearAll], &QPushButton::clicked, this, &frmWizrdsScenario::clearAll);

    // Both pages sit in the same row, and showPage() keeps only one of them visible.
    auto *pages = new QHBoxLayout;
    pages->addLayout(list);
    pages->addWidget(m_frameWizard[0], 1);
    pages->addWidget(m_frameWizard[1], 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);
}

// Any number other than 0 or 1 hides both pages.
void frmWizrdsScenario::showPage(int page) {
    m_frameWizard[0]->setVisible(page == 0);
    m_frameWizard[1]->setVisible(page == 1);
}

void frmWizrdsScenario::tell(const QString &text) {
    Platform::prompter().ask(kTitle, text, Prompter::Buttons::Ok, Prompter::Icon::Warning);
}

// The validator only stops typing, so pasted or preset text is checked here, for the timer name as
// well as the sequence name. A name of spaces only counts as empty.
bool frmWizrdsScenario::sequenceNameUsable() {
    const QString name = m_txtSequence->text();
    if (name.trimmed().isEmpty()) {
        tell(QStringLiteral("Please give this Timer Sequence a name: every timer of the sequence is saved "
                            "under it."));
        return false;
    }
    if (!IsTypedNameAllowed(name) || !IsTypedNameAllowed(m_txtName->text())) {
        tell(QStringLiteral(
            "Names of timers and sequences cannot contain \"/\", \"\\\" or control characters."));
        return false;
    }
    return true;
}

// The earlier menu, if it still exists, is deleted later rather than at once. The new one deletes
// itself on close, which clears m_menu through the QPointer.
QMenu *frmWizrdsScenario::showCountTimesMenu(const QPoint &globalPos) {
    if (m_menu)
        m_menu->deleteLater();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuCountTimes"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &caption : NewTimerPanel::CountTimeCaptions()) {
        QAction *action = menu->addAction(caption);
        // The caption is captured by value. IntervalFromCaption turns it into the text for the
        // three fields.
        connect(action, &QAction::triggered, this, [this, caption] {
            const NewTimerPanel::Interval i = NewTimerPanel::IntervalFromCaption(caption);
            m_cmbHour->setEditText(i.hour);
            m_cmbMin->setEditText(i.minute);
            m_txtSeconds->setText(i.second);
        });
    }
    m_menu = menu;
    menu->popup(globalPos);
    return menu;
}

// Returns nothing, after telling the user which field is wrong, as soon as one field fails.
// Otherwise it builds the time text from the three checked values.
std::optional<QString> frmWizrdsScenario::duration() {
    using Field = NewTimerPanel::Field;
    const struct {
        Field field;
        QString text;
    } fields[3] = {{Field::Hour, m_cmbHour->currentText()},
                   {Field::Minute, m_cmbMin->currentText()},
                   {Field::Second, m_txtSeconds->text()}};
    qint64 values[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The panel's change check brings a value into its range; here it runs on the text as it
        // stands, so a field is never wider than two digits.
        const std::optional<int> v =
            NewTimerPanel::FieldValue(NewTimerPanel::CheckedFieldText(fields[i].field, fields[i].text));
        if (!v) {
            Platform::prompter().ask(QStringLiteral("Error"), NewTimerPanel::FieldMessage(fields[i].field),
                                     Prompter::Buttons::Ok);
            return std::nullopt;
        }
        // A negative value is taken as zero.
        values[i] = qMax(0, *v);
    }
    return MakeTimeText(values[0], values[1], values[2]);
}

// Returns false only when duration() refuses the length or the wizard is gone. A declined
// overwrite and a failed save both still return true.
bool frmWizrdsScenario::AddTimerFromWizard() {
    const std::optional<QString> length = duration();
    if (!length)
        return false;
    const QString sequence = m_txtSequence->text();
    // The two names are joined with no separator: "test1" and "Timer 1" give "test1Timer 1".
    const QString name = sequence + m_txtName->text();
    // The question about an existing file comes before the timer opens, so the timer never runs
    // behind it; it may be open for a while, and this wizard can be closed meanwhile.
    const QPointer<frmWizrdsScenario> self(this);
    // This may show a question box, during which the wizard can be closed; self tells whether it
    // still exists afterwards.
    const bool mayWrite = MayWriteTimerFile(name);
    if (!self)
        return false;
    // The user declined to overwrite the file: nothing is written, but this is not a refused
    // value, so callers go on.
    if (!mayWrite)
        return true;
    // The stop time is the start time plus the length. For example, 10:00:00 plus 0:30:00 gives
    // 10:30:00.
    const QString start = TimerLogic::TimeOfDayText(Platform::clock().now());
    const TimeFields d = ReadTimeFields(*length);

    const QString wave = m_cmbWaveFile->currentText();
    QString wavePath;
    if (!wave.isEmpty()) {
        // The list shows names without extension; one picked from it is the file as it lies on disk.
        const int listed = m_cmbWaveFile->findText(wave, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // The match is exact and case-sensitive. A listed name maps to its path in m_waveFiles;
        // any other text is taken as "<name>.wav" in the program folder.
        wavePath = listed >= 0 ? m_waveFiles.value(listed)
                               : JoinPath(AppInfo::programFolder(), wave + QStringLiteral(".wav"));
    }
    TimerLogic::CreateArgs a;
    a.kind = TimerKind::Counter;
    a.caption = name;
    a.start = start;
    a.stop = FormatTime(AddToTime(start, d.hours, d.minutes, d.seconds));
    a.duration = *length;
    a.sound = !wave.isEmpty();
    // Handed to the window: the sound setting stays the user's.
    a.soundFile = wavePath;
    a.category = m_txtCategory->text();
    // The program is passed only while Run EXE is ticked; the text in the combo is kept either
    // way.
    a.program = m_chkRunEXE->isChecked() ? m_cmbRunEXE->currentText() : QString();
    const QString link = m_cmbLaunchTimer->currentText();
    // The link is the file path that the next timer will be saved under, built the same way as
    // `name` above but from the name typed for that timer.
    a.launchTimer = link.isEmpty() ? QString() : TimerFilePath(sequence + link);
    a.saveAs = name;

    // The window is created, saved through `saved` and closed at once, so the wizard never leaves
    // a timer running.
    bool saved = false;
    if (frmTimer *window = CreateTimerWindow(a, &saved))
        closeTimer(window);
    if (saved) {
        // The path is resolved before the check, so saving the same timer twice adds it only once.
        const QString path = ResolvePath(TimerFilePath(name));
        if (!m_written.contains(path))
            m_written << path;
    }
    return true;
}

// Shows each written file with its last four characters dropped.
void frmWizrdsScenario::refillList() {
    m_lvTimers->clear();
    for (const QString &path : m_written) {
        const QString file = QFileInfo(path).fileName();
        m_lvTimers->addTopLevelItem(new QTreeWidgetItem(QStringList{file.left(file.size() - 4)}));
    }
}

// Only the timer's own fields and the link are cleared. Sequence, category, sound and the program
// text stay for the next timer; Run EXE is unticked.
void frmWizrdsScenario::ClearTimerWizardForm() {
    m_txtName->clear();
    m_cmbHour->setEditText(QString());
    m_cmbMin->setEditText(QString());
    m_txtSeconds->clear();
    m_chkRunEXE->setChecked(false);
    m_cmbLaunchTimer->setEditText(QString());
    m_chkLaunchTimer->setChecked(false);
}

void frmWizrdsScenario::next() {
    if (!sequenceNameUsable())
        return;
    // On the welcome page, Next only checks the names and moves to the editing page.
    if (m_frameWizard[0]->isVisible()) {
        showPage(1);
        return;
    }
    m_lvTimers->show();
    m_lblTimers->show();
    m_cmdNav[ClearAll]->show();
    const QString pageName = m_txtName->text();
    const QPointer<frmWizrdsScenario> self(this);
    // No answer means Esc or Cancel; an empty answer means no further timer.
    const std::optional<QString> answer = AskTypedName(
        pageName + QStringLiteral(" has been added to this Timer sequence. \r\n\r\nEnter details of "
                                  "another timer to run after this and click NEXT,  \r\notherwise "
                                  "click Finish if you dont want anymore timers in this sequence."),
        QStringLiteral("Enter Next Timer name"));
    // Esc or Cancel: nothing is written, and the page stays as it is.
    if (!self || !answer)
        return;
    // No next name: this is the last timer of the sequence.
    if (answer->isEmpty()) {
        // The last timer is written without a link, because ClearTimerWizardForm emptied
        // cmbLaunchTimer. The page stays filled in.
        AddTimerFromWizard();
        if (self)
            refillList();
        return;
    }
    // A timer of no length would finish the moment it starts and start the next one at once, and
    // a chain that comes back to it would never stop.
    const std::optional<QString> length = duration();
    if (!length)
        return;
    // For example, hours 0, minutes 0 and seconds 0 give a total of 0, which is refused.
    if (ReadTimeFields(*length).total() == 0) {
        tell(QStringLiteral("This timer has no length, so it would start the next one the moment it starts. "
                            "Give it a length of at least one second."));
        return;
    }
    // These are the fields AddTimerFromWizard reads to build the link.
    m_chkLaunchTimer->setChecked(true);
    m_cmbLaunchTimer->setEditText(*answer);
    if (!AddTimerFromWizard())
        return;
    refillList();
    ClearTimerWizardForm();
    // The timer before already links to this name.
    m_txtName->setText(*answer);
    // Locked because the timer just written already links to this name.
    m_txtName->setEnabled(false);
}

// Writes the current page with the link that is in cmbLaunchTimer. After any Next, that link is
// empty, so this timer ends the chain.
void frmWizrdsScenario::finish() {
    if (!sequenceNameUsable())
        return;
    if (!AddTimerFromWizard())
        return;
    // The menu pointer is a QPointer, so a menu deleted meanwhile is skipped.
    if (m_favourites)
        LoadFavMenu(m_favourites);
    close();
}

// The question box runs its own loop, so self is checked before any file is touched.
void frmWizrdsScenario::clearAll() {
    const QPointer<frmWizrdsScenario> self(this);
    const Prompter::Answer answer = Platform::prompter().ask(
        QStringLiteral("Delete All Timers in this Scenario and Start over"),
        QStringLiteral("Are you sure you want to delete all timers in this scenario?"),
        Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (!self || answer != Prompter::Answer::Yes)
        return;
    // Only what this wizard wrote: other timers may share the sequence's first letters.
    for (const QString &path : std::as_const(m_written))
        QFile::remove(ResolvePath(path));
    // After removal the list is emptied, and nothing remains for a later Clear ALL to delete.
    m_written.clear();
    refillList();
}

void frmWizrdsScenario::chooseProgram() {
    auto *chooser = new frmChooseFile(this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // The chooser stores its result under the key ExeName in the section temp of the settings
    // file.
    chooser->setResultKey(SettingsFile(), QStringLiteral("temp"), QStringLiteral("ExeName"));
    chooser->setPattern(QStringLiteral("*.EXE;*.BAT;*.SCR"));
    chooser->setHeading(QStringLiteral("Looking for File to Run"));
    chooser->setWindowTitle(QStringLiteral("Choose Program File to run when Timer finishes"));
    // There is nothing to play in a program.
    if (auto *test = chooser->findChild<QPushButton *>(QStringLiteral("cmdTest")))
        test->hide();
    // This runs on any result, including a cancel, and puts whatever chosen() returns into the
    // program field.
    connect(chooser, &QDialog::finished, this,
            [this, chooser] { m_cmbRunEXE->setEditText(chooser->chosen()); });
    // open() shows the chooser modal to this window and returns at once.
    chooser->open();
}
