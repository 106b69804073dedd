// Boots the machine in the one-option flow, in place of the engine's own launch.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct PRE_BOOT_CALLBACK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("30CB7768-ECDE-445A-BAAC-665445095522");

  EFI_STATUS (*Boot)();
};
