// Reads the chipset's indexed registers.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct CHIPSET_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("9851740C-22E0-440D-9090-EF2D71C251C9");

  EFI_STATUS (*Read8)(CHIPSET_REGISTER_PROTOCOL* self, uint32_t address, uint8_t* value);
  // For the registers of the hardware monitor, which Prepare has to select first.
  EFI_STATUS (*ReadMonitor8)(CHIPSET_REGISTER_PROTOCOL* self, uint32_t address, uint8_t* value);
  void* reserved[2];
  EFI_STATUS (*Prepare)(CHIPSET_REGISTER_PROTOCOL* self);
};
static_assert(offsetof(CHIPSET_REGISTER_PROTOCOL, Prepare) == 4 * sizeof(void*));
