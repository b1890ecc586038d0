#pragma once

#include <QByteArray>
#include <QString>

// How text files are read and written: UTF-8 with CR LF line ends; reading accepts CR LF or LF,
// and a line that is not valid UTF-8 is read as Latin-1 (files written by older programs).
namespace TextLines {

QString decode(QByteArrayView bytes);
QByteArray encode(const QString &text);

// The line end written after every line.
inline constexpr char kLineEnd[] = "\r\n";

// Strips one trailing LF or CR LF.
QByteArrayView withoutLineEnd(QByteArrayView line);

} // namespace TextLines
