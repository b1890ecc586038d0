/*
 * Keeps track of every timer window and reminder box in the order they were made, and runs the
 * program-wide operations over them: counting, hiding, showing, minimising, restoring and bulk
 * closing, and building the status lines, menu entries and tray tip. A registry filter on the
 * application notes each parentless window as it is created; TimerWindows and ReminderBoxes read
 * it newest first, keeping only live timers and open boxes. Changes flow through RefreshTimerMenu
 * and FillStatusList, which build a report, pass it to the hooks installed with
 * SetCollectionHooks, then update the tray tip.
 */
#include "timer/engine/timercollection.h"

#include "support/platform.h"
#include "support/tray.h"
#include "timer/engine/modtimer.h"

#include <QApplication>
#include <QEvent>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kNoteTag = QStringLiteral("frmStickyNote");

// Qt's own list of top-level widgets has no order, so the windows are noted as they are made: every
// widget announces itself with a Create event at the end of its base constructor. Its class is not
// known yet then, so every parentless window is noted and sorted out when a walk looks at it.
class WindowRegistry : public QObject {
public:
    using QObject::QObject;

    // Returns false so the Create event still reaches its widget; a window that has a parent
    // widget is not noted.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Create && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && !widget->parentWidget())
                note(widget);
        }
        return false;
    }

    // A widget sends its Create event once, so no window is noted twice.
    void note(QWidget *widget) { m_windows.emplace_back(widget); }

    // Oldest first, without the windows that are gone.
    const std::vector<QPointer<QWidget>> &windows() {
        // Pruning happens on each read: a QPointer turns null when its widget is deleted, so
        // deleted windows drop out here.
        m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                       [](const QPointer<QWidget> &p) { return p.isNull(); }),
                        m_windows.end());
        return m_windows;
    }

private:
    std::vector<QPointer<QWidget>> m_windows;
};

QPointer<WindowRegistry> g_registry;

WindowRegistry *registry() {
    // Only a widget application has windows to keep (a console helper may link this library too).
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Made once and parented to the application, so it goes with it; without a QApplication this
    // returns null, which every walk treats as no windows.
    if (!g_registry && app) {
        g_registry = new WindowRegistry(app);
        app->installEventFilter(g_registry);
        // Windows made before the registry watched are taken in whatever order Qt gives; the
        // program installs it when its application object is made, before any window.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmTimer *>(w) || qobject_cast<frmStickyNote *>(w))
                g_registry->note(w);
    }
    return g_registry;
}

void installRegistry() {
    registry();
}
// Qt's startup-function macro calls installRegistry when the application object is made;
// registry() also tries again on each later call while no registry exists.
Q_COREAPP_STARTUP_FUNCTION(installRegistry)

bool isOpenBox(const frmStickyNote *box) {
    // A closed box lingers, hidden, until its deferred deletion.
    const bool closed = box->isHidden() && box->testAttribute(Qt::WA_WState_ExplicitShowHide);
    // A box never shown has no explicit show/hide attribute, so it counts as open while hidden;
    // only one hidden after being shown counts as closed, and a box without the note tag is never
    // open.
    return !closed && box->property("tag").toString() == kNoteTag;
}

TimerCollection::CollectionHooks g_hooks;

// Puts a blank before the number: 3 gives " 3", so StatusSummary reads "there are  3 timers in
// total." with two blanks.
QString leadingBlank(int n) {
    return QLatin1Char(' ') + QString::number(n);
}

// Empty when nothing has finished; 2 finished give "[ 2 finished]".
QString finishedPart(const TimerCollection::Counts &c) {
    return c.finished > 0 ? QStringLiteral("[") + leadingBlank(c.finished) + QStringLiteral(" finished]")
                          : QString();
}

TimerCollection::Counts countsNow() {
    TimerCollection::Counts c;
    WindowRegistry *r = registry();
    if (!r)
        return c;
    // Counts every live timer, visible or not: each is either finished or unfinished, and hidden
    // is counted on top, so total equals finished plus unfinished.
    for (const QPointer<QWidget> &p : r->windows()) {
        const auto *t = qobject_cast<const frmTimer *>(p.data());
        if (!TimerCollection::IsLiveTimer(t))
            continue;
        ++c.total;
        if (t->state().isFinished())
            ++c.finished;
        else
            ++c.unfinished;
        if (!t->isVisible())
            ++c.hidden;
    }
    return c;
}

// Runs `act` on every live timer of the snapshot for which `select` holds, newest first, skipping
// those that were closed or deleted by an earlier step of the walk.
void walkTimers(const std::function<bool(const frmTimer &)> &select,
                const std::function<void(frmTimer &)> &act) {
    for (const QPointer<frmTimer> &p : TimerCollection::TimerWindows()) {
        if (p && TimerCollection::IsLiveTimer(p) && select(*p))
            act(*p);
    }
}

enum class KillKind { All, Finished, Unfinished, UnfinishedDailyAlarms, ExceptDailyAlarms };

void killTimers(KillKind kind, bool rebuild) {
    // Held for the whole walk, the reminder step and the menu rebuild, so every window closing
    // here sees KillingTimers() true.
    modTimer::KillingScope killing;
    std::optional<TimerCollection::KillingFinishedScope> killingFinished;
    // Only the finished kind raises KillingFinished, and it is lowered before the menu rebuild
    // below.
    if (kind == KillKind::Finished)
        killingFinished.emplace();
    walkTimers(
        [kind](const frmTimer &t) {
            switch (kind) {
            case KillKind::All:
                return true;
            case KillKind::Finished:
                return t.state().isFinished();
            case KillKind::Unfinished:
                return !t.state().isFinished();
            case KillKind::UnfinishedDailyAlarms:
                // A caption-locked timer counts as a daily alarm here: this kind takes only
                // unfinished ones, and ExceptDailyAlarms takes every timer without the lock.
                return t.state().captionLocked && !t.state().isFinished();
            case KillKind::ExceptDailyAlarms:
                return !t.state().captionLocked;
            }
            return false;
        },
        [kind](frmTimer &t) {
            // The window's own way of closing as finished keeps its reminder boxes, whatever the
            // closing rule makes of the program-wide flag.
            if (kind == KillKind::Finished)
                t.closeFinished();
            else
                t.close();
        });
    // Only this kind closes the reminder boxes too; the others leave them open.
    if (kind == KillKind::ExceptDailyAlarms)
        TimerCollection::KillAllReminders();
    // Every kind clears the loaded flag, even when no window was closed.
    TimerProgram::Current().collection.alarmsLoaded = false;
    killingFinished.reset();
    if (rebuild)
        TimerCollection::RefreshTimerMenu();
}

} // namespace

namespace TimerCollection {

bool IsLiveTimer(const frmTimer *window) {
    return window && window->state().isLive();
}

QList<QPointer<frmTimer>> TimerWindows() {
    QList<QPointer<frmTimer>> found;
    WindowRegistry *r = registry();
    if (!r)
        return found;
    const std::vector<QPointer<QWidget>> &all = r->windows();
    // Walks the registry backwards, so the newest live timer comes first; the list holds
    // QPointers, so a caller can tell a window deleted during its walk.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (auto *t = qobject_cast<frmTimer *>(it->data()); IsLiveTimer(t))
            found.append(t);
    return found;
}

QList<QPointer<frmStickyNote>> ReminderBoxes() {
    QList<QPointer<frmStickyNote>> found;
    WindowRegistry *r = registry();
    if (!r)
        return found;
    const std::vector<QPointer<QWidget>> &all = r->windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (auto *box = qobject_cast<frmStickyNote *>(it->data()); box && isOpenBox(box))
            found.append(box);
    return found;
}

Counts CountTimers() {
    const Counts c = countsNow();
    // Also stores the total in the program-wide timer count, which TimerWindowClosed lowers
    // between recounts.
    modTimer::SetTimerCount(c.total < 1 ? 0 : c.total);
    return c;
}

void HideAllTimers() {
    walkTimers([](const frmTimer &) { return true; }, [](frmTimer &t) { t.hide(); });
}

void UnhideAllTimers() {
    walkTimers([](const frmTimer &) { return true; }, [](frmTimer &t) { t.show(); });
}

void RestoreAllTimers() {
    walkTimers([](const frmTimer &) { return true; },
               [](frmTimer &t) {
                   // Clears the minimised, maximised and full-screen flags while keeping any other
                   // state bits.
                   t.setWindowState(t.windowState() &
                                    ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
               });
}

void MinimiseAllTimers() {
    walkTimers([](const frmTimer &) { return true; },
               [](frmTimer &t) { t.setWindowState(t.windowState() | Qt::WindowMinimized); });
}

void KillAllTimers() {
    killTimers(KillKind::All, true);
}

void KillFinishedTimers() {
    killTimers(KillKind::Finished, true);
}

void KillUnfinishedTimers(bool rebuild) {
    killTimers(KillKind::Unfinished, rebuild);
}

void KillUnfinishedDailyAlarms(bool rebuild) {
    killTimers(KillKind::UnfinishedDailyAlarms, rebuild);
}

void KillTimersExceptDailyAlarms() {
    killTimers(KillKind::ExceptDailyAlarms, true);
}

void KillAllReminders() {
    // ReminderBoxes already keeps only open boxes; each is checked again at its turn, since an
    // earlier close in this loop runs first.
    for (const QPointer<frmStickyNote> &box : ReminderBoxes())
        if (box && isOpenBox(box))
            box->close();
}

void KillAllTimersAndReminders() {
    KillAllTimers();
    KillAllReminders();
}

void KillFinishedTimersAndReminders() {
    KillFinishedTimers();
    KillAllReminders();
}

void KillAllExceptDailyAlarms() {
    // The second step closes the daily alarms that have finished.
    KillTimersExceptDailyAlarms();
    KillFinishedTimers();
    KillAllReminders();
}

bool KillingFinished() {
    return TimerProgram::Current().collection.killingFinished > 0;
}
KillingFinishedScope::KillingFinishedScope() {
    ++TimerProgram::Current().collection.killingFinished;
}
KillingFinishedScope::~KillingFinishedScope() {
    --TimerProgram::Current().collection.killingFinished;
}

bool AlarmsLoaded() {
    return TimerProgram::Current().collection.alarmsLoaded;
}
void SetAlarmsLoaded(bool loaded) {
    TimerProgram::Current().collection.alarmsLoaded = loaded;
}

frmTimer *FindTimerByText(const QString &text) {
    // Matches the caption exactly and returns the newest such timer; null when none has it.
    for (const QPointer<frmTimer> &t : TimerWindows())
        if (t && t->state().caption == text)
            return t;
    return nullptr;
}

QString StripClockPrefix(const QString &title) {
    const qsizetype colon = title.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return title;
    // Drops everything up to two characters past the first colon: "12:30 Tea" gives " Tea", which
    // callers trim; a title with no colon is returned whole.
    return title.mid(colon + 3);
}

QString DefaultCaption() {
    QSet<QString> used;
    for (const QPointer<frmTimer> &t : TimerWindows())
        if (t)
            used.insert(t->state().caption);
    // Starts one past the live count and skips captions already taken: with two timers called
    // "Timer3" and "Tea", n starts at 3, Timer3 is used, and the result is "Timer4".
    int n = countsNow().total + 1;
    while (used.contains(QStringLiteral("Timer") + QString::number(n)))
        ++n;
    return QStringLiteral("Timer") + QString::number(n);
}

QList<TimerMenuEntry> TimerMenuEntries() {
    QList<TimerMenuEntry> entries;
    for (const QPointer<frmTimer> &t : TimerWindows())
        if (t)
            entries.append({StripClockPrefix(t->state().title).trimmed(), t});
    return entries;
}

QString StatusLine(const TimerState &s, bool hidden) {
    // An alarm with time "00:05:00", caption "Tea", stop "17:00", counting down and hidden gives
    // "00:05:00 Tea [Alarm for 17:00] - DOWN [Hidden]"; a stopwatch gets no UP or DOWN part.
    QString line = s.time + QLatin1Char(' ') + s.caption;
    const TimerKind kind = s.kind();
    const bool paused = s.displayBack == TimerColours::kPausedBack;
    const bool timeNow = s.stateText == QLatin1String("Time Now ");
    if (kind == TimerKind::Alarm)
        line += QStringLiteral(" [Alarm for ") + s.stop + QLatin1Char(']');
    else if (kind == TimerKind::Stopwatch)
        line += QStringLiteral(" [Stopwatch]");
    else
        line += QStringLiteral(" [Timer - Count for ") + s.countExactly + QLatin1Char(']');
    if (kind != TimerKind::Stopwatch)
        line += s.countDown ? QStringLiteral(" - DOWN") : QStringLiteral(" - UP");
    // A stopwatch's phase comes from two marks, the paused back colour and the "Time Now " state
    // text: both give not yet started, the text alone gives running, and no text gives paused.
    if (kind == TimerKind::Stopwatch) {
        if (!paused && timeNow)
            line += QStringLiteral(" - running");
        else if (timeNow)
            line += QStringLiteral(" - not yet started");
        else
            line += QStringLiteral(" - paused");
    }
    if (hidden)
        line += QStringLiteral(" [Hidden]");
    return line;
}

QStringList StatusListLines() {
    QStringList lines;
    for (const QPointer<frmTimer> &t : TimerWindows())
        if (t)
            lines.append(StatusLine(t->state(), !t->isVisible()));
    return lines;
}

QString StatusSummary(const Counts &counts) {
    const QString head = counts.total > 0 ? QStringLiteral("there are ") + leadingBlank(counts.total) +
                                                QStringLiteral(" timers in total.")
                                          : QStringLiteral("there are no timers running.");
    return head + finishedPart(counts);
}

QString HiddenLabel(const Counts &counts) {
    if (counts.hidden < 1)
        return QStringLiteral("     ");
    return QStringLiteral("(") + leadingBlank(counts.hidden) + QStringLiteral(" hidden)");
}

StatusReport BuildStatusReport() {
    StatusReport report;
    // Lines and windows are appended together, so line i belongs to window i; the counts come from
    // a fresh recount, which also updates the program's timer count.
    for (const QPointer<frmTimer> &t : TimerWindows()) {
        if (!t)
            continue;
        report.lines.append(StatusLine(t->state(), !t->isVisible()));
        report.windows.append(t);
    }
    report.counts = CountTimers();
    report.summary = StatusSummary(report.counts);
    report.hiddenLabel = HiddenLabel(report.counts);
    report.listVisible = report.counts.total > 0;
    return report;
}

QString TrayTipText(const Counts &counts) {
    return QString::number(counts.total) + QStringLiteral(" timers ") + finishedPart(counts);
}

QString MainToTrayTip(const QString &mainTitle, const Counts &counts) {
    return mainTitle + QStringLiteral(" (") + leadingBlank(counts.total) + QStringLiteral(" timers ) ") +
           finishedPart(counts);
}

void UpdateTrayTip() {
    const QString text = TrayTipText(countsNow());
    Tray &tray = Platform::tray();
    if (tray.isShown())
        tray.setToolTip(QStringLiteral("Kestrix Ririzidur Timer - ") + text);
}

void SetCollectionHooks(CollectionHooks hooks) {
    g_hooks = std::move(hooks);
}

void RefreshTimerMenu() {
    const QList<TimerMenuEntry> entries = TimerMenuEntries();
    // An empty menu means no live timers, so the loaded-alarms flag is cleared before the hook
    // sees the entries.
    if (entries.isEmpty())
        TimerProgram::Current().collection.alarmsLoaded = false;
    if (g_hooks.showTimerMenu)
        g_hooks.showTimerMenu(entries);
    FillStatusList();
}

void FollowClock(const Moment &now) {
    // Each live timer follows the given moment, then the status list and tray tip are rebuilt once
    // for all of them.
    for (const QPointer<frmTimer> &w : TimerWindows())
        if (w)
            w->followClock(now);
    FillStatusList();
}

void FillStatusList() {
    // Builds the report first, which recounts the timers, so countsChanged and the tray tip see
    // the new count; each hook is skipped when not installed.
    const StatusReport report = BuildStatusReport();
    if (g_hooks.showStatusList)
        g_hooks.showStatusList(report);
    if (g_hooks.countsChanged)
        g_hooks.countsChanged();
    UpdateTrayTip();
}

void TimerWindowClosed() {
    // Pending window events are not run here: a nested event loop inside a closing window would
    // let other windows close and walks start in the middle of this one's closing. The status list
    // is rebuilt again by the closing rule once the window's tag has changed.
    modTimer::SetTimerCount(qMax(0, modTimer::TimerCount() - 1));
    RefreshTimerMenu();
}

} // namespace TimerCollection
