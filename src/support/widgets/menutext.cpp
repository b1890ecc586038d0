#include "support/widgets/menutext.h"

#include <QAction>
#include <QMenu>

namespace {

// Moves a cut off the middle of a surrogate pair.
qsizetype whole(const QString &text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

QString elided(const QString &caption) {
    if (caption.size() <= kMenuCaptionLength)
        return caption;
    const QChar ellipsis(0x2026);
    const qsizetype head = whole(caption, (kMenuCaptionLength - 1) / 2);
    const qsizetype tail = whole(caption, caption.size() - (kMenuCaptionLength - 1 - head));
    return caption.left(head) + ellipsis + caption.mid(tail);
}

} // namespace

QString MenuCaptionText(const QString &caption) {
    QString text = elided(caption);
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void SetMenuCaption(QAction *action, const QString &caption) {
    action->setText(MenuCaptionText(caption));
    const bool cut = caption.size() > kMenuCaptionLength;
    // QAction takes its tooltip from its text when it has none; an uncut caption needs no other.
    action->setToolTip(cut ? caption : QString());
    if (cut)
        if (auto *menu = qobject_cast<QMenu *>(action->parent()))
            menu->setToolTipsVisible(true);
}
