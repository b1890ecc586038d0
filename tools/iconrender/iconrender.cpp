// iconrender: draws the programs' icon from its SVG at the sizes desktops ask for, as PNG files in
// the program folder. The programs read those at start and need no SVG renderer; each size is drawn
// from the drawing rather than scaled from one bitmap, so the small ones stay sharp.
//
// Usage: iconrender DRAWING.svg OUTPUT-FOLDER SIDE...   (writes OUTPUT-FOLDER/timer-SIDE.png)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconrender DRAWING.svg OUTPUT-FOLDER SIDE...\n");
        return 2;
    }
    // A build step: no display needed, whatever the build machine has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer drawing;
    if (!drawing.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "iconrender: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0 || side > 1024) {
            std::fprintf(stderr, "iconrender: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        const QString file = folder.filePath(QStringLiteral("timer-%1.png").arg(side));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
