// Facts about the firmware, asked for by code. The data stays the provider's.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct PLATFORM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("17843A87-5EC9-4AD4-BE5E-E9EEEA706525");

  static constexpr uint32_t kFirmwareVersion = 18;  // ASCII, such as "2.22.1287.2023".

  EFI_STATUS (*GetItem)(uint32_t code, const void** data, size_t* size);
};
