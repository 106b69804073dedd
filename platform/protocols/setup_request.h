// Installed by the driver: lets other drivers learn, before the boot flow runs, what the user asked
// for at power-on.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct SETUP_REQUEST_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("42544F90-B0C2-42F2-884D-2769AE6599C5");

  // EFI_NOT_READY when neither setup nor a boot flow has been asked for.
  EFI_STATUS (*QuerySetupRequest)(bool* setup_requested, uint32_t* pending_boot_flow);
  void (*StopHotKeyPoll)();
  void (*FreezeHddSecurity)();
};
