/*
 * Sorts one file into the report's content sections, from the uppercased last three characters of
 * its full path, its name and its modification year against the report's year. One file can land
 * in more than one section.
 */
#include "norvane/fileclass.h"

#include <QStringList>

namespace {
// A path shorter than three characters gives the whole path, uppercased.
QString lastThree(const QString &path) {
    return path.right(3).toUpper();
}
} // namespace

FileSections ClassifyFile(const QString &fullPath, const QString &name, const QDateTime &modified,
                          int presentYear) {
    static const QStringList configEnds = {
        QStringLiteral("TXT"), QStringLiteral("INI"), QStringLiteral("LIS"),
        QStringLiteral("PRO"), QStringLiteral("PTH"), QStringLiteral(".OK"),
        QStringLiteral("ADD"), QStringLiteral("NGE"), QStringLiteral("TMR"),
    };
    const QString end = lastThree(fullPath);
    FileSections s;
    // The report's own scratch lists live in the program folder; they are never shown as settings.
    s.config = (configEnds.contains(end) || fullPath.toUpper().endsWith(QLatin1String("STARTUP"))) &&
               !name.startsWith(QLatin1String("_tmp"));
    s.log = end == QLatin1String("LOG");

    // An unreadable time counts as 1899, which fails the year test for any later report year.
    const int fileYear = modified.isValid() ? modified.date().year() : 1899;
    // With presentYear 2026, a name starting "D2026" qualifies whatever its ending.
    const bool dataName = end == QLatin1String("DAT") ||
                          name.startsWith(QLatin1Char('D') +
                                          QString::number(presentYear).rightJustified(4, QLatin1Char('0'))) ||
                          name.startsWith(QLatin1String("D_task"));
    s.data = end != QLatin1String("HTM") && end != QLatin1String("TML") &&
             name.left(1).toUpper() == QLatin1String("D") && dataName && fileYear >= presentYear;
    return s;
}
