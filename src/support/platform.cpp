/*
 * Keeps one pointer per seam, set by the setters and read by the accessors, and never deletes what
 * it holds. Only the clock has a fallback, a system clock used while none is installed. Any other
 * seam read before its setter was called stops the program with a fatal message naming that seam;
 * setting null uninstalls it again.
 */
#include "support/platform.h"

#include "support/clock.h"

#include <QtGlobal>

namespace {
SystemClock &fallbackClock() {
    static SystemClock clock;
    return clock;
}
Clock *g_clock = nullptr;
SoundPlayer *g_sound = nullptr;
Launcher *g_launcher = nullptr;
Prompter *g_prompter = nullptr;
Tray *g_tray = nullptr;
Notifier *g_notifier = nullptr;

// qFatal does not return, so the pointer is only dereferenced when it is set.
template <typename T> T &required(T *seam, const char *name) {
    if (!seam)
        qFatal("The %s seam is used before it was installed", name);
    return *seam;
}
} // namespace

namespace Platform {

Clock &clock() {
    return g_clock ? *g_clock : fallbackClock();
}
SoundPlayer &sound() {
    return required(g_sound, "sound");
}
Launcher &launcher() {
    return required(g_launcher, "launcher");
}
Prompter &prompter() {
    return required(g_prompter, "prompter");
}
Tray &tray() {
    return required(g_tray, "tray");
}
Notifier &notifier() {
    return required(g_notifier, "notifier");
}

void setClock(Clock *clock) {
    g_clock = clock;
}
void setSound(SoundPlayer *sound) {
    g_sound = sound;
}
void setLauncher(Launcher *launcher) {
    g_launcher = launcher;
}
void setPrompter(Prompter *prompter) {
    g_prompter = prompter;
}
void setTray(Tray *tray) {
    g_tray = tray;
}
void setNotifier(Notifier *notifier) {
    g_notifier = notifier;
}

} // namespace Platform
