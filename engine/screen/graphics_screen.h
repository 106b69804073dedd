// The graphics screen as a whole. Without a graphics output these functions do nothing.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "platform/uefi/graphics.h"

struct PixelSize {
  int width = 0;
  int height = 0;

  constexpr bool operator==(const PixelSize&) const = default;
};

// 0 x 0 without a graphics output.
PixelSize GetGraphicsResolution();
void ClearGraphicsScreen();
// Sets the mode whose width and height differ least from these.
void SetClosestGraphicsMode(PixelSize size);

// A copy of that part of the screen; empty when it cannot be had.
gfx::Bitmap ReadScreenPixels(const gfx::IRect& area);
// Copies the part of the image that starts at (source_x, source_y) into the area.
void WriteScreenPixels(const gfx::Bitmap& image, const gfx::IRect& area, int source_x = 0,
                       int source_y = 0);

// A copy of the screen while the quiet-boot logo is shown, else an empty bitmap.
gfx::Bitmap SaveGraphicsScreen();
// Puts the copy back; when the logo is not shown any more, redraws the power-on text screen.
void RestoreGraphicsScreen(const gfx::Bitmap& saved);

// Only while the quiet-boot logo is shown.
void FillGraphicsRect(const gfx::IRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color);
