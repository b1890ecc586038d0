// iconrender: draws the programs' icon from its SVG at the sizes desktops ask for, as pixel arrays
// in a C++ file the programs are built with. They then need neither an SVG renderer nor an image
// reader at start (the reader alone looks through every image plugin first); each size is drawn
// from the drawing rather than scaled from one bitmap, so the small ones stay sharp.
//
// With --copy it writes the pixels of one image as they are, for a picture Qt's own style would
// otherwise read from Qt's resources while it paints the first window.
//
// With --png it writes the icon theme's pictures for an installed copy: FOLDER/SIDExSIDE/apps/NAME.png
// for each size, each drawn at its own size.
//
// Usage: iconrender DRAWING.svg OUTPUT-FILE SIDE...
//        iconrender --copy IMAGE NAME OUTPUT-FILE
//        iconrender --png DRAWING.svg FOLDER NAME SIDE...
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool writeFile(const char *path, const QByteArray &out) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() ||
        !file.flush()) {
        std::fprintf(stderr, "iconrender: cannot write %s\n", path);
        return false;
    }
    return true;
}

QByteArray pixelArray(const QByteArray &name, const QImage &image) {
    QByteArray out = "const quint32 " + name + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        out += "\n   ";
        for (int x = 0; x < image.width(); ++x)
            out += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
    }
    return out + "\n};\n";
}

// "kNAME" with the pixels, "kNAMEWidth" and "kNAMEHeight".
int copyImage(const char *path, const QByteArray &name, const char *output) {
    const QImage image =
        QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", path);
        return 1;
    }
    QByteArray out =
        "// Made by iconrender from " + QByteArray(path) + ": premultiplied ARGB pixels, row by row.\n";
    out += "constexpr int k" + name + "Width = " + QByteArray::number(image.width()) + ";\n";
    out += "constexpr int k" + name + "Height = " + QByteArray::number(image.height()) + ";\n";
    out += pixelArray("k" + name, image);
    return writeFile(output, out) ? 0 : 1;
}

QImage drawn(QSvgRenderer &drawing, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();
    return image;
}

int writePngs(const char *svg, const QString &folder, const QString &name, char **sides, int count) {
    QSvgRenderer drawing;
    if (!drawing.load(QString::fromLocal8Bit(svg))) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", svg);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const int side = QByteArray(sides[i]).toInt();
        if (side <= 0 || side > 1024) {
            std::fprintf(stderr, "iconrender: not a size: %s\n", sides[i]);
            return 2;
        }
        const QString dir = folder + QStringLiteral("/%1x%1/apps").arg(side);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !drawn(drawing, side).save(path, "PNG")) {
            std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const bool copy = argc == 5 && QByteArray(argv[1]) == "--copy";
    const bool png = argc >= 6 && QByteArray(argv[1]) == "--png";
    if (argc < 4 || (QByteArray(argv[1]) == "--copy" && !copy) || (QByteArray(argv[1]) == "--png" && !png)) {
        std::fprintf(stderr, "usage: iconrender DRAWING.svg OUTPUT-FILE SIDE...\n"
                             "       iconrender --copy IMAGE NAME OUTPUT-FILE\n"
                             "       iconrender --png DRAWING.svg FOLDER NAME SIDE...\n");
        return 2;
    }
    // A build step: no display needed, whatever the build machine has. The widgets' application
    // object, so that the widgets library and the pictures it carries are there to copy.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (copy)
        return copyImage(argv[2], argv[3], argv[4]);
    if (png)
        return writePngs(argv[2], QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), argv + 5,
                         argc - 5);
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
        const QImage image = drawn(drawing, side);
        const QByteArray name = "kIcon" + QByteArray::number(side);
        out += pixelArray(name, image);
        table += "    {" + QByteArray::number(side) + ", " + name + "},\n";
    }
    out += table + "};\n";
    return writeFile(argv[2], out) ? 0 : 1;
}
