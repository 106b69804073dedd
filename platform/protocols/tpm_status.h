// The TPM's state as the firmware found it: a record, without functions.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct TPM_STATUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7");

  uint8_t state[24];  // Bytes that the setup pages show as they are.
  uint32_t active_pcr_banks;
};
static_assert(offsetof(TPM_STATUS_PROTOCOL, active_pcr_banks) == 24);
