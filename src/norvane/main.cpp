#include "norvane/frmreportconfiguration.h"
#include "support/appinfo.h"
#include "support/widgets/enterkey.h"
#include "support/widgets/fontsetup.h"
#include "support/widgets/programicon.h"
#include "support/widgets/realplatform.h"

#include <QApplication>

int main(int argc, char **argv) {
    FontSetUpAhead fonts;
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setQuitOnLastWindowClosed(true);
    installRealPlatform();
    EnterKey::pressFocusedButtons();
    ProgramIcon::useForAllWindows();
    frmReportConfiguration window(DefaultFolderCandidates(AppInfo::programFolder()));
    window.show();
    return QApplication::exec();
}
