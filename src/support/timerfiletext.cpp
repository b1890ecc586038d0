#include "support/timerfiletext.h"

#include "support/textlines.h"

#include <QFileInfo>
#include <QLocale>

QString TimerFileValue(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QByteArray TimerFileBytes(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += TextLines::encode(TimerFileValue(line));
        bytes += TextLines::kLineEnd;
    }
    return bytes;
}

bool WriteTimerFileLines(const QString &path, const QStringList &lines, QString *error) {
    return TextLines::replaceFile(path, TimerFileBytes(lines), error);
}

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
