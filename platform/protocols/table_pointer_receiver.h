// Places data in the legacy BIOS area, where older systems search for firmware tables.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct TABLE_POINTER_RECEIVER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");

  void* reserved0;
  // `location`, if given, receives the copy's address.
  EFI_STATUS (*Place)(const void* data, size_t alignment, size_t length, void** location);
};
