#pragma once

#include "support/prompter.h"

// Prompter on QMessageBox and QInputDialog, over the active window. Escape and the close box give
// the answer of Cancel or No where the box has one (Ok for an Ok box, Ignore for Abort/Retry/Ignore);
// a box whose window is deleted under it gives that answer too, except Abort/Retry/Ignore, which is
// shown again on no window.
class QtPrompter : public Prompter {
    Q_OBJECT
public:
    using Prompter::Prompter;

    // An input box is never wider: its prompt wraps.
    static constexpr int kInputBoxMaxWidth = 600;

protected:
    Answer showBox(const Box &box) override;
    std::optional<QString> showInput(const QString &prompt, const QString &title,
                                     const QString &preset) override;
};
