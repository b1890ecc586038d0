#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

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
        // Words for the buttons of the set, in its order, where the standard ones would not say what
        // happens ("Start as it is" for Yes); empty keeps the standard words.
        QStringList buttonTexts;
        // The button Enter presses, when it is not the set's usual one.
        std::optional<Answer> defaultAnswer;
    };

    using QObject::QObject;
    ~Prompter() override = default;

    // Shows a box now and returns the button pressed.
    Answer ask(const QString &title, const QString &text, Buttons buttons = Buttons::Ok,
               Icon icon = Icon::None);

    // Shows an input box; nullopt when it was cancelled.
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &preset = {});

    // Queues a box; `onAnswer` (may be empty) runs with its answer once it has been shown. A box
    // with only OK that is the same as one still waiting joins that one, which then says how often
    // it came: a failure repeated every second shows as one box, not as a box a second.
    void enqueue(const QString &title, const QString &text, Buttons buttons = Buttons::Ok,
                 Icon icon = Icon::None, std::function<void(Answer)> onAnswer = {});
    void enqueue(const Box &box, std::function<void(Answer)> onAnswer = {});

    // The text a box that came `times` times shows.
    static QString repeatedText(const QString &text, int times);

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
        std::vector<std::function<void(Answer)>> onAnswer;
        int times = 1;
    };
    void scheduleNext();
    void showNext();

    std::deque<Pending> m_queue;
    bool m_showing = false;
    bool m_scheduled = false;
};
