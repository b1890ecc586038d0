#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A window that shows a longer text the user can scroll, select and copy, with a link to the maker's
// web page. Callers set the caption and the text, optionally make the text read-only, and show it
// modally or not.
class frmTextView : public QDialog {
    Q_OBJECT
public:
    explicit frmTextView(QWidget *owner = nullptr);

    // Shows `text` in a new viewer that deletes itself when closed. A modal viewer blocks the other
    // windows without running an event loop of its own, so the caller returns at once either way.
    static frmTextView *showText(QWidget *owner, const QString &caption, const QString &text,
                                 bool modal = false, bool readOnly = true);

    // The text of Text1; CR LF and lone CR line ends become line breaks.
    void setText(const QString &text);
    QString text() const;

    // A read-only text can still be selected and copied.
    void setReadOnly(bool readOnly);

    // The page the link label opens: the product page for timer, the product overview otherwise.
    static QString homePageUrl();

    void setVisible(bool visible) override;

public Q_SLOTS:
    void copyText();
    void openHomePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_text;
    QLabel *m_url;
    QPushButton *m_copy;
    QPushButton *m_close;
    bool m_placed = false;
};
