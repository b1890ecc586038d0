/*
 * Builds and drives one timer's window: its controls are laid out in twips, its buttons and
 * right-button menu call TimerLogic, which changes the window's TimerState, and refresh() then
 * copies that state onto the controls. refresh() writes a control only when what it shows differs,
 * through ControlWriter, which counts each write in m_controlWrites. The clock is shared: the
 * constructor registers the window with SharedTicker, refresh wakes the ticker when the clock
 * turns on, and a tick repaints only when something shown changed. A finish found by a tick or by
 * UpdateTimer queues ActivateAlarms on the event loop instead of running it in place. Many
 * handlers return at once when m_closing is set.
 */
#include "timer/engine/frmtimer.h"
#include "timer/engine/timerwidgets.h"

#include "support/appinfo.h"
#include "support/clock.h"
#include "support/clspath.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/prompter.h"
#include "support/sound.h"
#include "support/timetext.h"
#include "support/widgets/displayplatform.h"
#include "support/widgets/elidedlabel.h"
#include "support/widgets/formposition.h"
#include "support/widgets/frmtextview.h"
#include "support/widgets/readablecolours.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/timercollection.h"
#include "timer/engine/timerfile.h"
#include "timer/engine/timerlogic.h"
#include "timer/settings/settingsfile.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <cmath>

using namespace TimerWidgets;

namespace {

constexpr int kWindowGrey = 0xC0C0C0;
constexpr int kCaptionBack = 0xC0FFFF;

// Sets the two roles a label paints with; the background colour only shows on a label that fills
// its background, as lines, indicators and the type and time labels do.
void paintLabel(QWidget *label, int fore, int back) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colourOf(fore));
    palette.setColor(QPalette::Window, colourOf(back));
    label->setPalette(palette);
}

// Gives a control a value only when it shows another one, and counts the changes it makes.
class ControlWriter {
public:
    // The counter is held by reference, so a writer must not outlive it; refresh makes one per
    // call over m_controlWrites.
    explicit ControlWriter(int &writes) : m_writes(writes) {}

    void title(QWidget *window, const QString &title) {
        if (window->windowTitle() != title)
            write([&] { window->setWindowTitle(title); });
    }
    void text(QLabel *label, const QString &text) {
        if (label->text() != text)
            write([&] { label->setText(text); });
    }
    void text(ElidedLabel *label, const QString &text) {
        if (label->text() != text)
            write([&] { label->setText(text); });
    }
    void text(QLineEdit *edit, const QString &text) {
        if (edit->text() != text)
            write([&] { edit->setText(text); });
    }
    void toolTip(QWidget *widget, const QString &tip) {
        if (widget->toolTip() != tip)
            write([&] { widget->setToolTip(tip); });
    }
    void shown(QWidget *widget, bool shown) {
        // Compared with isHidden(), the widget's own hidden flag, not isVisible(): a control
        // inside a hidden window or frame is then not written again on every refresh.
        if (widget->isHidden() == shown)
            write([&] { widget->setVisible(shown); });
    }
    void enabled(QWidget *widget, bool enabled) {
        if (widget->isEnabled() != enabled)
            write([&] { widget->setEnabled(enabled); });
    }
    void enabled(QAction *action, bool enabled) {
        if (action->isEnabled() != enabled)
            write([&] { action->setEnabled(enabled); });
    }
    void checked(QAction *action, bool checked) {
        if (action->isChecked() != checked)
            write([&] { action->setChecked(checked); });
    }
    void checked(QCheckBox *box, bool checked) {
        if (box->isChecked() != checked)
            write([&] { box->setChecked(checked); });
    }
    // Palettes cost a style pass even when Qt finds them unchanged, so colours are compared with
    // what was last painted rather than read back.
    void colours(QWidget *label, int fore, int back, int &shownFore, int &shownBack) {
        if (fore == shownFore && back == shownBack)
            return;
        shownFore = fore;
        shownBack = back;
        write([&] { paintLabel(label, fore, back); });
    }
    // Public so refresh can count changes the typed helpers do not cover, such as the Run
    // indicator's tag property and the window's own visibility.
    template <typename F> void write(F &&change) {
        change();
        ++m_writes;
    }

private:
    int &m_writes;
};

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &twips,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    // Geometry arrives in twips and becomes pixels through toPixels; an empty QRect gives the
    // zero-sized label the hidden data labels use.
    label->setGeometry(toPixels(twips));
    return label;
}

// The lines whose text changes while the clock runs: each new text repaints only itself.
ElidedLabel *makeLine(QWidget *parent, const char *name, const QString &text, const QRect &twips,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *line = new ElidedLabel(text, parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setAlignment(align);
    line->setGeometry(toPixels(twips));
    // Opaque, so the window beneath is not painted again with it.
    line->setAutoFillBackground(true);
    return line;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QRect &twips) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(toPixels(twips));
    // The window's keyboard focus belongs to the caption box; Enter there must not press a button.
    button->setAutoDefault(false);
    return button;
}

// The finish-action indicators: a bordered, centred word on the colour of its on/off state.
QLabel *makeIndicator(QWidget *parent, const char *name, const QString &text, const QRect &twips) {
    QLabel *label = makeLabel(parent, name, text, twips, Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    // Fill is on so the on/off colour that refresh paints through paintLabel shows as the
    // indicator's background.
    label->setAutoFillBackground(true);
    return label;
}

// Captions of the value lines end at 1365 twips, right-aligned; their values begin at 1440.
constexpr int kCaptionRight = 1365;
constexpr int kValueLeft = 1440;
// Lines are 255 twips high and placed 270 apart in buildControls, leaving 15 twips between them.
constexpr int kLineHeight = 255;
// A value line runs from 1440 to 2655 twips.
constexpr int kValueWidth = 1215;

} // namespace

frmTimer::frmTimer(TimerKind kind, QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmTimer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // setUp logs windowTitle() before TimerLogic::SetUp runs, so the logged title is the state's
    // default one; refresh later writes s.title over it.
    setWindowTitle(m_state.title);
    setFont(namedFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The silver window with its own dark words, whatever the desktop's palette: a dark one's light
    // text would vanish on it. Disabled words stay a readable grey (a finished timer's diary box).
    QPalette grey = palette();
    SetBackgroundWithText(grey, QPalette::Window, colourOf(kWindowGrey));
    SetBackgroundWithText(grey, QPalette::Button, colourOf(kWindowGrey));
    SetBackgroundWithText(grey, QPalette::Base, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        grey.setColor(QPalette::Disabled, role, QColor(96, 96, 96));
    setPalette(grey);

    // The order matters: buildControls reads its rectangles from m_layout, and setUp calls
    // DisplayNormal and refresh, which touch every control and menu item, so both builders must
    // run first.
    m_layout = TimerLayout::Designed();
    buildControls();
    buildMenu();
    setUp(kind);

    SharedTicker::instance().add(this);
    // Recorded so the destructor removes only a window that was added.
    m_registered = true;
}

frmTimer::~frmTimer() {
    // Removing the window keeps the shared ticker from calling it after it is gone.
    if (m_registered)
        SharedTicker::instance().remove(this);
}

void frmTimer::buildControls() {
    // Children stack in the order they are made. The value lines lie lowest, so a display that grows
    // over them covers them; the frames lie over Frame1, whose border frames the buttons too.
    const QString captions[3] = {QStringLiteral("Started at "), m_state.stateText, m_state.stopLabel};
    const char *const captionNames[3] = {"Label1(0)", "Label1(1)", "Label1(2)"};
    // Pointers to the member pointers, so the loop sets m_lblStart, m_lblElapsed and m_lblStop in
    // place.
    ElidedLabel **values[3] = {&m_lblStart, &m_lblElapsed, &m_lblStop};
    const char *const valueNames[3] = {"lblStart", "lblElapsed", "lblStop"};
    const QString valueTexts[3] = {m_state.start, m_state.elapsed, m_state.stop};
    for (int i = 0; i < 3; ++i) {
        // Tops are 1440, 1710 and 1980, which is why lblCountExactly at 1980 lies under the stop
        // line.
        const int top = 1440 + 270 * i;
        m_label1[i] = makeLabel(this, captionNames[i], captions[i], QRect(0, top, kCaptionRight, kLineHeight),
                                Qt::AlignRight | Qt::AlignVCenter);
        *values[i] =
            makeLine(this, valueNames[i], valueTexts[i], QRect(kValueLeft, top, kValueWidth, kLineHeight));
    }
    // A counter's duration lies hidden under its stop time.
    m_lblCountExactly = makeLabel(this, "lblCountExactly", m_state.countExactly,
                                  QRect(kValueLeft, 1980, kValueWidth, kLineHeight));
    m_lblCountExactly->hide();

    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    // These two take their rectangles, and the time its font size, from m_layout instead of fixed
    // twips.
    m_lblType = makeLabel(m_frame1, "lblType", m_state.typeCaption, m_layout.lblType, Qt::AlignCenter);
    m_lblType->setFont(namedFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    m_lblType->setAutoFillBackground(true);
    m_lblTime = makeLine(m_frame1, "lblTime", m_state.time, m_layout.lblTime, Qt::AlignCenter);
    m_lblTime->setFont(namedFont(QStringLiteral("Arial"), m_layout.timeFontSize));
    m_lblTime->setToolTip(QStringLiteral("Click here for Display Options"));
    m_lblTime->setAutoFillBackground(true);

    m_frameReminders = new QFrame(this);
    m_frameReminders->setObjectName(QStringLiteral("frameReminders"));
    m_frameReminders->setAutoFillBackground(true);
    m_lblSound = makeIndicator(m_frameReminders, "lblSound", QStringLiteral("Sound"), QRect(0, 0, 555, 285));
    m_lblPopup =
        makeIndicator(m_frameReminders, "lblPopup", QStringLiteral("Popup"), QRect(540, 0, 555, 285));
    m_lblRun = makeIndicator(m_frameReminders, "lblRun", QStringLiteral("Run"), QRect(1080, 0, 405, 285));
    m_lblRestart =
        makeIndicator(m_frameReminders, "lblRestart", QStringLiteral("Restart"), QRect(1500, 0, 615, 285));

    m_framePushButtons = new QFrame(this);
    m_framePushButtons->setObjectName(QStringLiteral("framePushButtons"));
    m_framePushButtons->setAutoFillBackground(true);
    // Each button starts 15 twips before the one to its left ends (855 and 840, 1515 and 1500).
    m_cmdReset =
        makeButton(m_framePushButtons, "cmdReset", QStringLiteral("Restart"), QRect(30, 0, 825, 255));
    m_cmdGo = makeButton(m_framePushButtons, "cmdGo", QStringLiteral("Start"), QRect(840, 0, 675, 255));
    m_command1 = makeButton(m_framePushButtons, "Command1", QStringLiteral("Stop"), QRect(1500, 0, 705, 255));

    m_cmdMenu = makeButton(this, "cmdMenu", QStringLiteral("menu"), m_layout.cmdMenu);
    m_chkLogDiary = new QCheckBox(QStringLiteral("Record event to Diary"), this);
    m_chkLogDiary->setObjectName(QStringLiteral("chkLogDiary"));

    m_label1[3] = makeLabel(this, "Label1(3)", QStringLiteral("Caption"), m_layout.captionLabel,
                            Qt::AlignRight | Qt::AlignVCenter);
    m_richTextBox1 = new QLineEdit(m_state.caption, this);
    m_richTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    QPalette yellow = m_richTextBox1->palette();
    SetBackgroundWithText(yellow, QPalette::Base, colourOf(kCaptionBack));
    m_richTextBox1->setPalette(yellow);

    m_label1[4] = makeLabel(this, "Label1(4)", QStringLiteral("Category"), m_layout.categoryLabel,
                            Qt::AlignRight | Qt::AlignVCenter);
    m_lblCat = makeLabel(this, "lblCat", m_state.category, m_layout.category);

    // Fields other parts of the program read; never shown.
    m_lblTimerType = makeLabel(this, "lblTimerType", m_state.timerType, QRect());
    m_lblTimerType->hide();
    m_lblrunTMR = makeLabel(this, "lblrunTMR", m_state.runTMR, QRect());
    m_lblrunTMR->hide();

    connect(m_cmdGo, &QPushButton::clicked, this, &frmTimer::Start);
    connect(m_command1, &QPushButton::clicked, this, &frmTimer::Stop);
    // The Restart button and the Reset menu item both go to RestartButton, whose outcome depends
    // on the timer's kind.
    connect(m_cmdReset, &QPushButton::clicked, this, &frmTimer::RestartButton);
    // The menu opens at the mouse pointer, not at the button.
    connect(m_cmdMenu, &QPushButton::clicked, this, [this] { ShowPopupMenu(QCursor::pos()); });
    // clicked, not toggled: setChecked from refresh does not emit it, so only the user's clicks
    // reach diaryClicked.
    connect(m_chkLogDiary, &QCheckBox::clicked, this, &frmTimer::diaryClicked);
    // textChanged also fires for refresh's own setText; captionEdited drops that echo.
    connect(m_richTextBox1, &QLineEdit::textChanged, this, &frmTimer::captionEdited);

    // The frame, the type and time lines, the Restart indicator, the Stop button and the five
    // caption labels send their events to this window's eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(m_frame1), static_cast<QWidget *>(m_lblTime),
                       static_cast<QWidget *>(m_lblType), static_cast<QWidget *>(m_lblRestart),
                       static_cast<QWidget *>(m_command1)})
        w->installEventFilter(this);
    for (QLabel *label : m_label1)
        label->installEventFilter(this);
}

// triggered's checked flag is dropped, so any no-argument slot fits; the object name lets the
// action be found by name.
QAction *frmTimer::addMenuItem(const char *name, const QString &text, void (frmTimer::*slot)()) {
    QAction *action = m_menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void frmTimer::buildMenu() {
    m_menu = new QMenu(QStringLiteral("m"), this);
    m_menu->setObjectName(QStringLiteral("mnuPopup"));

    m_mnuPCountUp = addMenuItem("mnuPCountUp", QStringLiteral("Count Up"), &frmTimer::countUp);
    m_mnuPCountDown = addMenuItem("mnuPCountDown", QStringLiteral("Count Down"), &frmTimer::countDown);
    m_menu->addSeparator();
    m_mnuPSave =
        addMenuItem("mnuPSave", QStringLiteral("Save this Timer to Favorites"), &frmTimer::saveToFavourites);
    m_mnuPAlwaysOnTop =
        addMenuItem("mnuPAlwaysOnTop", QStringLiteral("Always on Top"), &frmTimer::toggleAlwaysOnTop);
    // Read once here; refresh keeps Always on Top disabled for the window's whole life when
    // windows cannot be placed, and the tooltip says why.
    m_canPlaceWindows = DisplayPlatform::CanPlaceWindows();
    if (!m_canPlaceWindows) {
        m_mnuPAlwaysOnTop->setToolTip(DisplayPlatform::CannotPlaceWindowsReason());
        m_menu->setToolTipsVisible(true);
    }
    m_mnuPProperties = addMenuItem("mnuPProperties", QStringLiteral("Properties"), &frmTimer::showProperties);
    m_menu->addSeparator();
    m_mnuPStart = addMenuItem("mnuPStart", QStringLiteral("Start"), &frmTimer::Start);
    m_mnuPStop = addMenuItem("mnuPStop", QStringLiteral("Stop"), &frmTimer::Stop);
    m_mnuPReset = addMenuItem("mnuPReset", QStringLiteral("Reset"), &frmTimer::RestartButton);
    m_mnuPSnooze = m_menu->addAction(QStringLiteral("Snooze"));
    m_mnuPSnooze->setObjectName(QStringLiteral("mnuPSnooze"));
    m_mnuPD1 = m_menu->addSeparator();
    m_mnuPD1->setObjectName(QStringLiteral("mnuPD1"));
    m_mnuPrestart =
        addMenuItem("mnuPrestart", QStringLiteral("Restart this Counter"), &frmTimer::RestartThisCounter);
    m_mnuTimerKill =
        addMenuItem("mnuTimerKill", QStringLiteral("&Kill this Timer"), &frmTimer::killThisTimer);
    m_menu->addSeparator();
    m_mnuTimerMinimise =
        addMenuItem("mnuTimerMinimise", QStringLiteral("&Minimize this Timer"), &frmTimer::minimiseTimer);
    m_mnuTimerHide = addMenuItem("mnuTimerHide", QStringLiteral("&Hide this Timer"), &frmTimer::hideTimer);
    m_menu->addSeparator();
    m_mnuDisplayLarge =
        addMenuItem("mnuDisplayLarge", QStringLiteral("Display Full Screen"), &frmTimer::DisplayFullScreen);
    m_mnuDisplayNormal =
        addMenuItem("mnuDisplayNormal", QStringLiteral("Display Normal Timer"), &frmTimer::DisplayNormal);
    m_mnuDisplaySmall =
        addMenuItem("mnuDisplaySmall", QStringLiteral("Display Small Timer"), &frmTimer::DisplaySmall);

    // Only these three show a tick, and refresh sets each from the state.
    for (QAction *a : {m_mnuPCountUp, m_mnuPCountDown, m_mnuPAlwaysOnTop})
        a->setCheckable(true);
}

void frmTimer::showStopDate() {
    const TimerState &s = m_state;
    // The tip is rebuilt only when the stop text, whether the clock runs unfinished, the origin or
    // the arming moment changed, so refreshes each second do no date formatting.
    const StopTipFor now{s.stop, s.running && !s.isFinished(), s.originMs, s.armedAt};
    if (now == m_stopTipFor)
        return;
    m_stopTipFor = now;
    // The day matters for an alarm whose time has passed today, and for a long counter.
    const QDateTime at = TimerLogic::StopMoment(s, Platform::clock().moment());
    // An invalid stop moment clears the tip. The tip is written straight to the label, not through
    // ControlWriter, so it is not counted.
    m_lblStop->setToolTip(at.isValid() ? QLocale().toString(at.date(), QLocale::LongFormat) +
                                             QLatin1Char(' ') + at.time().toString(QStringLiteral("HH:mm:ss"))
                                       : QString());
}

void frmTimer::setUp(TimerKind kind) {
    m_mnuPSnooze->setVisible(false);

    // All timer windows share one stored place. The size stored with it, and the 2655 x 3765 the
    // window then takes, give way at once to the normal display's size below.
    LoadFormPosition(this, SettingsFile(), false);

    WriteLog(QStringLiteral("Started Timer :") + windowTitle(), 3);

    const modTimer::KindColours colours = modTimer::ColoursOf(kind);
    TimerLogic::SetUp(m_state, kind, colours.fore, colours.back);

    DisplayNormal();

    // Copied after DisplayNormal, so the saved colours are the display colours as they stand once
    // the normal display is set.
    m_state.savedBack = m_state.displayBack;
    m_state.savedFore = m_state.displayFore;
    refresh();

    // The status window and the tray tip count the new timer at once.
    TimerCollection::FillStatusList();
}

// ---- showing the state -------------------------------------------------------------------------

void frmTimer::refresh() {
    const TimerState &s = m_state;
    const bool clockOn = clockEnabled();
    // The ticker is woken only when the clock turns from off to on; m_clockOn remembers the last
    // state, so a running timer is not woken again on each refresh.
    if (clockOn && !m_clockOn)
        SharedTicker::instance().wake(this);
    m_clockOn = clockOn;
    ControlWriter w(m_controlWrites);

    w.title(this, s.title);
    w.text(m_lblTime, s.time);
    w.text(m_lblType, s.typeCaption);
    w.text(m_lblTimerType, s.timerType);
    w.text(m_lblStart, s.start);
    w.text(m_lblElapsed, s.elapsed);
    w.text(m_lblStop, s.stop);
    showStopDate();
    w.text(m_lblCountExactly, s.countExactly);
    w.text(m_lblCat, s.category);
    w.text(m_lblrunTMR, s.runTMR);
    w.text(m_label1[1], s.stateText);
    w.text(m_label1[2], s.stopLabel);
    w.text(m_richTextBox1, s.caption);
    w.enabled(m_richTextBox1, !s.captionLocked);

    w.colours(m_lblTime, s.displayFore, s.displayBack, m_shownFore, m_shownBack);
    w.colours(m_lblType, s.displayFore, s.displayBack, m_shownTypeFore, m_shownTypeBack);
    // Indicator words always use foreground 0; only the background follows the flag. Slots 0 to 3
    // of the shown arrays belong to Sound, Popup, Run and Restart.
    const auto indicator = [](bool on) { return on ? TimerColours::kActionOn : TimerColours::kActionOff; };
    w.colours(m_lblSound, 0, indicator(s.soundOn), m_shownIndicatorFore[0], m_shownIndicator[0]);
    w.colours(m_lblPopup, 0, indicator(s.popupOn), m_shownIndicatorFore[1], m_shownIndicator[1]);
    w.colours(m_lblRun, 0, indicator(s.runOn), m_shownIndicatorFore[2], m_shownIndicator[2]);
    w.colours(m_lblRestart, 0, indicator(s.restartOn), m_shownIndicatorFore[3], m_shownIndicator[3]);
    w.toolTip(m_lblSound, s.soundFile);
    w.toolTip(m_lblRun, s.runProgram);
    // The Run indicator also carries the program as its "tag" property, compared by hand since
    // ControlWriter has no helper for properties.
    if (m_lblRun->property("tag").toString() != s.runProgram)
        w.write([&] { m_lblRun->setProperty("tag", s.runProgram); });

    w.checked(m_chkLogDiary, s.logDiary);
    // After a finish the diary box is locked but keeps its tick.
    w.enabled(m_chkLogDiary, !m_finishLocked);

    w.shown(m_label1[2], s.stopLineVisible);
    w.shown(m_lblStop, s.stopLineVisible);
    w.shown(m_label1[4], s.categoryVisible);
    w.shown(m_lblCat, s.categoryVisible);

    // The two frames share one place. When both are visible (a resize shows both) the one last
    // shown alone lies on top, and the one beneath is left out: it would only peek out at the edge.
    if (s.pushButtonsVisible != s.remindersVisible)
        m_remindersOnTop = s.remindersVisible;
    const bool both = s.pushButtonsVisible && s.remindersVisible;
    w.shown(m_framePushButtons, s.pushButtonsVisible && !(both && m_remindersOnTop));
    w.shown(m_frameReminders, s.remindersVisible && !(both && !m_remindersOnTop));

    w.checked(m_mnuPCountUp, !s.countDown);
    w.checked(m_mnuPCountDown, s.countDown);
    w.checked(m_mnuPAlwaysOnTop, s.alwaysOnTop);
    w.enabled(m_mnuPCountUp, s.countDirectionEnabled && !m_finishLocked);
    w.enabled(m_mnuPCountDown, s.countDirectionEnabled && !m_finishLocked);
    for (QAction *a : {m_mnuPStop, m_mnuPStart, m_mnuPProperties, m_mnuTimerHide, m_mnuTimerMinimise,
                       m_mnuDisplayLarge, m_mnuDisplayNormal, m_mnuDisplaySmall})
        w.enabled(a, !m_finishLocked);
    w.enabled(m_mnuPAlwaysOnTop, !m_finishLocked && m_canPlaceWindows);

    // Visibility is compared with m_shownHidden, not read from the window, so a hide() from
    // elsewhere, as runClosingRule does, is not undone by the next refresh.
    if (s.hidden != m_shownHidden) {
        m_shownHidden = s.hidden;
        w.write([&] { setVisible(!s.hidden); });
    }
}

// ---- the clock ---------------------------------------------------------------------------------

bool frmTimer::clockEnabled() const {
    // A closing window stops ticking even while its state still runs.
    return m_state.running && !m_closing;
}

int frmTimer::clockInterval() const {
    return TimerLogic::TickInterval(m_state);
}

void frmTimer::clockTick() {
    if (m_closing)
        return;
    // updates counts the state's shown changes, so an equal count after the tick means there is
    // nothing to repaint.
    const quint64 updates = m_state.updates;
    const bool finished = TimerLogic::Tick(m_state, SharedTicker::instance().roundMoment());
    // Most ticks fall within a second already shown: nothing to compare, nothing to paint.
    if (!finished && !m_state.isFinished() && m_state.updates == updates)
        return;
    refresh();
    // The finish actions ask, play and open windows: they run from the event loop, after the round
    // of ticks, and not at all if this window is gone by then.
    if (finished)
        QTimer::singleShot(0, this, &frmTimer::ActivateAlarms);
}

void frmTimer::UpdateTimer(bool testFinish) {
    if (m_closing)
        return;
    // testFinish asks for the finish test now, as CreateTimerWindow does once caption and category
    // are in place.
    const bool finished = TimerLogic::UpdateTimer(m_state, Platform::clock().moment(), testFinish);
    refresh();
    // Queued like a tick's finish, so ActivateAlarms never runs inside the caller and is dropped
    // if the window is deleted first.
    if (finished)
        QTimer::singleShot(0, this, &frmTimer::ActivateAlarms);
}

void frmTimer::followClock(const Moment &now) {
    if (m_closing)
        return;
    // Brings the state up to `now`; nothing here starts the finish actions.
    TimerLogic::FollowClock(m_state, now);
    refresh();
}

void frmTimer::showFinished() {
    if (m_closing)
        return;
    TimerLogic::MarkFinished(m_state);
    // From here refresh keeps the menu items, the diary box and the count direction disabled;
    // nothing in this file clears the lock.
    m_finishLocked = true;
    // Only the minimised and maximised flags are taken off, so the finished window comes back at
    // its normal size while other state flags stay.
    const Qt::WindowStates normal = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (normal != windowState())
        setWindowState(normal);
    refresh();
}

// ---- buttons and menu items --------------------------------------------------------------------

void frmTimer::Start() {
    if (m_closing)
        return;
    // TimerLogic::Start is handed the stopwatch's colours for any kind.
    const modTimer::KindColours stopwatch = modTimer::ColoursOf(TimerKind::Stopwatch);
    TimerLogic::Start(m_state, Platform::clock().moment(), stopwatch.fore, stopwatch.back);
    refresh();
    // The click sound plays after the new state is shown.
    PlaySoundFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("soft.wav"))));
}

void frmTimer::Stop() {
    if (m_closing)
        return;
    TimerLogic::Stop(m_state, Platform::clock().moment());
    refresh();
    PlaySoundFile(ResolvePath(AppInfo::inProgramFolder(QStringLiteral("soft.wav"))));
}

void frmTimer::RestartButton() {
    if (m_closing)
        return;
    switch (TimerLogic::RestartButton(m_state, Platform::clock().moment())) {
    case TimerLogic::RestartOutcome::StopwatchZeroed:
        refresh();
        break;
    case TimerLogic::RestartOutcome::ResetCounter:
        resetCounterAsking();
        break;
    case TimerLogic::RestartOutcome::CannotResetAlarm:
        // ask runs the event loop, but nothing touches the window after it returns.
        Platform::prompter().ask(QString(), QStringLiteral("Cannot reset an alarm"));
        break;
    }
}

void frmTimer::RestartThisCounter() {
    if (m_closing)
        return;
    // A counter goes through the same asking reset as the Restart button; any other kind goes to
    // TimerLogic::RestartCounter with no question.
    if (m_state.kind() == TimerKind::Counter) {
        resetCounterAsking();
        return;
    }
    TimerLogic::RestartCounter(m_state, Platform::clock().moment());
    refresh();
}

void frmTimer::resetCounterAsking() {
    if (m_state.isFinished()) {
        // The box runs the event loop: the window can finish, close or be deleted meanwhile.
        QPointer<frmTimer> self(this);
        const Prompter::Answer answer = Platform::prompter().ask(
            QStringLiteral("Timer has finished"), QStringLiteral("Restarting this finished counter?"),
            Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (!self || self->m_closing || answer != Prompter::Answer::Yes)
            return;
    }
    TimerLogic::ResetCounter(m_state, Platform::clock().moment());
    // The program-wide timer count goes up by one with each reset, asked or not.
    modTimer::SetTimerCount(modTimer::TimerCount() + 1);
    refresh();
}

void frmTimer::countUp() {
    // The menu items are checkable, so the click has already flipped this tick; refresh sets both
    // ticks from countDown again, so clicking a ticked Count Up leaves it ticked.
    m_state.countDown = false;
    refresh();
}

void frmTimer::countDown() {
    m_state.countDown = true;
    refresh();
}

void frmTimer::saveToFavourites() {
    // Asks for the name; nothing is touched here afterwards, so a window closed meanwhile is safe.
    SaveTimerFile(this, FavouriteFileName(m_state.caption), true);
}

void frmTimer::toggleAlwaysOnTop() {
    const bool onTop = !m_state.alwaysOnTop;
    // The state changes only after SetAlwaysOnTop; refresh then sets the menu tick, which the
    // click had already flipped.
    SetAlwaysOnTop(this, onTop);
    m_state.alwaysOnTop = onTop;
    refresh();
}

void frmTimer::showProperties() {
    const QString timeNow = Platform::clock().now().time().toString(LongTimeFormat());
    frmTextView::showText(this, TimerLogic::PropertiesTitle(m_state, timeNow),
                          TimerLogic::PropertiesText(m_state), false, true);
}

void frmTimer::killThisTimer() {
    // The scope object lives until this method returns, so the whole of close(), the closing rule
    // included, runs inside it.
    const modTimer::KillingScope killing;
    close();
}

void frmTimer::minimiseTimer() {
    showMinimized();
}

void frmTimer::hideTimer() {
    // Hidden through the state, so refresh's m_shownHidden check hides the window and the state
    // remembers it.
    m_state.hidden = true;
    refresh();
}

void frmTimer::swapFrames() {
    // For example, with the buttons shown, the reminders show after the swap and the buttons do
    // not; refresh also marks the frame now shown alone as the one on top.
    const bool pushButtons = m_state.pushButtonsVisible;
    m_state.remindersVisible = pushButtons;
    m_state.pushButtonsVisible = !pushButtons;
    refresh();
}

void frmTimer::showReminders() {
    m_state.remindersVisible = true;
    m_state.pushButtonsVisible = false;
    refresh();
}

void frmTimer::diaryClicked(bool checked) {
    m_state.logDiary = checked;
    // The category line shows exactly when the event is recorded to the diary.
    m_state.categoryVisible = checked;
    refresh();
}

void frmTimer::captionEdited(const QString &text) {
    // refresh() puts the state's caption into the box, which lands here too.
    if (text == m_state.caption)
        return;
    // The state's setter takes the text; refresh then writes whatever it changed, and the caption
    // box, which already matches, is skipped.
    TimerLogic::SetCaption(m_state, text);
    refresh();
}
