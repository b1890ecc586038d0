/*
 * Splits path texts at their last separator, with "\" used only when the text holds no "/", joins
 * a folder and a name with one "/", and turns small values into text.
 */
#include "support/pathtext.h"

#include "support/appinfo.h"

namespace {
// "a/b\c" splits after "a/", as "\" is then part of the name; "C:\timer\ring.wav" splits after
// "C:\timer\".
qsizetype lastSeparator(const QString &path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? slash : path.lastIndexOf(QLatin1Char('\\'));
}
} // namespace

QString FileNamePart(const QString &path) {
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.mid(at + 1);
}

QString FolderPart(const QString &path) {
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at + 1);
}

QString JoinPath(const QString &folder, const QString &name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString CutAtNul(const QString &text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString FlagText(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString VersionNumber() {
    return AppInfo::versionNumber();
}
