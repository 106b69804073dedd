#include "core/screen/graphics_screen.h"

#include <cstdlib>

#include "core/post/post_screen.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "platform/firmware.h"

namespace {

gfx::IRect WholeScreen() {
  const PixelSize size = GetGraphicsResolution();
  return {0, 0, size.width, size.height};
}

// Blt has one buffer argument for both directions, so it is never const.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL* BltBuffer(const gfx::Bitmap& image) {
  return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<gfx::Pixel*>(image.row(0)));
}

void Fill(const gfx::IRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color) {
  const gfx::IRect visible = area.Intersect(WholeScreen());
  if (visible.empty()) return;
  EngineGraphicsOutput->Blt(EngineGraphicsOutput, &color, EfiBltVideoFill, 0, 0, visible.left,
                            visible.top, visible.width(), visible.height(), 0);
}

PixelSize SizeOf(const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode) {
  return {static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution)};
}

}  // namespace

std::optional<PixelSize> QueryGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  size_t size = 0;
  if (EFI_ERROR(output.QueryMode(&output, mode, &size, &info))) return std::nullopt;
  const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owned(info);
  return SizeOf(*info);
}

PixelSize GetGraphicsResolution() {
  return EngineGraphicsOutput ? SizeOf(*EngineGraphicsOutput->Mode->Info) : PixelSize{};
}

void ClearGraphicsScreen() { Fill(WholeScreen(), {}); }

void SetClosestGraphicsMode(PixelSize size) {
  if (EngineGraphicsOutput == nullptr) return;
  std::optional<uint32_t> best;
  int best_distance = 0;
  for (uint32_t mode = 0; mode < EngineGraphicsOutput->Mode->MaxMode; ++mode) {
    const std::optional<PixelSize> offered = QueryGraphicsMode(*EngineGraphicsOutput, mode);
    if (!offered) continue;
    const int distance =
        std::abs(offered->width - size.width) + std::abs(offered->height - size.height);
    if (!best || distance <= best_distance) {
      best = mode;
      best_distance = distance;
    }
  }
  if (best) EngineGraphicsOutput->SetMode(EngineGraphicsOutput, *best);
}

gfx::Bitmap ReadScreenPixels(const gfx::IRect& area) {
  if (EngineGraphicsOutput == nullptr) return {};
  gfx::Bitmap pixels = gfx::Bitmap::Create(area.width(), area.height());
  if (!pixels || EFI_ERROR(EngineGraphicsOutput->Blt(EngineGraphicsOutput, BltBuffer(pixels),
                                                     EfiBltVideoToBltBuffer, area.left, area.top, 0,
                                                     0, area.width(), area.height(), 0))) {
    return {};
  }
  return pixels;
}

gfx::Bitmap ReadScreenPixels() { return ReadScreenPixels(WholeScreen()); }

gfx::IRect WriteScreenPixels(const gfx::Bitmap& image, const gfx::IRect& area) {
  const gfx::IRect visible =
      area.Intersect(image.bounds().Offset(area.left, area.top)).Intersect(WholeScreen());
  if (!visible.empty()) {
    EngineGraphicsOutput->Blt(EngineGraphicsOutput, BltBuffer(image), EfiBltBufferToVideo,
                              visible.left - area.left, visible.top - area.top, visible.left,
                              visible.top, visible.width(), visible.height(), image.row_bytes());
  }
  return visible;
}

gfx::Bitmap SaveGraphicsScreen() {
  LocateGraphicsOutput();
  return IsQuietLogoShown() ? ReadScreenPixels() : gfx::Bitmap();
}

void RestoreGraphicsScreen(const gfx::Bitmap& saved) {
  if (saved && EngineGraphicsOutput != nullptr) {
    SetConsoleMode(ConsoleMode::kGraphics);
    const PixelSize size{saved.width(), saved.height()};
    if (size != GetGraphicsResolution()) SetClosestGraphicsMode(size);
    WriteScreenPixels(saved, saved.bounds());
  }
  if (gST->ConOut != nullptr && (!IsQuietLogoShown() || EngineGraphicsOutput == nullptr)) {
    ClearGraphicsScreen();
    InvalidateBootLogoTable();
    DrawPostTextLogo();
  }
}

void FillGraphicsRect(const gfx::IRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color) {
  if (IsQuietLogoShown()) Fill(area, color);
}
