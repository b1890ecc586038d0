// The yardsticks for a program at rest: the least a Qt Widgets program costs when it wakes once a
// second. "timer": a one-second QTimer that does nothing, beside a window. "label": a QLabel that
// shows the time with its seconds, set once a second.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const bool label = argc > 1 && QByteArray(argv[1]) == "label";
    QLabel window(QStringLiteral(" Current Time is 00:00:00  0 Timers"));
    window.setWindowTitle(QStringLiteral("Plain clock"));
    window.resize(250, 30);
    window.show();
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, &window, [&] {
        if (label)
            window.setText(QStringLiteral(" Current Time is ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                           QStringLiteral("  0 Timers"));
    });
    tick.start();
    return app.exec();
}
