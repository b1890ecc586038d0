#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Access to INI-style settings files, one value at a time.
//
// Syntax: "[section]" lines open sections, "key=value" lines set keys; names are compared without
// regard to letter case; blanks around names, "=" and values are not part of them; lines beginning
// with ";" are comments. CR LF, LF and a lone CR all end a line. The first matching section and the
// first matching key in it win, for reading and for replacing. A file in UTF-16 with its byte-order
// mark is read, but never written.
//
// Writes are read-modify-write under a lock file beside the settings file, committed by an atomic
// rename, so two programs writing the same file never lose each other's keys and a crash never
// leaves half a file. Lines a write does not change stay byte for byte.

// The value of `key` in `section`, or the empty text. The value is trimmed, cut at its first NUL and
// to 32000 characters; one pair of matching quotes around it is dropped, and the blanks inside them
// are kept.
QString ReadINI(const QString &file, const QString &section, const QString &key);

// Sets `key` in `section` to `value`: replaced where it stands, otherwise appended after the last
// non-blank line of its section, or in a new section at the end of the file (created if missing).
// CR and LF in the value become blanks and the value is cut at NUL, so a value can never add lines.
// A write that changes nothing leaves the file untouched. Returns false when the file could not be
// written, when another program holds its lock for more than a second, when the file is UTF-16
// text, and for a key name that would not read back as one (beginning with ";" or "[", holding "=").
bool WriteINI(const QString &section, const QString &key, const QString &value, const QString &file);

// What ReadINI gives for a key after WriteINI has stored `value` in it.
QString INIValueAfterWrite(const QString &value);

// Several keys of one section in one read-modify-write (window places, option dialogs).
bool WriteINIKeys(const QString &file, const QString &section, const QList<QPair<QString, QString>> &keys);

// Whether the file has that key (even with an empty value), or that section.
bool INIKeyExists(const QString &file, const QString &section, const QString &key);
bool INISectionExists(const QString &file, const QString &section);
