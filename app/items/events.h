// The one place where widgets report what the user did.
#pragma once

#include "toolkit/control/item_event.h"

// Hands the event to the item's source. Escape travels outwards until an item takes it, and keys
// that reach a tree's root unhandled are hot keys.
void OnItemEvent(ControlItem* item, ItemEvent& event);
