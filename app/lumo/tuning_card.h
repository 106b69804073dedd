// LUMO mode's card of the system tuning profile. A choice is only shown until it is stored.
#pragma once

#include "app/lumo/card.h"

ITEM_TEMPLATE BuildTuningCard(const CardPlace& place);
// Selects and shows the profile of the cached settings.
void ReadLumoRotationRange();
void StoreLumoTuningProfile();
