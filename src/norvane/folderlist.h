#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The folders the report examines, in the order they are listed and numbered.

struct FolderEntry {
    QString path;
    QString dataPathFrom; // the folder whose diary settings named this one; empty for the others
    // A linked folder of a tree (or the program folder's "data") that leads out of it: its target
    // as the link holds it. Such a folder is listed and named in the report, never examined.
    QString linkTarget;
    bool isDataPath() const { return !dataPathFrom.isEmpty(); }
};

// Where the maker's programs may be installed, besides the program folder.
struct FolderCandidates {
    QString programFolder;
    QString dataFolder;       // where the programs write when it is not the program folder (empty: none)
    QStringList installTrees; // each walked with its subfolders ("/opt/kestrix", "/usr/local/kestrix")
    QString documentsTree;    // the documents folder's "vozidovirezizor" (empty: none)
};

// This machine's candidates for the program folder `programFolder`.
FolderCandidates DefaultFolderCandidates(const QString &programFolder);

// The program folder, its "data" folder when present (a link out of the program folder is marked), the
// per-user data folder, the install trees and the documents tree, the "MyTimers" folder of the data
// folder in use (the per-user one, otherwise the program folder; a link out of it is marked), then the
// diary data folders (AddDataPaths).
// A folder already listed is not listed again.
QList<FolderEntry> BuildFolderList(const FolderCandidates &candidates);

// For each entry now in the list whose folder holds "orlith.ini", the folder named by its
// "datapath" in section "diary" (a relative one taken from that folder; an empty one adds nothing).
void AddDataPaths(QList<FolderEntry> &entries);
