#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

// A reminder box: a small yellow note that stays on top until it is double-clicked or closed. The
// program keeps no list of them; the bulk operations find them among the open windows by their
// "tag" property.
class frmStickyNote : public QWidget {
    Q_OBJECT
public:
    explicit frmStickyNote(QWidget *parent = nullptr);
    ~frmStickyNote() override;

    // Creates a box with `title` and `text` and shows it on top without waiting for it. The box
    // deletes itself when it closes.
    static frmStickyNote *Pop(const QString &title, const QString &text);

    // The text of a finished timer's box: its caption, then when it started and stopped, each line
    // ended by CR LF.
    static QString NoteText(const QString &caption, const QString &start, const QString &stoppedAt);

    // Closes every reminder box whose title ends with `caption` (the boxes of one timer).
    static void KillRemindersOf(const QString &caption);

    // Shows `text` in the box; its CR LF (or lone CR) line ends become line breaks.
    void setNoteText(const QString &text);

    QPlainTextEdit *txtNote() const { return m_txtNote; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_txtNote = nullptr;
};
