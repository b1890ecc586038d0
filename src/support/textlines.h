#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

// How text files are read and written: UTF-8 with CR LF line ends; reading accepts CR LF or LF,
// and a line that is not valid UTF-8 is read as Latin-1 (files written by older programs).
namespace TextLines {

QString decode(QByteArrayView bytes);
QByteArray encode(const QString &text);

// The line end written after every line.
inline constexpr char kLineEnd[] = "\r\n";

// The lines as a file holds them: each encoded and followed by the line end.
QByteArray encodeLines(const QStringList &lines);

// Replaces the file at `path` with `bytes` in one step, so a crash or a full disk never leaves half
// a file. On failure returns false and, when `error` is given, the system's reason; `code` gets the
// kind of failure (a QFileDevice::FileError).
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                 QFileDevice::FileError *code = nullptr);

// Whether the file's last line has no line end (a file edited by hand): a line appended to it must
// end that line first, or the two would read as one. False for a missing or empty file.
bool lacksFinalLineEnd(const QString &path);

// Strips one trailing LF or CR LF.
QByteArrayView withoutLineEnd(QByteArrayView line);

} // namespace TextLines
