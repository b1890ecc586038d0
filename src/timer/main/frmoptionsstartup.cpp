/*
 * Provides a modal dialog that chooses what runs when the program starts: no timers, the timers
 * open at the last exit, or the timer names kept in the startup list file. Open builds the dialog,
 * fills the list from the file named by Program().startupListFile, ticks the option that the
 * in-memory switches imply and shows it. OpenWithList then replaces that list with given names.
 * The list and its four buttons are enabled only while the third option is chosen. On OK, accept
 * writes both switches to settings and to Program(), and rewrites the list file only for the third
 * option.
 */
#include "timer/main/frmoptionsstartup.h"

#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/textlines.h"
#include "support/widgets/dialogparts.h"
#include "support/widgets/formposition.h"
#include "support/widgets/listfill.h"
#include "timer/engine/timerfile.h"
#include "timer/main/programvalues.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {} // namespace

// The three radio buttons share the frame, so they are mutually exclusive. Each toggled signal
// reruns enableList, once for the button losing the check and once for the one gaining it. The
// result depends only on the third button.
frmOptionsStartup::frmOptionsStartup(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmOptionsStartup"));
    setWindowTitle(QStringLiteral("Startup Options for Timer"));
    setModal(true);

    auto *intro = new QLabel(
        QStringLiteral(
            "This form lets you decide which timers to automatically launch when the Timer program "
            "begins. If you have created a scenario you need to add each of the required Sub "
            "Timers to the list"),
        this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("When Timer Program Begins"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    const QString texts[3] = {QStringLiteral("Do Not Launch Any Timers"),
                              QStringLiteral("Launch any Previously Running Timers"),
                              QStringLiteral("Launch these Timers Only")};
    for (int i = 0; i < 3; ++i) {
        m_optStartup[i] = new QRadioButton(texts[i], frame);
        m_optStartup[i]->setObjectName(QStringLiteral("optStartup(%1)").arg(i));
        connect(m_optStartup[i], &QRadioButton::toggled, this, &frmOptionsStartup::enableList);
    }
    m_lstTimers = new QListWidget(frame);
    m_lstTimers->setObjectName(QStringLiteral("lstTimers"));
    m_cmdAdd = NamedButton(frame, "cmdAdd", QStringLiteral("Add"),
                           QStringLiteral("Add an existing Timer to the list"));
    m_cmdRemove =
        NamedButton(frame, "cmdRemove", QStringLiteral("Remove"),
                    QStringLiteral("NOTE - only removes from startup list, does NOT delete from disk"));
    m_cmdAddAll = NamedButton(frame, "cmdAddAll", QStringLiteral("Add All"));
    m_cmdClearList = NamedButton(frame, "cmdClearList", QStringLiteral("Clear List"));
    connect(m_cmdAdd, &QPushButton::clicked, this, &frmOptionsStartup::add);
    connect(m_cmdRemove, &QPushButton::clicked, this, &frmOptionsStartup::remove);
    // Add All gives the whole list widget to FillTimerNameList instead of adding entries one by
    // one here.
    connect(m_cmdAddAll, &QPushButton::clicked, this, [this] { FillTimerNameList(m_lstTimers); });
    // Clear List empties only the widget. The file on disk changes only when OK is pressed with
    // the third option chosen.
    connect(m_cmdClearList, &QPushButton::clicked, m_lstTimers, &QListWidget::clear);

    auto *listButtons = new QVBoxLayout;
    for (QPushButton *b : {m_cmdAdd, m_cmdRemove, m_cmdAddAll, m_cmdClearList})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < 3; ++i)
        grid->addWidget(m_optStartup[i], i, 0, 1, 2);
    grid->addWidget(m_lstTimers, 3, 0);
    grid->addLayout(listButtons, 3, 1);
    grid->setColumnStretch(0, 1);

    auto *buttons = OkCancelRow(this, &m_cmdOK, &m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    // The dialog is at least 5400 by 5200 twips, converted to pixels, and larger when the contents
    // need it.
    resize(sizeHint().expandedTo(TwipsToPixels(QSize(5400, 5200))));
    // No option is checked yet, so this disables the list until load or presetList picks an
    // option.
    enableList();
}

frmOptionsStartup *frmOptionsStartup::Open(QWidget *owner) {
    auto *dialog = new frmOptionsStartup(owner);
    dialog->load();
    ShowModalOverOwner(dialog);
    return dialog;
}

frmOptionsStartup *frmOptionsStartup::OpenWithList(QWidget *owner, const QStringList &lines) {
    // Open has already filled the list from the file; presetList then throws that content away.
    frmOptionsStartup *dialog = Open(owner);
    dialog->presetList(lines);
    return dialog;
}

void frmOptionsStartup::presetList(const QStringList &lines) {
    m_lstTimers->clear();
    m_lstTimers->addItems(lines);
    // The first row is made current and selected, so Remove works at once without a click.
    if (m_lstTimers->count() > 0)
        m_lstTimers->setCurrentRow(0);
    // When the third option is already checked, setChecked emits no toggled signal. The explicit
    // enableList call below covers that case.
    m_optStartup[2]->setChecked(true);
    enableList();
}

void frmOptionsStartup::load() {
    m_lstTimers->clear();
    FillListFromFile(m_lstTimers, Program().startupListFile);
    const ProgramValues &p = Program();
    // The third option overrides the others. For example, with both loadPrevious and
    // launchStartupList true, option 1 is checked first and then replaced by option 2.
    m_optStartup[p.loadPrevious ? 1 : 0]->setChecked(true);
    if (p.launchStartupList)
        m_optStartup[2]->setChecked(true);
    enableList();
}

void frmOptionsStartup::enableList() {
    const bool on = m_optStartup[2]->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_lstTimers, m_cmdAdd, m_cmdRemove, m_cmdAddAll, m_cmdClearList})
        w->setEnabled(on);
}

void frmOptionsStartup::add() {
    const std::optional<QString> name = Platform::prompter().input(
        QStringLiteral(
            "Enter the name of the timer to add to the list of startup files. Note - you dont need "
            "to include Path or Extension"),
        QStringLiteral("Enter name of Timer to add"), QString());
    // Cancelling gives no value and an empty name is ignored. Duplicates are not checked, so the
    // same name can be listed twice.
    if (name && !name->isEmpty())
        m_lstTimers->addItem(*name);
}

void frmOptionsStartup::remove() {
    QListWidgetItem *item = m_lstTimers->currentItem();
    // Only an item that is both current and selected is removed. Deleting a QListWidgetItem also
    // takes it out of the list.
    if (item && item->isSelected())
        delete item;
}

int frmOptionsStartup::chosenOption() const {
    for (int i = 0; i < 3; ++i)
        if (m_optStartup[i]->isChecked())
            return i;
    // This fallback is reached only when no button is checked, which can happen before load or
    // presetList runs. It is treated as "launch nothing".
    return 0;
}

void frmOptionsStartup::writeList(const QString &path) const {
    QByteArray bytes;
    // Entries that are blank after trimming are skipped. The rest are written untrimmed, each
    // followed by the line end.
    for (int i = 0; i < m_lstTimers->count(); ++i) {
        const QString entry = m_lstTimers->item(i)->text();
        if (entry.trimmed().isEmpty())
            continue;
        bytes += TextLines::encode(entry);
        bytes += TextLines::kLineEnd;
    }
    // Replaced in one step: the next start reads either the old list or the new one, never half.
    QSaveFile file(path);
    // An open failure, a short write or a failed commit all lead to the failure path below.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return;
    // The reason is read before cancelWriting, which discards the temporary file so the previous
    // list stays on disk.
    const QString reason = file.errorString();
    file.cancelWriting();
    WriteLog(QStringLiteral("WARNING - CANT SAVE STARTUP LIST ") + path + QStringLiteral(" ") + reason, 1);
    // The warning is queued rather than asked, and accept still closes the dialog after a failed
    // save.
    Platform::prompter().enqueue(QString(),
                                 QStringLiteral("Could not save the startup list ") + path +
                                     QStringLiteral("\r\n") + reason,
                                 Prompter::Buttons::Ok, Prompter::Icon::Warning);
}

// Both in-memory switches are cleared first so that only the chosen case sets one. Every case
// writes both setting flags, so settings never hold both on.
void frmOptionsStartup::accept() {
    ProgramValues &p = Program();
    p.loadPrevious = false;
    p.launchStartupList = false;
    const QString one = Settings::flagText(true);
    const QString zero = Settings::flagText(false);
    switch (chosenOption()) {
    case 1:
        Settings::write({{SettingKey::LoadPrevious, one}, {SettingKey::LaunchStartupList, zero}});
        p.loadPrevious = true;
        break;
    case 2:
        // The third option also stores the list file's path in settings, next to the flags.
        Settings::write({{SettingKey::LaunchStartupList, one},
                         {SettingKey::StartupList, p.startupListFile},
                         {SettingKey::LoadPrevious, zero}});
        p.launchStartupList = true;
        // The list is written after the settings, and only for this option. The other options
        // leave the file as it was.
        writeList(p.startupListFile);
        break;
    default:
        Settings::write({{SettingKey::LoadPrevious, zero}, {SettingKey::LaunchStartupList, zero}});
        break;
    }
    QDialog::accept();
}
