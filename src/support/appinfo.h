#pragma once

#include <QString>

// Facts about the running program: its folder (where settings, logs and shipped files live),
// its file name and its version. Tests point the program folder at a temporary folder.
namespace AppInfo {

// The folder of the running executable, without a trailing separator.
QString programFolder();
void setProgramFolder(const QString &folder);

// The program's file name without extension ("timer", "quillon", "norvane").
QString programName();
void setProgramName(const QString &name);

// The program's title as shown in captions ("Kestrix Ririzidur Timer").
QString title();

int versionMajor();
int versionMinor();
int versionRevision();

// "5.0.1": major, minor and revision joined by points.
QString versionNumber();

// "v5.0   (build 1)": the text of the About box.
QString versionText();

// folder + "/" + name, without doubling a separator the folder already ends with.
QString inProgramFolder(const QString &name);

} // namespace AppInfo
