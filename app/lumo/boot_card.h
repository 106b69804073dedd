// LUMO mode's card of the boot priority. StoreLumoBootOrder and DropLumoBootOrder, which are
// declared with the page, take the order that the user has made of it.
#pragma once

#include "app/lumo/card.h"

ITEM_TEMPLATE BuildBootCard(const CardPlace& place, Callback<void()> on_switch_all);
// Moves the card, and scrolls its list to the start.
void PlaceBootCard(const CardPlace& place);
// Lists the order being edited, or else the cached one.
void BuildLumoBootList();
