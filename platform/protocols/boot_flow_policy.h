// Optional: the platform's record of what went wrong during POST.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

struct BOOT_FLOW_POLICY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3EBBF3E6-455B-4526-8645-AE5DF327FBCD");

  uint8_t reserved_0;
  uint8_t post_failed;  // 1 = failed
  uint8_t hardware_failed;
  uint8_t reserved_3[29];
  void (*Reevaluate)();
};
static_assert(offsetof(BOOT_FLOW_POLICY_PROTOCOL, Reevaluate) == 32);
