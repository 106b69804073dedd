// Optional: one BMP image that a boot flow draws at a place of the board's choice.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct OEM_LOGO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8FE545E5-DCA9-4D52-BFCD-8F13E717015F");

  EFI_STATUS (*Done)(OEM_LOGO_PROTOCOL* self);
  EFI_STATUS (*GetImage)(OEM_LOGO_PROTOCOL* self, int64_t* x, int64_t* y, const uint8_t** image);
};
