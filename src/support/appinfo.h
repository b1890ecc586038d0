#pragma once

#include <QString>

// Facts about the running program: its folders, its file name and its version. Tests point the
// program folder at a temporary folder.
//
// Two folders matter. The program folder holds the programs and the files shipped with them
// (sounds, help page, icon); they are only read. The data folder holds everything the programs
// write: settings file, logs, timer files, lists, records and diary. It is the program folder
// whenever that can be written, so a folder unpacked anywhere keeps all in one place; an
// installed package's folder cannot be written by its user, and then the data folder is the
// per-user folder (PerUserDataFolder), created when first asked for.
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

// folder + "/" + name, without doubling a separator the folder already ends with. For shipped
// files only.
QString inProgramFolder(const QString &name);

// The folder the programs write in (see above), without a trailing separator. Decided once per
// program folder and per-user folder; never empty. When neither folder can be written it is the
// program folder, and writes there fail as they would without this rule.
QString dataFolder();

// dataFolder() + "/" + name.
QString inDataFolder(const QString &name);

// Whether the data folder is the per-user folder rather than the program folder.
bool usesPerUserFolder();

} // namespace AppInfo
