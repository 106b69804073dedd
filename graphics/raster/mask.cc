#include "graphics/raster/mask.h"

#include <algorithm>

namespace gfx {
namespace {

// Three box filters in a row are close to a Gaussian.
constexpr int kBoxPasses = 3;
constexpr float kReachPerRadius = 1.5F;
constexpr int kMaxReach = 128;

// Averages each value with `half` neighbours on either side; beyond the ends all is 0. The result
// is transposed, so that the same routine run again filters the other direction.
void BoxFilterTransposing(const uint8_t* in, uint8_t* out, int width, int height, int half) {
  constexpr int kFractionBits = 20;
  const uint32_t reciprocal = (1U << kFractionBits) / static_cast<uint32_t>(2 * half + 1);
  for (int y = 0; y < height; ++y, in += width) {
    uint32_t sum = 0;
    for (int x = 0; x < std::min(half, width); ++x) sum += in[x];
    for (int x = 0; x < width; ++x) {
      if (x + half < width) sum += in[x + half];
      const uint32_t mean = (sum * reciprocal + (1U << (kFractionBits - 1))) >> kFractionBits;
      out[ptrdiff_t{x} * height + y] = static_cast<uint8_t>(mean);
      if (x >= half) sum -= in[x - half];
    }
  }
}

// Replaces each value of `mask` within `area` by combine(that value, the value of `other`).
void Combine(Mask& mask, const Mask& other, const IRect& area, auto combine) {
  for (int y = area.top; y < area.bottom; ++y) {
    uint8_t* const out = mask.at(area.left, y);
    const uint8_t* const in = other.at(area.left, y);
    for (int x = 0; x < area.width(); ++x) out[x] = static_cast<uint8_t>(combine(out[x], in[x]));
  }
}

}  // namespace

int BlurReach(const Blur& blur) {
  if (!(blur.radius > 0)) return 0;
  return std::clamp(RoundToPixel(blur.radius * kReachPerRadius), 1, kMaxReach);
}

Mask::Mask(const IRect& bounds) {
  if (bounds.empty()) return;
  coverage_ = HeapArray<uint8_t>(static_cast<size_t>(bounds.width()) *
                                 static_cast<size_t>(bounds.height()));
  if (coverage_) bounds_ = bounds;
}

void Mask::Intersect(const Mask& other) { Combine(*this, other, bounds_, MultiplyBytes); }

Mask Mask::Blurred(const Blur& blur) const {
  if (bounds_.empty()) return {};
  const int reach = BlurReach(blur);
  Mask result(bounds_.Outset(reach));
  HeapArray<uint8_t> transposed(result.coverage_.size());
  if (!transposed) return {};

  Combine(result, *this, bounds_, [](uint8_t, uint8_t shape) { return shape; });
  const int width = result.bounds_.width();
  const int height = result.bounds_.height();
  for (int pass = 0; pass < kBoxPasses; ++pass) {
    const int half = (reach + pass) / kBoxPasses;  // The passes' shares add up to the reach.
    if (half == 0) continue;
    BoxFilterTransposing(result.coverage_.data(), transposed.data(), width, height, half);
    BoxFilterTransposing(transposed.data(), result.coverage_.data(), height, width, half);
  }
  if (blur.style == BlurStyle::kOuter) {
    Combine(result, *this, bounds_,
            [](uint8_t soft, uint8_t shape) { return MultiplyBytes(soft, kOpaque - shape); });
  }
  return result;
}

}  // namespace gfx
