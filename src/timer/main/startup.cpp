#include "timer/main/startup.h"

#include "support/appinfo.h"
#include "support/clog.h"
#include "support/modlog.h"
#include "timer/main/frmmain.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>

void PrepareTimerSettings() {
    SetSettingsFile(AppInfo::inProgramFolder(QStringLiteral("timer.ini")));

    QString logFile = AppInfo::inProgramFolder(QStringLiteral("timer.log"));
    QString errorFile = AppInfo::inProgramFolder(QStringLiteral("timer_err.log"));
    QString tempFile;
    Log::shared().init(logFile, errorFile, tempFile, true, 1);

    EnsureSettingsFile(SettingsFile());
}

int RunTimerProgram(const QStringList &) {
    PrepareTimerSettings();
    frmMain window;
    window.show();
    return QApplication::exec();
}
