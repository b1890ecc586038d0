#include "timer/main/startuplists.h"

void LoadPreviousTimers() {}

void LoadTimersFromList(const QString &listFile) {
    Q_UNUSED(listFile);
}

void SaveRunningTimers() {}
