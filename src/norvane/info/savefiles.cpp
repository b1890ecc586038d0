#include "norvane/info/savefiles.h"

#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/textlines.h"

bool SaveListboxToFile(const QStringList &entries, const QString &path, int *count, int first) {
    int written = 0;
    if (count)
        *count = 0;
    if (path.isEmpty()) {
        WriteLog(QStringLiteral("Cant save listbox because a filename wasnt specified"), 3);
        return false;
    }
    const QStringList lines = entries.mid(std::max(first, 0));
    QString reason;
    QFileDevice::FileError code = QFileDevice::NoError;
    if (TextLines::replaceFile(path, TextLines::encodeLines(lines), &reason, &code)) {
        written = int(lines.size());
        if (count)
            *count = written;
        return true;
    }
    // The error number is the kind of file failure Qt reports (QFileDevice::FileError), the
    // description the system's reason.
    const QString error = QString::number(int(code)) + QStringLiteral(" = ") + reason;
    Platform::prompter().enqueue(QString(), QStringLiteral("An Error occurred in SaveListboxToFile: ") +
                                                error + QStringLiteral(" while saving '") + path +
                                                QLatin1Char('\''));
    WriteLog(QStringLiteral("ErrorSaveListboxToFile: ") + error, 0);
    return false;
}

bool SaveStringToFile(const QString &path, const QString &text) {
    if (TextLines::replaceFile(path, TextLines::encode(text) + TextLines::kLineEnd))
        return true;
    const QString message = QStringLiteral("Cant Save the file ") + path;
    Platform::prompter().enqueue(QString(), message);
    WriteLog(message, 0);
    return false;
}
