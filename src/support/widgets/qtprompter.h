#pragma once

#include "support/prompter.h"

// Prompter on QMessageBox and QInputDialog, over the active window.
class QtPrompter : public Prompter {
    Q_OBJECT
public:
    using Prompter::Prompter;

protected:
    Answer showBox(const Box &box) override;
    std::optional<QString> showInput(const QString &prompt, const QString &title,
                                     const QString &preset) override;
};
