// The yardstick for start-up times: the least a Qt Widgets program does to show one window.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("A plain Qt Widgets window"));
    window.setWindowTitle(QStringLiteral("Plain window"));
    window.resize(184, 272);
    window.show();
    return app.exec();
}
