#include "support/widgets/programicon.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/modlog.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSvgRenderer>

namespace {

// Tray slots are 16 to 24 pixels, title bars and task switchers ask for up to 64. Each size is
// drawn from the SVG rather than scaled from one bitmap, so the small ones stay sharp. Every window
// hands all of them to the X server: 128 and 256 would be nine tenths of those bytes, and of the
// drawing at start.
constexpr int kSides[] = {16, 22, 24, 32, 48, 64};

} // namespace

namespace ProgramIcon {

QString fileName() {
    return QStringLiteral("timer.svg");
}

QIcon icon() {
    const QString path = ResolvePath(AppInfo::inProgramFolder(fileName()));
    QSvgRenderer drawing;
    if (!QFileInfo(path).isFile() || !drawing.load(path)) {
        WriteLog(QStringLiteral("Cant load the program icon ") + path, 1);
        return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    QIcon icon;
    for (const int side : kSides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void useForAllWindows() {
    QApplication::setWindowIcon(icon());
}

} // namespace ProgramIcon
