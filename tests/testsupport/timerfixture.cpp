/*
 * Sets up and tears down what a timer-window test runs in. The constructor stops the shared ticker
 * from firing on its own, points the settings at a fresh timer.ini filled with defaults, resets
 * the engine's program-wide state and the collection hooks, and sets the test clock. After that,
 * runSeconds stands in for real time by stepping the clock, the ticker and the event loop
 * together. The destructor deletes the timer windows and sticky notes still open.
 */
#include "timerfixture.h"

#include "timer/engine/frmstickynote.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/engine/timercollection.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QApplication>
#include <QPointer>

TimerPlatform::TimerPlatform() {
    SharedTicker::instance().setAutomatic(false);
    SetSettingsFile(path(QStringLiteral("timer.ini")));
    CreateDefaultIniFile(SettingsFile());
    TimerProgram::Reset();
    TimerCollection::SetCollectionHooks({});
    clock.setNow(QStringLiteral("2026-12-12T10:00:00"));
}

TimerPlatform::~TimerPlatform() {
    TimerCollection::SetCollectionHooks({});
    // The windows are collected first so that deleting them does not change the list being walked;
    // a QPointer that is already null gives qDeleteAll a null pointer, and deleting null does
    // nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmTimer *>(w) || qobject_cast<frmStickyNote *>(w))
            windows.append(w);
    qDeleteAll(windows);
}

void TimerPlatform::runSeconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        clock.advance(1000);
        SharedTicker::instance().tickNow();
        QCoreApplication::processEvents();
    }
}

void TimerPlatform::settle() {
    QCoreApplication::processEvents();
    // processEvents alone does not deliver the DeferredDelete events that deleteLater posts, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<frmTimer *> TimerPlatform::openTimers(const QString &caption) {
    QList<frmTimer *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<frmTimer *>(w);
            t && !t->isClosing() && (caption.isEmpty() || t->state().caption == caption))
            found.append(t);
    return found;
}

QList<frmStickyNote *> TimerPlatform::reminderBoxes() {
    QList<frmStickyNote *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *note = qobject_cast<frmStickyNote *>(w))
            found.append(note);
    return found;
}
