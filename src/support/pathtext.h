#pragma once

#include <QString>

// Path and text helpers. "/" separates folders here; "\" is an ordinary character of a Linux file
// name, so a name taken from a folder listing is never split again. Texts from older files
// ("C:\timer\ring.wav") still split at their last "\" when they hold no "/".

// The text after the last separator; empty when there is none.
QString FileNamePart(const QString &path);

// The text up to and including the last separator; empty when there is none.
QString FolderPart(const QString &path);

// `folder`, a "/" unless it already ends with one, and `name`.
QString JoinPath(const QString &folder, const QString &name);

// The text before the first NUL character.
QString CutAtNul(const QString &text);

// "1" or "0".
QString FlagText(bool flag);

// The program's version: major, minor and revision joined by ".".
QString VersionNumber();
