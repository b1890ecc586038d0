#include "support/prompter.h"

#include "support/appinfo.h"

#include <QPointer>
#include <QTimer>

QString Prompter::defaultTitle() {
    return AppInfo::title();
}

Prompter::Answer Prompter::ask(const QString &title, const QString &text, Buttons buttons, Icon icon) {
    return showBox(Box{title.isEmpty() ? defaultTitle() : title, text, buttons, icon});
}

std::optional<QString> Prompter::input(const QString &prompt, const QString &title, const QString &preset) {
    return showInput(prompt, title.isEmpty() ? defaultTitle() : title, preset);
}

void Prompter::enqueue(const QString &title, const QString &text, Buttons buttons, Icon icon,
                       std::function<void(Answer)> onAnswer) {
    m_queue.push_back(
        Pending{Box{title.isEmpty() ? defaultTitle() : title, text, buttons, icon}, std::move(onAnswer)});
    scheduleNext();
}

void Prompter::scheduleNext() {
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
    Pending next = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;
    QPointer<Prompter> self(this);
    const Answer answer = showBox(next.box);
    if (!self)
        return;
    m_showing = false;
    if (next.onAnswer)
        next.onAnswer(answer);
    if (self)
        scheduleNext();
}
