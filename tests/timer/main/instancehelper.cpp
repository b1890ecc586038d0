// A second timer program for the instance tests:
//   instancehelper send FOLDER TEXT   hands TEXT to the program of FOLDER; exit 0 when acknowledged,
//                                     3 when it found no program there, 4 when the hand-over failed
//   instancehelper listen FOLDER      becomes the program of FOLDER, prints "primary" and then
//                                     "received:TEXT" for each text handed to it, until killed
#include "support/appinfo.h"
#include "timer/main/instanceguard.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const QString &line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    // The log goes into the test's folder, never beside the helper.
    AppInfo::setProgramFolder(args[2]);
    AppInfo::setProgramName(QStringLiteral("instancehelper"));
    InstanceGuard guard(args[2]);

    if (args.size() == 4 && args[1] == QLatin1String("send")) {
        if (guard.becomePrimary())
            return 3;
        return guard.sendToPrimary(args[3], 10000) ? 0 : 4;
    }
    if (args.size() == 3 && args[1] == QLatin1String("listen")) {
        if (!guard.becomePrimary())
            return 5;
        QObject::connect(&guard, &InstanceGuard::received,
                         [](const QString &text) { say(QStringLiteral("received:") + text); });
        say(QStringLiteral("primary"));
        return app.exec();
    }
    return 2;
}
