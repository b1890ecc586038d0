#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Lets the user pick a file from the folders of the machine or type its full path. The choice is
// written to a settings key (the empty text when cancelled) and also handed back, so a caller never
// depends on a settings write having worked.
class frmChooseFile : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseFile(QWidget *owner = nullptr);

    // Runs a chooser modally and returns the chosen full path, or the empty text after Cancel or the
    // close box. `pattern` holds one or more file patterns separated by ";" ("*.WAV", "*.TMR;*.TXT").
    // An empty `startFolder` opens at the program folder.
    static QString Choose(QWidget *owner, const QString &iniFile, const QString &section,
                          const QString &entry, const QString &pattern, const QString &heading,
                          const QString &caption, bool showTest = true,
                          const QString &startFolder = QString());

    // Where the result goes; no write is made while any of the three is empty.
    void setResultKey(const QString &iniFile, const QString &section, const QString &entry);
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }
    void setHeading(const QString &heading);

    // Shows `path` in Dir1 (and its files in File1); a missing folder falls back to its nearest
    // existing parent.
    void setFolder(const QString &path);
    QString folder() const { return m_folder; }

    // After OK the text of txtFullName as the settings key reads it back (trimmed, one pair of
    // quotes dropped), the empty text after Cancel.
    QString chosen() const { return m_result; }

    // The mount points offered in Drive1: "/", the home folder and local disk-backed file systems.
    static QStringList driveList();

    // The regular files of `folder` matching `pattern`, ignoring letter case, sorted by name
    // ignoring case.
    static QStringList matchingFiles(const QString &folder, const QString &pattern);

    void setVisible(bool visible) override;

public Q_SLOTS:
    void accept() override;
    void reject() override;
    void testSound();

private:
    void fillDrives();
    void syncDrive();
    void fillFolders();
    void fillFiles();
    void enterFolder(QListWidgetItem *item);
    void fileChosen();
    QString selectedFile() const;
    void finish(const QString &value);
    void showCurrentFolder();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QComboBox *m_drives;
    QListWidget *m_dirs;
    QListWidget *m_files;
    QLabel *m_heading;
    QLabel *m_currentFolder;
    QLineEdit *m_fullName;
    QPushButton *m_test;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QLabel *m_ini;
    QLabel *m_section;
    QLabel *m_entry;
    QString m_folder;
    QString m_pattern;
    QString m_result;
    bool m_placed = false;
};
