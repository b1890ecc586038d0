/*
 * Reads the category list file from the settings, falling back to the setting's default when
 * empty, and opens the list editor on it.
 */
#include "timer/main/categorylist.h"

#include "timer/main/frmeditlist.h"
#include "timer/settings/settings.h"
#include "timer/settings/settingsfile.h"

QString CategoryListFile() {
    const QString path = Settings::read(SettingKey::CategoryList);
    return path.isEmpty() ? Settings::defaultValue(SettingKey::CategoryList) : path;
}

void EditCategoryList(QWidget *owner) {
    frmEditList::EditList(owner, CategoryListFile());
}
