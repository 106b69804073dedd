// How an image is named.
#pragma once

#include <cstdint>

#include "platform/protocols/image_provider.h"
#include "platform/uefi/base.h"

struct IMAGE_KEY {
  EFI_GUID guid = ImageFileGuid;  // The image package or, with id 0, a firmware-volume file.
  uint16_t id = 0;

  static constexpr IMAGE_KEY FromId(uint16_t id) { return {ImageFileGuid, id}; }
  static constexpr IMAGE_KEY FromFile(const EFI_GUID& file) { return {file, 0}; }
};
