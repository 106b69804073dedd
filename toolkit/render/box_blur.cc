#include "toolkit/render/box_blur.h"

#include <algorithm>

namespace {

constexpr int kRadius = 10;
constexpr uint32_t kTaps = 2 * kRadius + 1;

// The channel sums of a sliding window.
class Window {
 public:
  void Add(gfx::Pixel pixel) {
    red_ += gfx::RedOf(pixel);
    green_ += gfx::GreenOf(pixel);
    blue_ += gfx::BlueOf(pixel);
  }
  void Remove(gfx::Pixel pixel) {
    red_ -= gfx::RedOf(pixel);
    green_ -= gfx::GreenOf(pixel);
    blue_ -= gfx::BlueOf(pixel);
  }
  gfx::Pixel Mean() const {
    return gfx::Argb(gfx::kOpaque, red_ / kTaps, green_ / kTaps, blue_ / kTaps);
  }

 private:
  uint32_t red_ = 0;
  uint32_t green_ = 0;
  uint32_t blue_ = 0;
};

// Blurs each row of `source` into a column of `target`, so that two calls do both directions.
void BlurRowsIntoColumns(const gfx::Bitmap& source, gfx::Bitmap& target) {
  const int last = source.width() - 1;
  for (int y = 0; y < source.height(); ++y) {
    const gfx::Pixel* row = source.row(y);
    Window window;
    for (int x = -kRadius; x <= kRadius; ++x) window.Add(row[std::clamp(x, 0, last)]);
    for (int x = 0; x <= last; ++x) {
      target.row(x)[y] = window.Mean();
      window.Add(row[std::min(x + kRadius + 1, last)]);
      window.Remove(row[std::max(x - kRadius, 0)]);
    }
  }
}

}  // namespace

void BoxBlur(gfx::Bitmap& bitmap) {
  gfx::Bitmap transposed = gfx::Bitmap::Create(bitmap.height(), bitmap.width());
  if (!transposed) return;
  BlurRowsIntoColumns(bitmap, transposed);
  BlurRowsIntoColumns(transposed, bitmap);
}
