// The flash service. The board's services hold the resident one, and the flash driver that an
// update image carries is the same code under that image's identity.
#pragma once

#include "platform/uefi/base.h"

namespace board {

EFI_STATUS InstallFlashService();

}  // namespace board
