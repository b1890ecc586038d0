#pragma once

#include <QString>

// The favourites folder: program folder + "/MyTimers".
QString FavouritesFolder();

// Writes the two sample favourites into the favourites folder (created when missing), appending
// their lines to files that already exist: the reader keeps the last value of each key, so a
// second run leaves the timers as they were.
void CreateDefaultFavourites();

class QMenu;

// The Favorites menu's list of favourites, after its fixed entries. It comes with the favourites
// menu; until then it does nothing and the menu shows its fixed entries alone.
void LoadFavMenu(QMenu *favourites);
