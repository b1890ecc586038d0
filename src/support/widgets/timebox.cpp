#include "support/widgets/timebox.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimeEdit>

namespace {

// QAbstractSpinBox keeps its line edit protected; the box's own child is it.
QLineEdit *lineEditOf(QTimeEdit *box) {
    return box->findChild<QLineEdit *>();
}

class SelectFieldOnClick : public QObject {
public:
    explicit SelectFieldOnClick(QTimeEdit *box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject *, QEvent *event) override {
        // After the click has put the cursor in its field.
        if (event->type() == QEvent::MouseButtonRelease) {
            QPointer<QTimeEdit> box = m_box;
            QMetaObject::invokeMethod(
                this,
                [box] {
                    if (box && box->hasFocus() && !lineEditOf(box)->hasSelectedText())
                        box->setSelectedSection(box->currentSection());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QTimeEdit *m_box;
};

} // namespace

void MakeTypableTimeBox(QTimeEdit *box) {
    box->setWrapping(true);
    if (QLineEdit *edit = lineEditOf(box))
        edit->installEventFilter(new SelectFieldOnClick(box));
}
