#include "support/widgets/formposition.h"

#include "support/ini.h"
#include "support/widgets/displayplatform.h"

#include <QGuiApplication>
#include <QPair>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// The corner of a window's title bar that must lie on the screens for the user to see where the
// window begins and drag it: without it a stored place (a screen unplugged, a resolution lowered)
// would leave the window where nobody can get it back.
constexpr int kStripHeight = 20;
constexpr int kStripWidth = 40;
// Sizes of this many twips or fewer are taken for a damaged entry rather than a wish.
constexpr int kSmallestTwips = 99;

int leadingInt32(const QString &text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (t[i].unicode() - '0');
        if (value > qint64(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return 0;
    return int(value);
}

// Sizes follow the same rules whether or not the place is kept: a missing size takes the default,
// and one larger than the screen or too small to be meant shrinks to three quarters of the screen.
// The screen is the one that holds the window's corner, so a window on a larger second screen keeps
// a size the primary one could not show.
int sizeOnScreen(int stored, int currentPixels, int screenPixels, bool screenDefault) {
    const qint64 screen = PixelsToTwips(screenPixels);
    const qint64 threeQuarters = PixelsToTwips(int(qint64(screenPixels) * 3 / 4));
    qint64 twips = stored;
    if (twips == 0)
        twips = screenDefault ? threeQuarters : PixelsToTwips(currentPixels);
    if (twips > screen || twips <= kSmallestTwips)
        twips = threeQuarters;
    return TwipsToPixels(twips);
}

QSize sizeOnScreen(const StoredPlace &stored, QSize current, const QRect &screen, bool screenDefault) {
    return QSize(sizeOnScreen(stored.width, current.width(), screen.width(), screenDefault),
                 sizeOnScreen(stored.height, current.height(), screen.height(), screenDefault));
}

QSize stripSize(QSize window) {
    return QSize(std::clamp(window.width(), 1, kStripWidth), std::clamp(window.height(), 1, kStripHeight));
}

// Screens side by side share the title strip between them, so it is measured against all of them.
bool titleReachable(const QRect &window, const QRegion &desktop) {
    return (QRegion(QRect(window.topLeft(), stripSize(window.size()))) - desktop).isEmpty();
}

} // namespace

void SetAlwaysOnTop(QWidget *window, bool onTop) {
    if (!window)
        return;
    // Changing the flags recreates the native window hidden (Qt keeps its place and size across that),
    // so an unchanged window is left alone.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A reminder popping up on top must not take the keyboard from what the user is typing into.
    const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    window->raise();
}

QString FormSectionName(const QWidget *window) {
    if (!window)
        return QString();
    if (!window->objectName().isEmpty())
        return window->objectName();
    return QString::fromLatin1(window->metaObject()->className());
}

StoredPlace ReadStoredPlace(const QString &settingsFile, const QString &section) {
    const auto read = [&](const char *key) {
        return leadingInt32(ReadINI(settingsFile, section, QString::fromLatin1(key)));
    };
    StoredPlace place;
    place.left = read("Left");
    place.top = read("Top");
    place.width = read("Width");
    place.height = read("Height");
    return place;
}

QRect PlaceFromStored(const StoredPlace &stored, const QList<QRect> &screens, int primaryIndex,
                      QSize currentSize, bool screenDefault) {
    const QPoint place(TwipsToPixels(stored.left), TwipsToPixels(stored.top));
    if (screens.isEmpty()) {
        // Nothing to measure against: keep what is stored, filling a missing size from the window.
        return QRect(place, QSize(stored.width == 0 ? currentSize.width() : TwipsToPixels(stored.width),
                                  stored.height == 0 ? currentSize.height() : TwipsToPixels(stored.height)));
    }
    const int primary = primaryIndex >= 0 && primaryIndex < screens.size() ? primaryIndex : 0;

    QRegion desktop;
    int home = screens[primary].contains(place) ? primary : -1;
    for (int i = 0; i < screens.size(); ++i) {
        desktop += screens[i];
        if (home < 0 && screens[i].contains(place))
            home = i;
    }
    const QRect kept(place,
                     sizeOnScreen(stored, currentSize, screens[home < 0 ? primary : home], screenDefault));
    if (titleReachable(kept, desktop))
        return kept;

    // Lost: bring it back onto the primary screen. A left or top that would leave less than the
    // title corner showing counts as beyond the edge, so the window always comes back reachable.
    const QRect &screen = screens[primary];
    const QSize size = sizeOnScreen(stored, currentSize, screen, screenDefault);
    const QSize strip = stripSize(size);
    int x = place.x() - screen.x();
    if (x < 0)
        x = 0;
    else if (x > screen.width() - strip.width())
        x = screen.width() / 4;
    int y = place.y() - screen.y();
    if (y < 0)
        y = 0;
    else if (y > screen.height() - strip.height())
        y = screen.height() / 4;
    return QRect(QPoint(screen.x() + x, screen.y() + y), size);
}

ScreenLayout CurrentScreens() {
    ScreenLayout layout;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen == primary)
            layout.primaryIndex = int(layout.screens.size());
        layout.screens.append(screen->availableGeometry());
    }
    return layout;
}

void CentreOnOwner(QWidget *dialog) {
    QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QScreen *screen = owner && owner->isVisible() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(centre);
    if (area.isValid()) {
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    dialog->move(frame.topLeft());
}

void LoadFormPosition(QWidget *window, const QString &settingsFile, bool screenDefault) {
    if (!window)
        return;
    const StoredPlace stored = ReadStoredPlace(settingsFile, FormSectionName(window));
    const ScreenLayout layout = CurrentScreens();
    // pos() and move() both mean the frame's corner and size() the inside, so what was saved comes
    // back unchanged instead of growing by the frame at every start.
    const QRect place =
        PlaceFromStored(stored, layout.screens, layout.primaryIndex, window->size(), screenDefault);
    window->move(place.topLeft());
    window->resize(place.size());
}

void SaveFormPosition(QWidget *window, const QString &settingsFile) {
    // Where windows cannot be placed their place is not known either: the stored one stays.
    if (!window || !DisplayPlatform::CanPlaceWindows())
        return;
    int state = 0;
    if (window->isMinimized())
        state = 1;
    else if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        state = 2;
    const auto twips = [](int pixels) { return QString::number(PixelsToTwips(pixels)); };
    QList<QPair<QString, QString>> keys;
    // Only a normal window's place is the user's choice; a minimised or maximised one would store the
    // icon's or the screen's.
    if (state == 0) {
        keys.append({QStringLiteral("Height"), twips(window->height())});
        keys.append({QStringLiteral("Width"), twips(window->width())});
        keys.append({QStringLiteral("Left"), twips(window->x())});
        keys.append({QStringLiteral("Top"), twips(window->y())});
    }
    keys.append({QStringLiteral("WindowState"), QString::number(state)});
    WriteINIKeys(settingsFile, FormSectionName(window), keys);
}
