// Deleting boot and driver options in setup. A deleted option leaves the lists at once, but its
// variable stays until the user saves; a discard puts it back.
#pragma once

#include "platform/uefi/base.h"

// Both tell the user when the option is gone. EFI_NOT_FOUND for an unknown number,
// EFI_UNSUPPORTED for a legacy group.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);

// For saving: deletes the variables of the deleted options. Returns the first failure.
EFI_STATUS CommitOptionDeletions();
// For discarding: puts the deleted options back. Call it before the cache is reloaded.
void RestoreDeletedOptions();
