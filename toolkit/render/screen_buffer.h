// The display that the graphical setup draws on.
#pragma once

#include <span>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "platform/uefi/graphics.h"

class CScreenBuffer {
 public:
  // Null detaches. Either way the saved screen is dropped.
  void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* display);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display() const { return display_; }

  void BlitDirtyRects(std::span<const gfx::IRect> areas, const gfx::Bitmap& screen) const;

  // Around something that takes over the display, such as a boot attempt.
  void SaveScreen();
  // Nothing without a saved screen.
  void RestoreScreen() const;

 private:
  void Blit(const gfx::Bitmap& bitmap, const gfx::IRect& area) const;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* display_ = nullptr;
  gfx::Bitmap saved_;
};

CScreenBuffer& GetScreenBuffer();
