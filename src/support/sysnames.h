#pragma once

#include <QString>

// The names of the signed-in user and of the computer, read once per run and then kept.
QString UserName();
QString ComputerName();

// The operating system's folder, "/etc/" here.
QString WindowsFolder();

// Fixes both names (tests; an empty text means "ask the system again").
void SetSystemNames(const QString &user, const QString &computer);
