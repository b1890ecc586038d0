#pragma once

#include "norvane/folderlist.h"
#include "norvane/reportwriter.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The report tool's one window: the folders to examine, Create Report, Reset and Exit.
class frmReportConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit frmReportConfiguration(const FolderCandidates &candidates, QWidget *parent = nullptr);

    // Where the machine's facts come from (tests give fixed ones).
    void setFactsSource(std::function<MachineFacts()> source) { m_facts = std::move(source); }

    void FillFolderList();
    void SetAllChecked(bool tick);
    // Back to the starting view (Reset's left click); the ticks stay.
    void ShowStartingView();
    // Create Report's steps, start to end.
    void CreateReport();

    // The report written last (empty before that, or when it could not be written).
    QString reportPath() const { return m_reportPath; }
    QList<ReportFolder> folders() const;

    static QString IntroductionText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void showProgress(int index, int count, const QString &folder);
    // Moves the log to the per-user folder when the program folder cannot be written.
    void chooseOutputFolder();
    // Opens the written report in the desktop's browser; when none can be started, a box names the
    // report's path and offers its folder or a copy of the path.
    void openReport(const QString &path);
    void reportCannotBeShown(const QString &path, int code);

    FolderCandidates m_candidates;
    std::function<MachineFacts()> m_facts;
    QString m_outputFolder;
    QString m_reportPath;
    int m_lineLimit = 500;
    bool m_settingTicks = false;

    QTextEdit *txtInfo = nullptr;
    QPushButton *cmdGather = nullptr;
    QPushButton *cmdReset = nullptr;
    QPushButton *cmdExit = nullptr;
    QTreeWidget *lvFolders = nullptr;
    QLabel *lblApps = nullptr;  // Label1(0)
    QLabel *lblFiles = nullptr; // Label1(1)
    QListWidget *lstApps = nullptr;
    QListWidget *lstFiles = nullptr;
    QListWidget *lstDrives = nullptr;
};
