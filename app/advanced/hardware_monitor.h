// The panel at the right of the Advanced mode page, with the board's clocks, temperatures and
// voltages.
#pragma once

#include "app/items/item_tree.h"

// It keeps itself up to date.
Ref<ITEM_NODE> BuildHardwareMonitorPanel();
