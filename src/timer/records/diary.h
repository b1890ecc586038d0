#pragma once

#include "timer/records/diaryrecord.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

// The diary data files: one file per month ("D" + yyyy + mm + ".dat") in the diary folder, one
// record a line, every field followed by the unit separator.

inline constexpr QChar kDiarySeparator = QChar(31);

// The diary folder in force (ends with "/" unless empty) and the current diary file.
QString DiaryFolder();
void SetDiaryFolder(const QString &folder);
QString CurrentDiaryFile();
void SetCurrentDiaryFile(const QString &path);

// Reads the diary folder from section "Diary", key "dataPath" of `settingsFile` (the program's
// settings file when empty) and makes this month's file current.
void InitDiary(const QString &settingsFile);

// The path of the month's file of `date`, created with one empty line when it does not exist.
QString GetDiaryFileName(const QDate &date);

// Sets the record's ID and appends it to the file of its month. A duplicate (same date, time and
// caption in that file), a missing diary folder or an unreadable file leave the diary unchanged.
void AddDiaryRecord(DiaryRecord &record);

// Whether the current diary file holds a record with that date, time and caption in their fields.
bool DiaryRecordExists(const QString &dateText, const QString &timeText, const QString &text);

// The same test on `file`; nothing when the file cannot be read.
std::optional<bool> DiaryFileHoldsRecord(const QString &file, const QString &dateText,
                                         const QString &timeText, const QString &text);

// The next identifier for `date` in `file`: its letter and date followed by the greatest sequence
// number in use plus one. Empty (after a queued box) when the file cannot be read or holds no line.
QString GetUniqueID(const QString &file, const QDate &date, QChar separator);

// The identifier after `lastId` for `date`: the sequence starts again at 0001 on another date.
QString createNextID(const QDate &date, const QString &lastId);

// The record's line (every field followed by the separator, the caption last) and `tail`; empty
// for a record without identifier, category, time and caption.
QString DiaryRecordToLine(const DiaryRecord &record, QChar separator, const QString &tail);

// Forgets the folder and the current file.
void ResetDiaryForTest();
