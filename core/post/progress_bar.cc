#include "core/post/progress_bar.h"

#include <algorithm>

#include "core/screen/graphics_screen.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBackground{};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kSilver{0xC0, 0xC0, 0xC0, 0};
constexpr int kBorderWidth = 2;

int Pixels(size_t value) {
  return static_cast<int>(std::min<size_t>(value, gfx::Bitmap::kMaxSide));
}

}  // namespace

void StartProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  const size_t increment = width / steps;
  PostProgress = {
      .area = gfx::IRect::FromXywh(Pixels(x), Pixels(y), Pixels(increment * steps), Pixels(height)),
      .increment = Pixels(increment),
      .started = true,
  };
}

void DrawProgressBar() {
  ProgressBar& bar = PostProgress;
  if (bar.filled + bar.increment > bar.area.width()) return;
  bar.filled += bar.increment;
  if (!bar.logo_ready) return;

  gfx::IRect still_to_go = bar.area.Outset(-kBorderWidth);
  still_to_go.left = std::max(still_to_go.left, bar.area.left + bar.filled);
  FillGraphicsRect(bar.area, kSilver);
  FillGraphicsRect(still_to_go, kBackground);
}
