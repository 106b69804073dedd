// The decoders of the power-on logo and badges, whose pixels go straight to the graphics output.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/bitmap.h"
#include "platform/uefi/base.h"

struct DecodedLogo {
  // EFI_UNSUPPORTED for a damaged file or a kind not listed below, or EFI_OUT_OF_RESOURCES.
  EFI_STATUS status = EFI_UNSUPPORTED;
  // At least 1 x 1 on success, else empty. Its pixels() are a Blt buffer of exactly its size.
  gfx::Bitmap image = {};
};

// Uncompressed and bottom-up, with 1, 4, 8, 24 or 32 bits per pixel.
DecodedLogo ConvertBmpToBlt(std::span<const uint8_t> file);

// Baseline, three components, sampled 4:4:4 or 4:2:0, with or without restart intervals.
DecodedLogo ConvertJpegToBlt(std::span<const uint8_t> file);
