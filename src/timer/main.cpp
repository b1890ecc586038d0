#include "support/widgets/displayplatform.h"
#include "support/widgets/enterkey.h"
#include "support/widgets/fontsetup.h"
#include "support/widgets/programicon.h"
#include "support/widgets/programstyle.h"
#include "support/widgets/realplatform.h"
#include "timer/main/startup.h"

#include <QApplication>

int main(int argc, char **argv) {
    // Under X, every repaint through shared memory comes back as a completion event that wakes the
    // program once more: with many timer windows ticking that doubles its wake-ups and the X server's
    // work. Clock texts are a few hundred bytes of pixels, cheaper sent over the socket. A user's own
    // setting of the variable wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    DisplayPlatform::ChooseBeforeStart();
    FontSetUpAhead fonts;
    QApplication app(argc, argv);
    fonts.finish();
    // The program ends only through its own exit paths: with timers hidden, Qt would otherwise quit
    // when the last visible window (even a message box) closes.
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramStyle::install();
    // The desktop entry the windows belong to, for docks, task bars and notifications.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrix.Timer"));
    installRealPlatform();
    EnterKey::pressFocusedButtons();
    ProgramIcon::useForAllWindows();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return RunTimerProgram(arguments);
}
