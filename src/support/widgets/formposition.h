#pragma once

#include "support/twips.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Makes `window` topmost or normal without moving, resizing or activating it, and shows and raises it.
void SetAlwaysOnTop(QWidget *window, bool onTop);

// A window place as the settings file holds it, in twips (15 to a pixel).
struct StoredPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The settings section of a window: its objectName ("frmMain", "frmTimer"), else its class name.
QString FormSectionName(const QWidget *window);

// Left, Top, Width and Height of `section`, each the leading whole number of its text; an empty or
// non-numeric text, or a number that does not fit 32 bits, counts as 0.
StoredPlace ReadStoredPlace(const QString &settingsFile, const QString &section);

// The geometry, in pixels, to give a window whose stored place is `stored`. `screens` are the
// available areas of all screens, `screens[primaryIndex]` the primary one; `currentSize` is the
// window's size now (the size used for a missing one unless `screenDefault` asks for three quarters
// of the screen). The result's top left is the window's pos(), its size the window's size().
QRect PlaceFromStored(const StoredPlace &stored, const QList<QRect> &screens, int primaryIndex,
                      QSize currentSize, bool screenDefault);

// Restores and stores the window's place and size in its section of `settingsFile` (keys Left, Top,
// Width, Height in twips, and WindowState, which is written but never read). Failures are ignored.
// The available areas of the machine's screens, and which of them is the primary one.
struct ScreenLayout {
    QList<QRect> screens;
    int primaryIndex = 0;
};
ScreenLayout CurrentScreens();

// Puts a dialog over the middle of its owner's window (or of the screen when it has none), never
// off screen.
void CentreOnOwner(QWidget *dialog);

void LoadFormPosition(QWidget *window, const QString &settingsFile, bool screenDefault);
void SaveFormPosition(QWidget *window, const QString &settingsFile);
