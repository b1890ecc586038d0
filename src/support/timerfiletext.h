#pragma once

#include <QString>

// The question asked before a new timer file replaces an existing one, with OK and Cancel: timer
// asks it for its favourites, quillon for the files it creates.
QString TimerFileOverwriteTitle();
QString TimerFileOverwriteQuestion(const QString &path);
