/*
 * Boxes go through the subclass's showBox(), either at once or through the queue. enqueue() folds
 * an identical OK-only box into one still waiting, or appends it and asks for a show.
 * scheduleNext() posts at most one zero-delay timer. showNext() takes the front box, shows it and
 * runs its callbacks in the order they were queued, then asks for the next. m_showing and
 * m_scheduled keep a single box on screen and a single timer pending.
 */
#include "support/prompter.h"

#include "support/appinfo.h"

#include <QPointer>
#include <QTimer>

QString Prompter::defaultTitle() {
    return AppInfo::title();
}

Prompter::Answer Prompter::ask(const QString &title, const QString &text, Buttons buttons, Icon icon) {
    return showBox(Box{title.isEmpty() ? defaultTitle() : title, text, buttons, icon, {}, std::nullopt});
}

std::optional<QString> Prompter::input(const QString &prompt, const QString &title, const QString &preset) {
    return showInput(prompt, title.isEmpty() ? defaultTitle() : title, preset);
}

void Prompter::enqueue(const QString &title, const QString &text, Buttons buttons, Icon icon,
                       std::function<void(Answer)> onAnswer) {
    enqueue(Box{title, text, buttons, icon, {}, std::nullopt}, std::move(onAnswer));
}

void Prompter::enqueue(const Box &box, std::function<void(Answer)> onAnswer) {
    Box queued = box;
    // The title is filled before the comparison below, so a box given no title joins a waiting one
    // that named the program's title outright.
    if (queued.title.isEmpty())
        queued.title = defaultTitle();
    // Only a box that asks nothing may stand for others: each question is its caller's own.
    if (queued.buttons == Buttons::Ok) {
        for (Pending &waiting : m_queue) {
            if (waiting.box.buttons == Buttons::Ok && waiting.box.title == queued.title &&
                waiting.box.text == queued.text && waiting.box.icon == queued.icon &&
                waiting.box.buttonTexts == queued.buttonTexts) {
                // Three identical OK boxes queued before the first shows leave one entry with
                // times 3 and all their callbacks.
                ++waiting.times;
                if (onAnswer)
                    waiting.onAnswer.push_back(std::move(onAnswer));
                return;
            }
        }
    }
    Pending pending{std::move(queued), {}, 1};
    if (onAnswer)
        pending.onAnswer.push_back(std::move(onAnswer));
    m_queue.push_back(std::move(pending));
    scheduleNext();
}

QString Prompter::repeatedText(const QString &text, int times) {
    if (times <= 1)
        return text;
    // repeatedText("Disk full", 3) gives "Disk full", a blank line, then "(3 times)".
    return text + QStringLiteral("\r\n\r\n(") + QString::number(times) + QStringLiteral(" times)");
}

void Prompter::scheduleNext() {
    // The flag stops repeated enqueues from posting a timer each; the box on screen also blocks
    // scheduling.
    if (m_showing || m_scheduled || m_queue.empty())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        showNext();
    });
}

void Prompter::showNext() {
    if (m_showing || m_queue.empty())
        return;
    // Taken off the queue before it shows, so a same box raised during its nested loop queues
    // behind it instead of joining the one already on screen.
    Pending next = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;
    // showBox() runs a nested event loop in which this object may be deleted; the guard detects
    // that before any member is touched.
    QPointer<Prompter> self(this);
    Box shown = next.box;
    shown.text = repeatedText(shown.text, next.times);
    const Answer answer = showBox(shown);
    if (!self)
        return;
    // Cleared before the callbacks, so a box they enqueue is scheduled rather than blocked.
    m_showing = false;
    for (const std::function<void(Answer)> &onAnswer : next.onAnswer) {
        onAnswer(answer);
        if (!self)
            return;
    }
    scheduleNext();
}
