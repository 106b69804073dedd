// Lets the board start an installed system's loader in place of the boot option.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct OS_LOADER_POLICY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("473A2909-ED0E-4A61-8792-DC3383C8C01A");

#pragma pack(push, 1)
  struct Loader {
    uint8_t enabled;
    char16_t directory[64];  // Below \EFI.
  };
#pragma pack(pop)

  void* reserved0;
  EFI_STATUS (*SetupEntered)();
  bool (*ShouldStartLoader)();
  EFI_STATUS (*GetLoader)(Loader* loader);
};
