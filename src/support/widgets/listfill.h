#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QTreeWidget;

// Filling lists from text files and folders.

// Replaces the entries with the lines of the text file `path` that are not blank (kept as read, not
// trimmed) and selects the first. An empty `path`, or one that names no file, leaves the list as it
// was. A file that cannot be read is ignored.
void FillListFromFile(QComboBox *list, const QString &path);
void FillListFromFile(QListWidget *list, const QString &path);

// Replaces the entries with the names of the files in `folder` that match `pattern` (ListFileNames:
// ";"-separated, regardless of letter case, sorted), each without its last four characters (the
// extension and its dot). A trailing "/" or "\" on `folder` is ignored. Selects nothing.
void FillListWithFiles(QComboBox *list, const QString &folder, const QString &pattern);
void FillListWithFiles(QListWidget *list, const QString &folder, const QString &pattern);
void FillListViewWithFiles(QTreeWidget *listView, const QString &folder, const QString &pattern);
