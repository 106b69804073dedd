// My Favorites: the user's own list of questions. OpenFavoritesKey is declared in engine/upcalls.h.
#pragma once

#include <vector>

#include "app/forms/row_controls.h"

// Reads the stored list, or starts from the default one unless the user has deleted that.
void LoadMyFavorites();
void SaveMyFavorites();

// Appends the favourite questions. The favourites' tab asks each time that it is shown or
// refreshed.
void BuildFavoriteRows(std::vector<RowControl>& rows);
