// iconrender: draws the programs' icon from its SVG at the sizes desktops ask for, as pixel arrays
// in a C++ file the programs are built with. They then need neither an SVG renderer nor an image
// reader at start (the reader alone looks through every image plugin first); each size is drawn
// from the drawing rather than scaled from one bitmap, so the small ones stay sharp.
//
// Usage: iconrender DRAWING.svg OUTPUT-FILE SIDE...
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconrender DRAWING.svg OUTPUT-FILE SIDE...\n");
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
    QByteArray out =
        "// Made by iconrender from timer.svg: premultiplied ARGB pixels, row by row, per size.\n";
    QByteArray table = "const IconPixels kIconPixels[] = {\n";
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0 || side > 256) {
            std::fprintf(stderr, "iconrender: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        const QByteArray name = "kIcon" + QByteArray::number(side);
        out += "const quint32 " + name + "[] = {";
        for (int y = 0; y < side; ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            out += "\n   ";
            for (int x = 0; x < side; ++x)
                out += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
        }
        out += "\n};\n";
        table += "    {" + QByteArray::number(side) + ", " + name + "},\n";
    }
    out += table + "};\n";
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() ||
        !file.flush()) {
        std::fprintf(stderr, "iconrender: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
