#pragma once

#include <QString>
#include <QStringList>

class NewTimerPanel;
class QMenu;
class QWidget;

// The favourites folder: data folder + "/MyTimers".
QString FavouritesFolder();

// Writes the two sample favourites into the favourites folder (created when missing). Only a file
// that is missing is written: one that exists, in any letter case, may hold the user's own edits.
void CreateDefaultFavourites();

// The captions of the favourites: the "*.tmr" files of the favourites folder without their last
// four characters, sorted without regard to letter case.
QStringList FavouriteCaptions();

// Rebuilds the list of favourites at the end of the Favorites menu. The separator above the list
// shows once the menu has held a favourite.
void LoadFavMenu(QMenu *favourites);

// Starts the favourite of that caption from the favourites folder. A file that has vanished starts
// nothing (the log says why); one that is there but cannot be read shows the "Error" box.
void StartFavourite(const QString &caption);

// "Add Current Settings as Favorite": the panel's next timer saved as a favourite under a name the
// user gives, then the menu rebuilt.
void saveTimerFromCurrent(NewTimerPanel *panel, QMenu *favourites);

// "&Load Favourite from File": a timer file picked in the file chooser is started.
void LoadFavouriteFromFile(QWidget *owner);
