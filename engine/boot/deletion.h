// Deleting boot and driver options in setup. A deleted option leaves the lists at once, but its
// variable stays until the user saves (core/boot/deletion.h).
#pragma once

#include "platform/uefi/base.h"

// Both tell the user when the option is gone. EFI_NOT_FOUND for an unknown number,
// EFI_UNSUPPORTED for a legacy group.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);
