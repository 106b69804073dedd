// The setup tree map: the board's top-level forms, and beside them the questions of one form as a
// tree in which each link holds its sub-form.
#pragma once

#include "app/favorites/favorites.h"
#include "app/items/templates.h"

inline constexpr int kTreeMapWidth = 592;
inline constexpr int kTreeMapHeight = 532;
inline constexpr int kTreeMapTitleHeight = 38;

// With its title and its buttons. `on_pick` hears of Enter on a question, or a click on its plus.
ITEM_TEMPLATE BuildTreeMap(Callback<void(MY_FAV_RECORD)> on_pick);

// Shows that form's tree, with the focus on its first question. Nothing when it has no tab.
void ShowFavoritesFormTab(EFI_FORM_ID form_id);
