#pragma once

#include <QString>

// Desktop notifications (the bubble a notification service shows). Posting never waits and never
// fails loudly: where no service runs, nothing is shown.
class Notifier {
public:
    virtual ~Notifier() = default;

    // `summary` is the headline (a timer's caption), `body` one line under it.
    virtual void notify(const QString &summary, const QString &body) = 0;
};
