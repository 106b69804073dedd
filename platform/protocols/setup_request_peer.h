// Optional: the platform's word on whether the power-on password has to be asked in this boot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

struct SETUP_REQUEST_PEER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0302CB4F-AF05-4A16-99A9-31ADCF870890");

  uint8_t may_skip_password;
  uint8_t reserved[68];
  uint8_t password_required;  // 1 overrides may_skip_password.
};
static_assert(offsetof(SETUP_REQUEST_PEER_PROTOCOL, password_required) == 69);
