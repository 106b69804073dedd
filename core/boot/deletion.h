// Finishing the deletions of boot and driver options that the user made in setup. A deleted option
// has left the lists at once, but its variable stays until the user saves; a discard puts it back.
#pragma once

#include "platform/uefi/base.h"

// For saving: deletes the variables of the deleted options. Returns the first failure.
EFI_STATUS CommitOptionDeletions();
// For discarding: puts the deleted options back. Call it before the cache is reloaded.
void RestoreDeletedOptions();
