// Installed by the driver: whoever draws over the boot logo says so here, so that the operating
// system is not told that the logo is still on the screen.
#pragma once

#include "platform/uefi/base.h"

struct BOOT_LOGO_STATUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("73905351-EB4D-4637-A83B-D1BF6C1C48EB");

  EFI_STATUS (*RefreshStatus)();
};
