#include "quillon/modquillon.h"
#include "support/widgets/displayplatform.h"
#include "support/widgets/enterkey.h"
#include "support/widgets/fontsetup.h"
#include "support/widgets/programicon.h"
#include "support/widgets/programstyle.h"
#include "support/widgets/realplatform.h"

#include <QApplication>

int main(int argc, char **argv) {
    DisplayPlatform::ChooseBeforeStart();
    FontSetUpAhead fonts;
    QApplication app(argc, argv);
    fonts.finish();
    // The editor has one window, open for the whole run: closing it ends the program. Its boxes
    // and the properties window only ever open over it, so they can never be the last window.
    QApplication::setQuitOnLastWindowClosed(true);
    ProgramStyle::install();
    // The desktop entry the windows belong to, for docks, task bars and notifications.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrix.Quillon"));
    installRealPlatform();
    EnterKey::pressFocusedButtons();
    ProgramIcon::useForAllWindows();
    return modQuillon::Main();
}
