// The graphics screen as a whole. Without a graphics output these functions do nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "platform/uefi/graphics.h"

struct PixelSize {
  int width = 0;
  int height = 0;

  constexpr bool operator==(const PixelSize&) const = default;
};

// The size of one of a graphics output's modes; nothing when it does not tell.
std::optional<PixelSize> QueryGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, uint32_t mode);

// 0 x 0 without a graphics output.
PixelSize GetGraphicsResolution();
void ClearGraphicsScreen();
// Sets the mode whose width and height differ least from these.
void SetClosestGraphicsMode(PixelSize size);

// A copy of a part of the screen or of all of it; empty when it cannot be had.
gfx::Bitmap ReadScreenPixels(const gfx::IRect& area);
gfx::Bitmap ReadScreenPixels();
// Puts the image at the area's corner, cut to the area and to the screen. Returns what it covered.
gfx::IRect WriteScreenPixels(const gfx::Bitmap& image, const gfx::IRect& area);

// A copy of the screen while the quiet-boot logo is shown, else an empty bitmap.
gfx::Bitmap SaveGraphicsScreen();
// Puts the copy back; when the logo is not shown any more, redraws the power-on text screen.
void RestoreGraphicsScreen(const gfx::Bitmap& saved);

// Only while the quiet-boot logo is shown.
void FillGraphicsRect(const gfx::IRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color);
