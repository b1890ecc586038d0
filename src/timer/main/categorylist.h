#pragma once

#include <QString>

class QWidget;

// The category list file: key "categoryList" of section "diary", the data folder's "cat.txt" when
// that is empty. Read from the settings each time, so the editor and the Advanced dialog always
// agree on the file.
QString CategoryListFile();

// Options > "Edit Category List ...": the list editor on the category list file.
void EditCategoryList(QWidget *owner);
