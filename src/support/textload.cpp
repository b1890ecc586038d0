/*
 * Reads a file for display. The file is either decoded whole or rebuilt line by line, with CR LF
 * (and optionally "<BR>") after each line and a warning once the line limit is passed.
 */
#include "support/textload.h"

#include "support/modlog.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QFile>
#include <QLocale>

QString LoadTextFile(const QString &path, bool lineMode, bool htmlBreaks, int maxLines) {
    if (maxLines == 0)
        maxLines = 500;
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly)) {
        WriteLog(QStringLiteral("Cant load the file ") + path, 0);
        return QString();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        WriteLog(QStringLiteral("Cant load the file ") + path, 0);
        return QString();
    }
    if (!lineMode)
        return TextLines::decode(bytes);

    QLocale locale = QLocale::system();
    // Group separators are forced on, so in an English locale a limit of 10000 shows as "10,000".
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text;
    qint64 count = 0;
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf('\n');
        const QByteArrayView line = nl < 0 ? rest : rest.first(nl + 1);
        // A last line without an LF is still taken whole and counted.
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        text += TextLines::decode(TextLines::withoutLineEnd(line));
        if (htmlBreaks)
            text += QStringLiteral("<BR>");
        text += QStringLiteral("\r\n");
        ++count;
        // With the default 500, the warning follows the 501st line. A maxLines of 1 or below never
        // stops the loop.
        if (count > maxLines && maxLines > 1) {
            text +=
                QStringLiteral("WARNING - FILE NOT FULLY LOADED (maxLines = ") + locale.toString(maxLines);
            break;
        }
    }
    return text;
}
