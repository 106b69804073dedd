#include "toolkit/render/screen_buffer.h"

namespace {

// Blt takes a mutable buffer for either direction.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL* BltBuffer(const gfx::Bitmap& bitmap) {
  return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<gfx::Pixel*>(bitmap.row(0)));
}

}  // namespace

CScreenBuffer& GetScreenBuffer() {
  static CScreenBuffer buffer;
  return buffer;
}

void CScreenBuffer::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* display) {
  display_ = display;
  saved_ = {};
}

void CScreenBuffer::BlitDirtyRects(std::span<const gfx::IRect> areas,
                                   const gfx::Bitmap& screen) const {
  for (const gfx::IRect& area : areas) Blit(screen, area);
}

void CScreenBuffer::SaveScreen() {
  saved_ = {};
  if (display_ == nullptr) return;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *display_->Mode->Info;
  saved_ = gfx::Bitmap::Create(static_cast<int>(mode.HorizontalResolution),
                               static_cast<int>(mode.VerticalResolution));
  if (saved_ &&
      EFI_ERROR(display_->Blt(display_, BltBuffer(saved_), EfiBltVideoToBltBuffer, 0, 0, 0, 0,
                              saved_.width(), saved_.height(), saved_.row_bytes()))) {
    saved_ = {};
  }
}

void CScreenBuffer::RestoreScreen() const { Blit(saved_, saved_.bounds()); }

void CScreenBuffer::Blit(const gfx::Bitmap& bitmap, const gfx::IRect& area) const {
  if (display_ == nullptr || area.empty()) return;
  display_->Blt(display_, BltBuffer(bitmap), EfiBltBufferToVideo, area.left, area.top, area.left,
                area.top, area.width(), area.height(), bitmap.row_bytes());
}
