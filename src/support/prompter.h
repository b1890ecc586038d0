#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Message boxes and input boxes. A direct ask() shows the box at once (a nested event loop) and
// returns the answer; it is for the handlers of the user's own clicks. Boxes raised from a finish, a
// close, a bulk walk or a failed file write go through enqueue(): they are shown one at a time from
// the event loop, never inside one another and never in the middle of the code that raised them.
class Prompter : public QObject {
    Q_OBJECT
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };
    enum class Icon { None, Information, Warning, Critical, Question };

    struct Box {
        QString title;
        QString text;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
    };

    using QObject::QObject;
    ~Prompter() override = default;

    // Shows a box now and returns the button pressed.
    Answer ask(const QString &title, const QString &text, Buttons buttons = Buttons::Ok,
               Icon icon = Icon::None);

    // Shows an input box; nullopt when it was cancelled.
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &preset = {});

    // Queues a box; `onAnswer` (may be empty) runs with its answer once it has been shown.
    void enqueue(const QString &title, const QString &text, Buttons buttons = Buttons::Ok,
                 Icon icon = Icon::None, std::function<void(Answer)> onAnswer = {});

    // Boxes waiting in the queue (the one being shown is not counted).
    int queued() const { return int(m_queue.size()); }
    bool showingQueued() const { return m_showing; }

    // The title used for boxes whose caller gives none (the program's title).
    static QString defaultTitle();

protected:
    virtual Answer showBox(const Box &box) = 0;
    virtual std::optional<QString> showInput(const QString &prompt, const QString &title,
                                             const QString &preset) = 0;

private:
    struct Pending {
        Box box;
        std::function<void(Answer)> onAnswer;
    };
    void scheduleNext();
    void showNext();

    std::deque<Pending> m_queue;
    bool m_showing = false;
    bool m_scheduled = false;
};
