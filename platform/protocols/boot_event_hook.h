// Tells the board that a UEFI loader is about to start, and that it has returned.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct BOOT_EVENT_HOOK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A33319B5-8EE1-45E0-8C9F-809F5B0902CC");

  EFI_STATUS (*BeforeBoot)();
  EFI_STATUS (*AfterBoot)();
};
