#pragma once

#include "quillon/quillonfiles.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

class QAction;
class QFileSystemWatcher;
class QMenu;
class QTreeWidget;

// The editor's one window: the timer files of one folder by name, and the actions on them (new,
// edit, delete, start in timer, look at another folder).
class frmQuillonsMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmQuillonsMain(QWidget *parent = nullptr);

    // The folder whose timer files are listed; it always ends in "/".
    QString timerFolder() const { return m_timerFolder; }
    // The file Edit and Launch last worked on: the timer folder and the entry's name.
    QString currentFile() const { return m_currentFile; }

public Q_SLOTS:
    // Rebuilds the list from the timer folder, keeping the selected entry when it is still there.
    void LoadTimers();
    // Asks for a name and writes a new timer file of `kind` into MyTimers.
    void CreateTimerFile(NewTimerKind kind);
    void EditTimer();
    void DeleteTimer();
    void LaunchTimer();
    void ChangePath();
    void About();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QAction *addEntry(QMenu *menu, const QString &objectName, const QString &text,
                      const QKeySequence &shortcut = {});
    void addSeparator(QMenu *menu, const QString &objectName);
    QString selectedName() const;
    // The bytes of the selected entry's name as the folder holds them.
    QByteArray selectedBytes() const;
    // The selected file's name as text: one whose name is not valid text cannot be opened under the
    // name shown, so it is renamed first, to a name the user gives. Nothing when nothing is selected
    // or the rename did not happen.
    std::optional<QString> selectedReachableName();
    void watchTimerFolder();

    QTreeWidget *lvTimers = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QString m_timerFolder;
    QString m_currentFile;
};
