// Saving, discarding and defaulting the values of whole pages.
#pragma once

#include "core/form_database.h"

class VariableCache;

// Both cover the page and every page that its links lead to, and leave the variables' other bytes
// alone. The language and the three orders have save paths of their own and are left out.
EFI_STATUS SavePageValues(PageNumber page);
EFI_STATUS DiscardPageValues(PageNumber page);

enum class DefaultSlot { kStandard, kManufacturing };
// Fills `cache` from the stores, then with the forms' defaults for the routed variables.
EFI_STATUS ApplyDefaultsToCache(VariableCache& cache, DefaultSlot slot);

// What a reset button does: applies one default store to the page that holds it.
EFI_STATUS ApplyDefaultStoreToPage(const FORM_CONTROL& button, uint16_t store_id);
