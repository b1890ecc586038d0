#include "support/timerfiletext.h"

#include <QFileInfo>
#include <QLocale>

QString TimerFileOverwriteTitle() {
    return QStringLiteral("Favourite already Exists");
}

QString TimerFileOverwriteQuestion(const QString &path) {
    // The date is part of a fixed English sentence, so it is not written in the user's language.
    const QString saved =
        QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(QFileInfo(path).lastModified(), QStringLiteral("ddd d-MMM-yy HH:mm:ss"));
    return QStringLiteral("This file already exists: ") + path + QStringLiteral("\r\n was last saved on ") +
           saved + QStringLiteral("\r\nDo you want to overwrite it?");
}
