#pragma once

#include "fakes.h"

class frmStickyNote;
class frmTimer;

// The doubles of FakePlatform, plus what a test of timer windows needs: a settings file with the
// defaults, the shared ticker driven by the test only, the engine's program-wide values reset, the
// test clock at 10:00:00. Closes and deletes the timer windows and reminder boxes left open.
class TimerPlatform : public FakePlatform {
public:
    TimerPlatform();
    ~TimerPlatform();

    // Moves the clock on by `seconds`, a tick and its posted work at each.
    void runSeconds(int seconds);

    // Delivers what is posted, deletions included.
    static void settle();

    // The timer windows not closing (with `caption` only, when given) and the reminder boxes open.
    static QList<frmTimer *> openTimers(const QString &caption = QString());
    static QList<frmStickyNote *> reminderBoxes();
};
