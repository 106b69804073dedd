// Optional, on any number of handles: further images for the quiet-boot screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_services.h"

struct OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("170E13C0-BF1B-4218-871D-2ABDC6F887BC");

  // Gives the next image file, in pool that the caller frees; fails when there are no more.
  EFI_STATUS(*GetImage)
  (OEM_BADGING_PROTOCOL* self, uint32_t* instance, uint32_t* format, uint8_t** data, size_t* size,
   IMAGE_POSITION* position, int64_t* x, int64_t* y);
};
