// The board's store of image files, grouped in packages and named by 16-bit ids.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// The package of the graphical setup's images.
inline constexpr EFI_GUID ImageFileGuid = Guid("CC5840D2-D8EA-459E-BAF4-349AC710EBBE");

// The bytes of an image stay the provider's, and are valid until its package is released.
struct IMAGE_PROVIDER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DE97C321-8C29-4AA7-8543-18F4C3949A18");
  // The `kind` of GetImageFrame that asks for a frame of an animation.
  static constexpr uint32_t kAnimationFrame = 28;

  void* reserved[16];
  EFI_STATUS (*LoadPackage)(const EFI_GUID* package);
  EFI_STATUS (*GetImage)(const EFI_GUID* package, uint16_t id, const uint8_t** data, size_t* size);
  EFI_STATUS (*ReleasePackage)(const EFI_GUID* package);
  EFI_STATUS(*GetImageFrame)
  (const EFI_GUID* package, uint16_t id, uint32_t kind, size_t frame, const uint8_t** data,
   size_t* size);
};

static_assert(offsetof(IMAGE_PROVIDER_PROTOCOL, LoadPackage) == 16 * 8);
static_assert(offsetof(IMAGE_PROVIDER_PROTOCOL, GetImageFrame) == 19 * 8);
