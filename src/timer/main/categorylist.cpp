#include "timer/main/categorylist.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "timer/main/frmeditlist.h"
#include "timer/settings/settingsfile.h"

QString CategoryListFile() {
    const QString path = ReadINI(SettingsFile(), QStringLiteral("diary"), QStringLiteral("categoryList"));
    return path.isEmpty() ? AppInfo::inDataFolder(QStringLiteral("cat.txt")) : path;
}

void EditCategoryList(QWidget *owner) {
    frmEditList::EditList(owner, CategoryListFile());
}
