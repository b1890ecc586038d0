// The panel's two quick menus: intervals for "Count for exactly" and alarm times for "Count until".
#include "timer/main/newtimerpanel.h"

#include "support/clock.h"
#include "support/platform.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTimeEdit>

namespace {

// 12-hour "hh:mm:ss" and the system's AM/PM designator.
QString twelveHourText(const QTime &t) {
    // Hours 0 and 12 both show as 12, so 00:05 reads "12:05:00" with the AM text and 13:05 reads
    // "01:05:00" with the PM text.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QLocale locale = QLocale::system();
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? locale.amText() : locale.pmText());
}

} // namespace

// IntervalFromCaption reads the time in the first seven characters of each caption, so each one
// must open with a one-digit hour in "H:MM:SS" form.
QStringList NewTimerPanel::CountTimeCaptions() {
    return {QStringLiteral("0:00:05  (5 seconds)"),  QStringLiteral("0:00:30  (30 seconds)"),
            QStringLiteral("0:01:00  (1 minute)"),   QStringLiteral("0:02:00  (2 minutes)"),
            QStringLiteral("0:03:00  (3 minutes)"),  QStringLiteral("0:05:00  (5 minutes)"),
            QStringLiteral("0:10:00  (10 minutes)"), QStringLiteral("0:15:00  (15 minutes)"),
            QStringLiteral("0:20:00  (20 minutes)"), QStringLiteral("0:30:00  (30 minutes)"),
            QStringLiteral("0:45:00  (45 minutes)"), QStringLiteral("1:00:00  (1 hour)"),
            QStringLiteral("1:30:00  (1.5 hours)"),  QStringLiteral("2:00:00  (2 hours)"),
            QStringLiteral("4:00:00  (4 hours)")};
}

// The time is cut out by position. For "0:45:00  (45 minutes)", trimmed to "0:45:00", that gives
// hour "0", minute "45" and second "0"; toInt drops leading zeros, so "05" becomes "5".
NewTimerPanel::Interval NewTimerPanel::IntervalFromCaption(const QString &caption) {
    const QString t = caption.left(7).trimmed();
    Interval i;
    i.hour = t.mid(0, 1);
    i.minute = QString::number(t.mid(2, 2).toInt());
    i.second = QString::number(t.mid(5, 2).toInt());
    return i;
}

QMenu *NewTimerPanel::showCountTimesMenu(const QPoint &globalPos) {
    // Only the latest menu is kept. The QPointer is null once an earlier menu has been destroyed,
    // for instance after closing with WA_DeleteOnClose.
    if (m_menu)
        m_menu->deleteLater();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuCountTimes"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &caption : CountTimeCaptions()) {
        QAction *action = menu->addAction(caption);
        action->setData(caption);
        // The caption is captured by value and only parsed when the entry is chosen, filling the
        // three duration boxes' texts.
        connect(action, &QAction::triggered, this, [this, caption] {
            const Interval i = IntervalFromCaption(caption);
            m_cmbHour->setEditText(i.hour);
            m_cmbMin->setEditText(i.minute);
            m_txtSeconds->setText(i.second);
        });
    }
    m_menu = menu;
    menu->popup(globalPos);
    return menu;
}

// Each offset is in minutes from `now`, and the format then rounds the result. At 14:17:42: +1
// gives 14:18:42; +15 gives 14:32:00; +240 gives 18:00:00; the 58 half-hour row gives 15:15:42,
// shown as 15:30:00; +118 gives 16:00:00. QTime::addSecs wraps past midnight, so 23:30 plus 60
// minutes is 00:30.
QList<NewTimerPanel::AlarmEntry> NewTimerPanel::AlarmEntries(const QTime &now) {
    enum Format { KeepSeconds, ZeroSeconds, ZeroMinutes, HalfHour };
    struct Row {
        int offset;
        Format format;
        const char *label;
    };
    static const Row rows[] = {
        {1, KeepSeconds, "  (1 minute)"},     {3, KeepSeconds, "  (3 minutes)"},
        {5, KeepSeconds, "  (5 minutes)"},    {10, KeepSeconds, "  (10 minutes)"},
        {15, ZeroSeconds, "  (15 minutes)"},  {30, ZeroSeconds, "  (30 minutes)"},
        {60, ZeroSeconds, "  (1 hour)"},      {120, ZeroSeconds, "  (2 hours)"},
        {240, ZeroMinutes, "  (4 hours)"},    {58, HalfHour, "  (~next half hour)"},
        {118, ZeroMinutes, "  (~next hour)"}, {230, ZeroMinutes, "  (~next 2 hours)"},
    };
    QList<AlarmEntry> entries;
    for (const Row &row : rows) {
        const QTime t = now.addSecs(row.offset * 60);
        QTime shown = t;
        switch (row.format) {
        case KeepSeconds:
            break;
        case ZeroSeconds:
            shown = QTime(t.hour(), t.minute(), 0);
            break;
        case ZeroMinutes:
            shown = QTime(t.hour(), 0, 0);
            break;
        case HalfHour:
            shown = QTime(t.hour(), 30, 0);
            break;
        }
        entries.append({twelveHourText(shown) + QLatin1String(row.label), shown});
    }
    return entries;
}

QMenu *NewTimerPanel::showAlarmTimesMenu(const QPoint &globalPos) {
    if (m_menu)
        m_menu->deleteLater();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuAlarmTimes"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Only the time-of-day part of the platform clock's current moment is used, so the entries
    // carry no date.
    for (const AlarmEntry &entry : AlarmEntries(Platform::clock().now().time())) {
        QAction *action = menu->addAction(entry.caption);
        // The time itself, so reading it back never depends on the locale's AM/PM text.
        action->setData(entry.time);
        // The time is read back from the action's data when the action fires, not from its
        // caption.
        connect(action, &QAction::triggered, this,
                [this, action] { m_dtPickUntil->setTime(action->data().toTime()); });
    }
    m_menu = menu;
    menu->popup(globalPos);
    return menu;
}
