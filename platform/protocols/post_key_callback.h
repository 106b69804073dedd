// Gives the board a turn whenever the power-on hot keys are polled.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct POST_KEY_CALLBACK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C7D5F90C-142D-4378-9CEA-50999C883913");

  void* reserved0;
  EFI_STATUS (*Poll)(POST_KEY_CALLBACK_PROTOCOL* self, size_t reserved);
};
