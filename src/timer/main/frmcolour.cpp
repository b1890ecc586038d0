/*
 * Builds the "Colour Setup for Timer" dialog, with one clickable sample label for each of the
 * three timer kinds, indexed as kKinds and DesignedColours::kByKind are. The samples' palettes
 * hold the working colours: LoadDisplaySettings fills them from the settings file, clicks and the
 * Use Defaults and High Contrast buttons change them, and accept() writes all six numbers back and
 * emits coloursSaved. A right-button release on a sample picks its text colour and any other
 * button its background, through a replaceable chooser or, by default, a QColorDialog.
 */
#include "timer/main/frmcolour.h"

#include "support/modlog.h"
#include "support/widgets/dialogparts.h"
#include "support/widgets/formposition.h"
#include "support/widgets/qcolourbgr.h"
#include "timer/settings/settings.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The factory colours (DesignedColours::kByKind) are also the samples' colours before anything is
// read.
constexpr DesignedColourPair kHighContrast = {0x000000, 0xFFFFFF};

// One chooser for the whole program, empty until SetColourChooser gives it one; while it is empty
// chooseColour falls back to QColorDialog.
frmColour::ColourChooser &chooser() {
    static frmColour::ColourChooser c;
    return c;
}

// nullopt when the key cannot be read as an unsigned number, so the caller can tell a missing
// colour from a stored 0.
std::optional<unsigned> storedNumber(SettingKey key) {
    bool ok = false;
    const unsigned value = Settings::readUInt(key, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// Names for log text, indexed by kind: 0 stopwatch, 1 counter, 2 alarm, the same indices as
// m_lblColour.
const QString frmColour::kKinds[3] = {QStringLiteral("stopwatch"), QStringLiteral("counter"),
                                      QStringLiteral("alarm")};

frmColour::frmColour(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmColour"));
    setWindowTitle(QStringLiteral("Colour Setup for Timer"));
    setModal(true);

    auto *instruction = new QLabel(
        QStringLiteral("Select the background colour by clicking the Left Mouse button. Select the "
                       "text colour with the  Right mouse button."),
        this);
    instruction->setObjectName(QStringLiteral("Label1"));
    instruction->setWordWrap(true);

    QFont sampleFont = font();
    sampleFont.setBold(true);
    sampleFont.setPointSizeF(13.5);
    auto *samples = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *sample = new QLabel(QStringLiteral("0:00:00"), this);
        sample->setObjectName(QStringLiteral("lblColour(%1)").arg(i));
        sample->setFont(sampleFont);
        sample->setAlignment(Qt::AlignCenter);
        sample->setAutoFillBackground(true);
        sample->setFrameShape(QFrame::Panel);
        sample->setFrameShadow(QFrame::Sunken);
        sample->setMargin(6);
        // The dialog filters each sample's events, which is how eventFilter turns mouse releases
        // on it into colour choices.
        sample->installEventFilter(this);
        SetSampleColour(sample, true, ColourFromNumber(DesignedColours::kByKind[i].fore));
        SetSampleColour(sample, false, ColourFromNumber(DesignedColours::kByKind[i].back));
        m_lblColour[i] = sample;
        samples->addWidget(sample);
    }

    m_cmdDefaults = NamedButton(this, "cmdDefaults", QStringLiteral("Use Defaults"));
    connect(m_cmdDefaults, &QPushButton::clicked, this, &frmColour::useDefaults);
    m_cmdHighContrast = NamedButton(this, "cmdHighContrast", QStringLiteral("High Contrast"));
    connect(m_cmdHighContrast, &QPushButton::clicked, this, &frmColour::useHighContrast);
    auto *buttons = OkCancelRow(this, &m_cmdOK, &m_cmdCancel);
    buttons->insertWidget(0, m_cmdDefaults);
    buttons->insertWidget(1, m_cmdHighContrast);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addLayout(samples);
    layout->addLayout(buttons);
    // Wide enough for the instruction on two lines; the size then stays as laid out.
    instruction->setMinimumWidth(TwipsToPixels(5400));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

frmColour *frmColour::Open(QWidget *owner, std::function<void(const QColor &, const QColor &)> onSaved) {
    auto *dialog = new frmColour(owner);
    // The callback's context object is the dialog, so the connection ends when the dialog is
    // deleted.
    if (onSaved)
        connect(dialog, &frmColour::coloursSaved, dialog, std::move(onSaved));
    dialog->LoadDisplaySettings();
    ShowModalOverOwner(dialog);
    return dialog;
}

void frmColour::SetColourChooser(ColourChooser c) {
    chooser() = std::move(c);
}

QColor frmColour::ColourFromNumber(unsigned number) {
    return QColorFromBgr(number);
}

unsigned frmColour::NumberFromColour(const QColor &colour) {
    return BgrFromQColor(colour);
}

QColor frmColour::SampleColour(const QLabel *sample, bool text) {
    return sample->palette().color(text ? QPalette::WindowText : QPalette::Window);
}

void frmColour::SetSampleColour(QLabel *sample, bool text, const QColor &colour) {
    QPalette palette = sample->palette();
    palette.setColor(text ? QPalette::WindowText : QPalette::Window, colour);
    sample->setPalette(palette);
}

// Each colour is applied on its own: with the text number stored but not the background, the text
// changes, the background keeps its current colour and false is returned.
bool frmColour::ReadINI_AndApplyFont(QLabel *sample, int kind) {
    const std::optional<unsigned> fore = storedNumber(Settings::colourKey(kind, true));
    const std::optional<unsigned> back = storedNumber(Settings::colourKey(kind, false));
    if (fore)
        SetSampleColour(sample, true, ColourFromNumber(*fore));
    if (back)
        SetSampleColour(sample, false, ColourFromNumber(*back));
    if (fore && back)
        return true;
    WriteLog(QStringLiteral("Error reading ini values for colour setting :") + kKinds[kind] +
                 QStringLiteral("  using defaults"),
             0);
    return false;
}

void frmColour::WriteINI_Font(const QLabel *sample, int kind) {
    Settings::write(
        {{Settings::colourKey(kind, true), QString::number(NumberFromColour(SampleColour(sample, true)))},
         {Settings::colourKey(kind, false), QString::number(NumberFromColour(SampleColour(sample, false)))}});
}

void frmColour::LoadDisplaySettings() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool allRead = true;
    for (int i = 0; i < 3; ++i) {
        // Hidden while both colours change, so it never shows one new and one old colour.
        const bool wasHidden = m_lblColour[i]->isHidden();
        m_lblColour[i]->hide();
        // The read comes before && so every sample is read even after an earlier one failed; with
        // allRead first, one failure would skip the later kinds.
        allRead = ReadINI_AndApplyFont(m_lblColour[i], i) && allRead;
        m_lblColour[i]->setHidden(wasHidden);
    }
    // One general message on top of the per-kind ones from ReadINI_AndApplyFont.
    if (!allRead)
        WriteLog(QStringLiteral("I couldnt find one of the colour settings in the INI file - you may want to "
                                "press the 'use default' button to restore factory settings"),
                 0);
    QGuiApplication::restoreOverrideCursor();
}

void frmColour::SaveDisplaySettings() {
    for (int i = 0; i < 3; ++i)
        WriteINI_Font(m_lblColour[i], i);
}

// Only the samples change; nothing is written until OK.
void frmColour::useDefaults() {
    for (int i = 0; i < 3; ++i) {
        SetSampleColour(m_lblColour[i], true, ColourFromNumber(DesignedColours::kByKind[i].fore));
        SetSampleColour(m_lblColour[i], false, ColourFromNumber(DesignedColours::kByKind[i].back));
    }
}

void frmColour::useHighContrast() {
    for (QLabel *sample : m_lblColour) {
        SetSampleColour(sample, true, ColourFromNumber(kHighContrast.fore));
        SetSampleColour(sample, false, ColourFromNumber(kHighContrast.back));
    }
}

bool frmColour::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // A release on a sample is consumed even when it ends outside it; events of other objects
        // go on to QDialog.
        for (QLabel *sample : m_lblColour) {
            if (watched != sample)
                continue;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A press that slid off the sample before its release is no click on it.
            if (sample->rect().contains(mouse->position().toPoint()))
                chooseColour(sample, mouse->button() == Qt::RightButton);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmColour::chooseColour(QLabel *sample, bool text) {
    const QColor current = SampleColour(sample, text);
    // A set chooser answers at once; an empty optional leaves the colour as it was.
    if (chooser()) {
        if (const std::optional<QColor> chosen = chooser()(this, current))
            SetSampleColour(sample, text, *chosen);
        return;
    }
    // open(), not exec(): the colour dialog is window-modal and this method returns at once, the
    // colour arrives later through colorSelected, and the dialog deletes itself on close.
    auto *dialog = new QColorDialog(current, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The sample may be gone by the time a colour is selected; the QPointer then reads null and
    // the choice is dropped.
    QPointer<QLabel> target(sample);
    connect(dialog, &QColorDialog::colorSelected, this, [target, text](const QColor &chosen) {
        if (target)
            SetSampleColour(target, text, chosen);
    });
    dialog->open();
}

void frmColour::accept() {
    SaveDisplaySettings();
    // Saved first, then the counter sample's colours (index 1) go out through coloursSaved, text
    // before background.
    Q_EMIT coloursSaved(SampleColour(m_lblColour[1], true), SampleColour(m_lblColour[1], false));
    QDialog::accept();
}
