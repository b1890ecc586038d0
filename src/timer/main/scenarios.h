#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class NewTimerPanel;
class QMenu;
class QWidget;
class frmOptionsStartup;

// The ready-made example chains of Timer > "Create Example Scenarios". Each asks for a scenario
// name, closes every timer (its prompt says so), writes its timers into MyTimers as files that
// launch one another and, for the first three, offers to put the chain into the startup list.

// What an example uses of the main window; any of it may be missing (or go while a box is open).
struct ScenarioContext {
    QPointer<QWidget> owner;       // the Startup Options dialog opens over it
    QPointer<NewTimerPanel> panel; // its "Sound Alarm" and "Popup Window" boxes
    QPointer<QMenu> favourites;    // rebuilt once the files are written
};

// The captions of the four menu entries.
QStringList ExampleCaptions();

// Run the examples. The first three return the Startup Options dialog when the user asked for the
// chain to start with the program (the list is replaced only when that dialog is confirmed), null
// otherwise.
frmOptionsStartup *CreateExample1(const ScenarioContext &context);
frmOptionsStartup *CreateExample2(const ScenarioContext &context);
frmOptionsStartup *CreateExample3(const ScenarioContext &context);
void CreateExample4(const ScenarioContext &context);

// A name the user types for a timer or a scenario becomes part of a file name: "/" or "\" would
// point into another folder and a control character would break the file's lines.
bool IsTypedNameAllowed(const QString &name);

// An input box asked again, as it was, until its answer is a name IsTypedNameAllowed accepts (an
// empty answer is accepted and left to the caller). nullopt when it was cancelled.
std::optional<QString> AskTypedName(const QString &prompt, const QString &title, const QString &preset = {});

// A duration typed as h:mm:ss (one or two digits of hours, minutes and seconds below 60) of at
// least one second, as "hh:mm:ss"; nullopt for anything else.
std::optional<QString> ScenarioDuration(const QString &typed);

// The largest number of warning/interactive sets of the exam example.
inline constexpr int kMaxExamSets = 50;

// The exam example's answer to "How many Warning/Interactive Sets": its leading number, rounded
// (none counts as 0); nullopt when that is outside 0 to kMaxExamSets.
std::optional<int> ExamSetCount(const QString &typed);

// Appends the two comment lines of script `letter` ('A' or 'B') to runA.sh / runB.sh in the program
// folder, creating it as an executable shell script when it is missing. Returns its path.
QString AppendScenarioScript(char letter);
