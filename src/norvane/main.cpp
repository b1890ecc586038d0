/*
 * Starts the report tool's GUI. One setup step runs before QApplication is constructed, and a font
 * setup is split around that construction. Application-wide settings follow, then the report
 * configuration window, seeded with folder candidates from the program folder. The event loop ends
 * when the last window closes.
 */
#include "norvane/frmreportconfiguration.h"
#include "support/appinfo.h"
#include "support/widgets/displayplatform.h"
#include "support/widgets/enterkey.h"
#include "support/widgets/fontsetup.h"
#include "support/widgets/programicon.h"
#include "support/widgets/realplatform.h"

#include <QApplication>

int main(int argc, char **argv) {
    DisplayPlatform::ChooseBeforeStart();
    FontSetUpAhead fonts;
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setQuitOnLastWindowClosed(true);
    // The desktop entry the windows belong to, for docks, task bars and notifications.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrix.Norvane"));
    installRealPlatform();
    EnterKey::pressFocusedButtons();
    ProgramIcon::useForAllWindows();
    frmReportConfiguration window(DefaultFolderCandidates(AppInfo::programFolder()));
    window.show();
    return QApplication::exec();
}
