// My Favorites: the user's own list of questions. OpenFavoritesKey (app/session/hot_keys.h) opens
// the popup that edits it.
#pragma once

#include <optional>
#include <vector>

#include "forms/row_controls.h"

// Names a question of the board's forms, in the list and in the variable "MyFav".
struct MY_FAV_RECORD {
  static MY_FAV_RECORD Of(const FORM_CONTROL& control);
  bool operator==(const MY_FAV_RECORD&) const = default;

  uint16_t ordinal = 0;
  uint16_t sub_key = 0;
  EFI_FORM_ID form_id = 0;
};
static_assert(sizeof(MY_FAV_RECORD) == 6);

// Once in a boot: reads the stored list, or starts from the default one unless the user has deleted
// that.
void LoadMyFavorites();
void AddStoredFavorites(ByteSpan value);
void SaveMyFavorites();

// False when it is a favourite already.
bool AddFavorite(MY_FAV_RECORD record);
void RemoveFavorite(MY_FAV_RECORD record);
void DeleteAllFavorites();
void RecoverDefaultFavorites();

// The control's row. Nothing for one that cannot be a favourite, as it has no row or a whole list.
std::optional<RowControl> FavoriteRowOf(const FORM_CONTROL& control);
// Nothing either when the question no longer exists.
std::optional<RowControl> FindFavoriteRow(MY_FAV_RECORD record);

// Appends the favourite questions. The favourites' tab asks each time that it is shown or
// refreshed.
void BuildFavoriteRows(std::vector<RowControl>& rows);
