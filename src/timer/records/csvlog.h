#pragma once

#include "timer/records/diaryrecord.h"

#include <QDate>
#include <QString>

#include <optional>

// The CSV record log: one line per recorded event, for spreadsheets, and an optional second copy
// in a file named after the current day, week or month.

inline constexpr char kCsvHeader[] = "category,caption,date,start,end,duration,timer_type";

// The main log path in force. Until it is set it is read from the settings (ReadCsvFileSetting).
QString CsvFile();
void SetCsvFile(const QString &path);

// Section "logging", key "csvfile" of the settings file; the data folder's "timer_log.csv"
// when the key is empty.
QString ReadCsvFileSetting();

// The second log's name in force; empty while the second log is off.
QString SecondCsvFile();
void SetSecondCsvFile(const QString &path);

// The date pattern of a "dateFile" value: "YYYY_WW  (Weekly)" gives "YYYY_WW". Nothing when the
// value begins with "(".
std::optional<QString> DatedCsvPattern(const QString &dateFile);

// The pattern of an entry of the period list of the options (0 daily, 1 weekly, 2 monthly).
QString DatedCsvPatternAt(int position);

// `date` written with a pattern of YYYY, YY, MMM (short month name), MM, DD and WW (week of the
// year: weeks start on Sunday, week 1 holds 1 January); other characters are kept.
QString FormatCsvDate(const QString &pattern, const QDate &date);

// The main log path without its last four characters, the date in the pattern, ".CSV". Nothing
// when the path is shorter than four characters.
std::optional<QString> DatedCsvFileName(const QString &pattern, const QString &mainPath, const QDate &date);

// Works the second log's name out of the settings' "dateFile" for today's date and puts it in force;
// an empty or unusable "dateFile" switches the second log off. Start-up calls this.
void LoadSecondCsvFile();

// One CSV line. A field holding a comma, a double quote or a line break is quoted, with its quotes
// doubled, so it stays one column.
QString CsvField(const QString &text);
QString CsvLine(const DiaryRecord &record, const QString &start, const QString &end, const QString &duration,
                const QString &kind);

// Appends the event to the main log (a new file starts with the header) and to the second log
// when one is in force. A main log in use by another program is left alone and reported in a queued
// box; the second log is still written.
void AddCsvRecord(const DiaryRecord &record, const QString &start, const QString &end,
                  const QString &duration, const QString &kind);
