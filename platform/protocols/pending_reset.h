// Lets a board driver ask for a reset once the logo is on the screen.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct PENDING_RESET_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6CECD5BB-28B5-479A-9532-699B9A0912DE");

  uint8_t pending;
  uint8_t reset_type;  // An EFI_RESET_TYPE.
};
static_assert(sizeof(PENDING_RESET_PROTOCOL) == 2);
