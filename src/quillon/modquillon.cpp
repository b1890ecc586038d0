/*
 * Starts the editor: PrepareQuillon sets the settings file and opens the log, then Main shows the
 * main window and runs the event loop until it ends.
 */
#include "quillon/modquillon.h"

#include "quillon/frmquillonsmain.h"
#include "support/appinfo.h"
#include "support/clog.h"
#include "support/modlog.h"
#include "support/userdata.h"

#include <QApplication>

namespace {
// Empty until PrepareQuillon runs, so SettingsFile gives an empty path before then.
QString g_settingsFile;
} // namespace

namespace modQuillon {

QString SettingsFile() {
    return g_settingsFile;
}

void PrepareQuillon() {
    g_settingsFile = AppInfo::inDataFolder(QStringLiteral("timer.ini"));
    QString logFile = AppInfo::inDataFolder(QStringLiteral("timer.log"));
    QString errorFile = AppInfo::inDataFolder(QStringLiteral("timer_err.log"));
    QString tempFile;
    Log::shared().init(logFile, errorFile, tempFile, true, 1);
}

int Main() {
    PrepareQuillon();
    WarnWhenNothingCanBeSaved();
    frmQuillonsMain window;
    window.show();
    return QApplication::exec();
}

} // namespace modQuillon
