/*
 * Turns the premultiplied ARGB pixel tables in kIconPixels, one square per size, into a QIcon with
 * one pixmap per size. It then makes that icon the application's window icon. sides lists the
 * sizes in table order.
 */
#include "support/widgets/programicon.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace {

struct IconPixels {
    int side;
    const quint32 *pixels;
};

#include "programicon_pixels.inc"

} // namespace

namespace ProgramIcon {

QList<int> sides() {
    QList<int> out;
    for (const IconPixels &p : kIconPixels)
        out.append(p.side);
    return out;
}

QIcon icon() {
    QIcon icon;
    for (const IconPixels &p : kIconPixels)
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(p.pixels), p.side, p.side,
                                      p.side * int(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

void useForAllWindows() {
    QApplication::setWindowIcon(icon());
}

} // namespace ProgramIcon
