/*
 * A modal file chooser with a combo of mount points, a folder list, a file list filtered by a
 * pattern, and a full-name field. setFolder is the hub: it normalises the path, then refreshes the
 * folder label, both lists and the selected drive, and every kind of navigation goes through it (a
 * drive pick, an activated folder item, Return in the folder list). Picking a file fills the full
 * name. OK hands that text to finish and Cancel hands it the empty text, and finish stores the
 * result and writes it to the settings key kept in three hidden labels. Choose wraps creation,
 * set-up, exec and deletion for callers.
 */
#include "support/widgets/frmchoosefile.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/ini.h"
#include "support/modlog.h"
#include "support/pathtext.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/sound.h"
#include "support/widgets/formposition.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The text of the folder list's first item, which leads to the parent; like every folder item, it
// keeps its target path in Qt::UserRole.
const char *const kParent = "..";

void sortIgnoringCase(QStringList &names) {
    // Names that differ only in letter case still get a fixed order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // When names tie ignoring case, the case-sensitive order decides: "a.wav" and "A.wav" tie,
        // and "A.wav" comes first because 'A' is below 'a'.
        return c != 0 ? c < 0 : a < b;
    });
}

// Splits a ';' list into name filters. For example, " *.WAV ; *.TXT;;" gives "*.WAV" and "*.TXT",
// and an empty or blank pattern gives just "*".
QStringList nameFilters(const QString &pattern) {
    QStringList filters;
    for (const QString &part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // A part made only of spaces survives SkipEmptyParts and is dropped here once trimmed.
        if (p.isEmpty())
            continue;
        // "*.*" meant every file where it came from, also those without an extension.
        filters.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    // With no usable filter left, every file is listed.
    if (filters.isEmpty())
        filters.append(QStringLiteral("*"));
    return filters;
}

// A volume goes in the drive list only when it is valid and ready, sits on a /dev device other
// than a loop device, is not squashfs, and has a folder as its root.
bool isDiskVolume(const QStorageInfo &volume) {
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QByteArray device = volume.device();
    // Snap packages and disk images are loop-mounted squashfs: software, not disks.
    if (!device.startsWith("/dev/") || device.startsWith("/dev/loop") ||
        volume.fileSystemType() == "squashfs")
        return false;
    // Containers bind-mount single files (/etc/hosts) from the host's disk.
    return QFileInfo(volume.rootPath()).isDir();
}

} // namespace

frmChooseFile::frmChooseFile(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmChooseFile"));
    setWindowTitle(QStringLiteral("Chose File"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lblPath"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("Drive1"));

    m_currentFolder = new QLabel(this);
    m_currentFolder->setObjectName(QStringLiteral("lblFolder"));
    // An ignored horizontal policy keeps a long path from widening the dialog; showCurrentFolder
    // elides the path to whatever width the layout gives.
    m_currentFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_dirs = new QListWidget(this);
    m_dirs->setObjectName(QStringLiteral("Dir1"));
    // The dialog watches the folder list's keys so that Return enters a folder (see eventFilter).
    m_dirs->installEventFilter(this);

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    // Small icons keep the lists as dense as a file list should be, whatever the icon theme.
    for (QListWidget *list : {m_dirs, m_files})
        list->setIconSize(QSize(16, 16));

    auto *fullNameLabel = new QLabel(QStringLiteral("Full Name"), this);
    fullNameLabel->setObjectName(QStringLiteral("Label1"));
    m_fullName = new QLineEdit(this);
    m_fullName->setObjectName(QStringLiteral("txtFullName"));
    fullNameLabel->setBuddy(m_fullName);

    m_test = new QPushButton(QStringLiteral("Test"), this);
    m_test->setObjectName(QStringLiteral("cmdTest"));
    // Test and Cancel are not auto-default, so taking the focus never makes them the default
    // button, and Return still means OK.
    m_test->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmbCancel"));
    m_cancel->setAutoDefault(false);

    m_ini = new QLabel(this);
    m_ini->setObjectName(QStringLiteral("lblIni"));
    m_section = new QLabel(this);
    m_section->setObjectName(QStringLiteral("lblSection"));
    m_entry = new QLabel(this);
    m_entry->setObjectName(QStringLiteral("lblEntry"));
    // These labels never show; they only carry the settings file, section and entry for finish.
    for (QLabel *hidden : {m_ini, m_section, m_entry})
        hidden->hide();

    auto *lists = new QGridLayout;
    lists->addWidget(m_drives, 0, 0);
    lists->addWidget(m_currentFolder, 1, 0);
    lists->addWidget(m_dirs, 2, 0);
    // The file list spans all three rows of the right column, beside the drive combo, the folder
    // label and the folder list.
    lists->addWidget(m_files, 0, 1, 3, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    lists->setRowStretch(2, 1);

    auto *fullName = new QHBoxLayout;
    fullName->addWidget(fullNameLabel);
    fullName->addWidget(m_fullName, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_test);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(lists, 1);
    layout->addLayout(fullName);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not on the setCurrentIndex in syncDrive, so syncing
    // the combo never navigates again.
    connect(m_drives, &QComboBox::activated, this,
            [this](int index) { setFolder(m_drives->itemData(index).toString()); });
    connect(m_dirs, &QListWidget::itemActivated, this, &frmChooseFile::enterFolder);
    connect(m_files, &QListWidget::itemClicked, this, &frmChooseFile::fileChosen);
    // Both signals are needed: a click on the item that is already selected changes no selection
    // but still puts its path back over typed text, while keyboard moves only change the
    // selection.
    connect(m_files, &QListWidget::itemSelectionChanged, this, &frmChooseFile::fileChosen);
    // The tooltip follows the text, so a path too long for the field can still be read whole.
    connect(m_fullName, &QLineEdit::textChanged, m_fullName, &QLineEdit::setToolTip);
    connect(m_test, &QPushButton::clicked, this, &frmChooseFile::testSound);
    connect(m_ok, &QPushButton::clicked, this, &frmChooseFile::accept);
    connect(m_cancel, &QPushButton::clicked, this, &frmChooseFile::reject);

    resize(620, 420);
    // Drives must be filled before the first setFolder, because syncDrive picks the current drive
    // from the combo's items.
    fillDrives();
    setFolder(AppInfo::programFolder());
}

QString frmChooseFile::Choose(QWidget *owner, const QString &iniFile, const QString &section,
                              const QString &entry, const QString &pattern, const QString &heading,
                              const QString &caption, bool showTest, const QString &startFolder) {
    // On the heap and guarded: the modal loop lets timers finish and windows close, and an owner
    // deleted meanwhile deletes its children, this chooser with them.
    const QPointer<frmChooseFile> chooser = new frmChooseFile(owner);
    chooser->setResultKey(iniFile, section, entry);
    // setPattern refills the file list at once, for the folder set so far (the program folder from
    // the constructor).
    chooser->setPattern(pattern);
    chooser->setHeading(heading);
    if (!caption.isEmpty())
        chooser->setWindowTitle(caption);
    // Only sounds can be tried out; for programs and timer files the button has nothing to do.
    chooser->m_test->setVisible(showTest);
    // The constructor already opened the program folder; this goes through setFolder again to
    // refresh every list for the new place.
    if (!startFolder.isEmpty())
        chooser->setFolder(startFolder);
    chooser->exec();
    if (!chooser)
        return QString();
    const QString chosen = chooser->chosen();
    // The result is copied out first, then the chooser is deleted now rather than left to live as
    // long as its owner.
    delete chooser.data();
    return chosen;
}

void frmChooseFile::setResultKey(const QString &iniFile, const QString &section, const QString &entry) {
    m_ini->setText(iniFile);
    m_section->setText(section);
    m_entry->setText(entry);
}

void frmChooseFile::setPattern(const QString &pattern) {
    m_pattern = pattern;
    fillFiles();
}

void frmChooseFile::setHeading(const QString &heading) {
    m_heading->setText(heading);
}

void frmChooseFile::setFolder(const QString &path) {
    QString folder = QDir::cleanPath(QDir(path.isEmpty() ? AppInfo::programFolder() : path).absolutePath());
    // Climbs to the nearest existing folder: "/home/u/gone/sub" with only "/home/u" present
    // becomes "/home/u/gone", then "/home/u". Stopping at "/" ends the loop even when nothing
    // exists.
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).path();
    m_folder = folder;
    // The folder label, both lists and the drive combo all read m_folder, so it must be set first.
    showCurrentFolder();
    fillFolders();
    fillFiles();
    syncDrive();
}

QStringList frmChooseFile::driveList() {
    QStringList mounts;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (isDiskVolume(volume))
            mounts.append(QDir::cleanPath(volume.rootPath()));
    sortIgnoringCase(mounts);
    // "/" comes first, then home when it exists, then the sorted mount points not already listed.
    // cleanPath keeps the duplicate test exact, so the "/" mount is skipped.
    QStringList drives{QStringLiteral("/")};
    const QString home = QDir::cleanPath(QDir::homePath());
    if (QFileInfo(home).isDir())
        drives.append(home);
    for (const QString &mount : std::as_const(mounts))
        if (!drives.contains(mount))
            drives.append(mount);
    return drives;
}

QStringList frmChooseFile::matchingFiles(const QString &folder, const QString &pattern) {
    // "*.*" and an empty pattern list every file.
    const QString patterns = nameFilters(pattern).join(QLatin1Char(';'));
    return ListFileNames(folder, patterns);
}

void frmChooseFile::accept() {
    // The result is stored before QDialog::accept ends exec, so Choose finds it set.
    finish(m_fullName->text());
    QDialog::accept();
}

void frmChooseFile::reject() {
    finish(QString());
    QDialog::reject();
}

void frmChooseFile::testSound() {
    // The check accepts either a picked or a typed path; with neither pointing at a file, the user
    // is told how to choose one.
    if (!QFileInfo(m_fullName->text()).isFile()) {
        Platform::prompter().ask(
            QStringLiteral("No File Selected"),
            QStringLiteral("Click on a file to test, or type in the full path and filename"),
            Prompter::Buttons::Ok, Prompter::Icon::Information);
        return;
    }
    // What plays is the file picked in the list; a typed path alone only passes the check.
    const QString selected = selectedFile();
    if (!selected.isEmpty())
        PlaySoundFile(selected);
}

void frmChooseFile::fillDrives() {
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    m_drives->clear();
    for (const QString &drive : driveList())
        m_drives->addItem(icon, drive, drive);
}

void frmChooseFile::syncDrive() {
    // The drive is the mount point holding the folder: the longest one that is a prefix of it.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString drive = m_drives->itemData(i).toString();
        const bool holds =
            drive == QLatin1String("/") || m_folder == drive || m_folder.startsWith(drive + QLatin1Char('/'));
        if (holds && drive.size() > bestLength) {
            best = i;
            bestLength = drive.size();
        }
    }
    // "/" holds every folder and driveList always offers it, so a drive is always found.
    m_drives->setCurrentIndex(best);
}

void frmChooseFile::fillFolders() {
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    m_dirs->clear();
    // At the root there is no parent, so no ".." item is shown. Elsewhere its data is the parent
    // path: "/home/u" gives "/home".
    if (m_folder != QLatin1String("/")) {
        auto *up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent),
                                       QString::fromLatin1(kParent), m_dirs);
        up->setData(Qt::UserRole, QFileInfo(m_folder).path());
    }
    // Hidden folders are listed too; "." and ".." are left out because the list makes its own up
    // item.
    QStringList names = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    sortIgnoringCase(names);
    for (const QString &name : std::as_const(names)) {
        auto *item = new QListWidgetItem(icon, name, m_dirs);
        item->setData(Qt::UserRole, JoinPath(m_folder, name));
    }
}

void frmChooseFile::fillFiles() {
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    m_files->clear();
    // File items hold only the name; selectedFile joins it to m_folder when one is picked.
    for (const QString &name : matchingFiles(m_folder, m_pattern))
        new QListWidgetItem(icon, name, m_files);
}

void frmChooseFile::enterFolder(QListWidgetItem *item) {
    if (item)
        setFolder(item->data(Qt::UserRole).toString());
}

void frmChooseFile::fileChosen() {
    const QString path = selectedFile();
    // With no selection, whatever is in the full-name field is left as it is.
    if (path.isEmpty())
        return;
    m_fullName->setText(path);
    m_test->setEnabled(true);
}

QString frmChooseFile::selectedFile() const {
    const QList<QListWidgetItem *> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return {};
    // The name as listed: a "\" in it is part of the name, not a separator.
    return JoinPath(m_folder, selected.first()->text());
}

void frmChooseFile::finish(const QString &value) {
    // The caller may read the slot or take the return value: both say the same.
    m_result = INIValueAfterWrite(value);
    const QString file = m_ini->text();
    const QString section = m_section->text();
    const QString entry = m_entry->text();
    if (file.isEmpty() || section.isEmpty() || entry.isEmpty())
        return;
    if (!WriteINI(section, entry, value, file))
        WriteLog(QStringLiteral("Could not write the chosen file to [") + section + QStringLiteral("] ") +
                     entry + QStringLiteral(" in ") + file,
                 1);
}

void frmChooseFile::showCurrentFolder() {
    const QFontMetrics metrics(m_currentFolder->font());
    m_currentFolder->setText(
        metrics.elidedText(m_folder, Qt::ElideMiddle, qMax(40, m_currentFolder->width())));
    m_currentFolder->setToolTip(m_folder);
}

void frmChooseFile::setVisible(bool visible) {
    // Placed before it is mapped, so it never appears elsewhere first.
    if (visible && !m_placed) {
        m_placed = true;
        CentreOnOwner(this);
    }
    QDialog::setVisible(visible);
}

bool frmChooseFile::eventFilter(QObject *watched, QEvent *event) {
    // Return in the folder list opens the folder; left to the dialog it would also press OK.
    if (watched == m_dirs && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterFolder(m_dirs->currentItem());
            // The key is consumed so it never reaches the dialog's default-button handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmChooseFile::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Elides the path again at the new size, so the label follows the dialog's width.
    showCurrentFolder();
}
