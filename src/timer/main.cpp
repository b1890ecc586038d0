#include "support/widgets/programicon.h"
#include "support/widgets/realplatform.h"
#include "timer/main/startup.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The program ends only through its own exit paths: with timers hidden, Qt would otherwise quit
    // when the last visible window (even a message box) closes.
    QApplication::setQuitOnLastWindowClosed(false);
    installRealPlatform();
    ProgramIcon::useForAllWindows();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return RunTimerProgram(arguments);
}
