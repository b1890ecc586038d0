#include "support/widgets/programicon.h"

#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/modlog.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

namespace ProgramIcon {

QList<int> sides() {
    // Tray slots are 16 to 24 pixels, title bars and task switchers ask for up to 64. Every window
    // hands all of them to the X server: 128 and 256 would be nine tenths of those bytes.
    return {16, 22, 24, 32, 48, 64};
}

QString fileName(int side) {
    return QStringLiteral("timer-%1.png").arg(side);
}

QIcon icon() {
    QIcon icon;
    for (const int side : sides()) {
        const QString path = ResolvePath(AppInfo::inProgramFolder(fileName(side)));
        const QImage image(path);
        if (image.size() != QSize(side, side)) {
            WriteLog(QStringLiteral("Cant load the program icon ") + path, 1);
            continue;
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull())
        return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    return icon;
}

void useForAllWindows() {
    QApplication::setWindowIcon(icon());
}

} // namespace ProgramIcon
