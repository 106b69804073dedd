// Keeps BootOrder and DriverOrder consistent with the option lists, and saves the settings.
#pragma once

#include <vector>

#include "core/variables/numbers.h"
#include "platform/uefi/base.h"

// Named events for other drivers.
inline constexpr EFI_GUID BOOT_ORDER_CHANGED_EVENT = Guid("1B6BC809-C986-4937-934F-1EA58622FE50");
inline constexpr EFI_GUID BEFORE_SAVE_EVENT = Guid("F7AE935C-E0CF-42C6-A634-E92D73AEB107");
inline constexpr EFI_GUID AFTER_SAVE_EVENT = Guid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");

// The option numbers in the "BootOrder" variable; empty when there is none.
std::vector<uint16_t> ReadStoredBootOrder();

// The order being edited. It has BootDisabledMarker in place of each disabled option.
std::vector<uint16_t> CachedBootOrder();

// Rewrite the stored order so that it lists every option once, the active ones first.
EFI_STATUS NormalizeBootOrder();
EFI_STATUS NormalizeDriverOrder();

// Writes the working cache to the stores, and deletes the options that were deleted in setup.
// Writes all it can and returns the first failure to store something that the user changed;
// `unsaved` then lists the variables of those failures, so that the user can be told whose
// settings they were. The forms engine's SaveSetupVariables checks the forms first.
EFI_STATUS WriteSetupVariables(std::vector<VariableNumber>* unsaved = nullptr);
