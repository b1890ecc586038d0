#pragma once

class Clock;
class SoundPlayer;
class Launcher;
class Prompter;
class Tray;
class Notifier;

// The seams to the world outside the program. The programs install the real implementations
// at start (installRealPlatform in support/widgets); tests install their doubles. The registry does
// not own what it is given.
namespace Platform {

Clock &clock();
SoundPlayer &sound();
Launcher &launcher();
Prompter &prompter();
Tray &tray();
Notifier &notifier();

void setClock(Clock *clock);
void setSound(SoundPlayer *sound);
void setLauncher(Launcher *launcher);
void setPrompter(Prompter *prompter);
void setTray(Tray *tray);
void setNotifier(Notifier *notifier);

} // namespace Platform
