// What the graphical setup calls in the update utility, which defines these functions.
#pragma once

#include "platform/uefi/base.h"

// Opens the update utility and returns; its page then runs in the main loop.
EFI_STATUS LumoFlashMain();
