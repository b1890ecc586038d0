#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// "Colour Setup for Timer": the text and background colours of the stopwatch, counter and alarm
// displays, shown on three samples and kept in section "colour" of the settings file.
class frmColour : public QDialog {
    Q_OBJECT
public:
    explicit frmColour(QWidget *owner = nullptr);

    // Opens the dialog modally over `owner` without an event loop of its own; OK and Cancel close
    // and delete it. `coloursSaved` is connected to `onSaved` (may be empty).
    static frmColour *Open(QWidget *owner,
                           std::function<void(const QColor &fore, const QColor &back)> onSaved);

    // The samples take the stored colours; an empty or non-numeric key keeps the sample's colour
    // and is logged.
    void LoadDisplaySettings();
    // All six colours, as decimal 0xBBGGRR numbers.
    void SaveDisplaySettings();
    // One sample and its kind (0 stopwatch, 1 counter, 2 alarm; kKinds names them); false when a
    // key could not be read.
    bool ReadINI_AndApplyFont(QLabel *sample, int kind);
    void WriteINI_Font(const QLabel *sample, int kind);

    // The colour of a sample; `text` picks the text colour, otherwise the background.
    static QColor SampleColour(const QLabel *sample, bool text);
    static void SetSampleColour(QLabel *sample, bool text, const QColor &colour);

    // A settings number 0xBBGGRR and the colour it stands for.
    static QColor ColourFromNumber(unsigned number);
    static unsigned NumberFromColour(const QColor &colour);

    // What chooses a colour, given the one to preselect: nothing when the chooser was cancelled.
    // Tests put their own in place; by default the system's colour dialog opens (without a nested
    // event loop) and the choice arrives when it closes.
    using ColourChooser = std::function<std::optional<QColor>(QWidget *parent, const QColor &initial)>;
    static void SetColourChooser(ColourChooser chooser);

    QLabel *lblColour(int index) const { return m_lblColour[index]; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    QPushButton *cmdDefaults() const { return m_cmdDefaults; }
    QPushButton *cmdHighContrast() const { return m_cmdHighContrast; }

    static const QString kKinds[3];

Q_SIGNALS:
    // OK has written the colours: the counter's text and background, for windows that show them.
    void coloursSaved(const QColor &fore, const QColor &back);

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void useDefaults();
    void useHighContrast();
    void chooseColour(QLabel *sample, bool text);

    QLabel *m_lblColour[3];
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    QPushButton *m_cmdDefaults;
    QPushButton *m_cmdHighContrast;
};
