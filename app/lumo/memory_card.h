// LUMO mode's card of the memory modules and their speed profile.
#pragma once

#include "app/lumo/card.h"

ITEM_TEMPLATE BuildMemoryCard(const CardPlace& place);
// Shows the profile that the board reports, or none.
void UpdateMemoryProfileText(bool force_disabled);
