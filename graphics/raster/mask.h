// How much of each pixel of a rectangle a shape covers, from 0 to 255.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/heap_array.h"
#include "graphics/paint.h"

namespace gfx {

class Mask {
 public:
  Mask() = default;
  // Nothing covered. Without memory the bounds are empty.
  explicit Mask(const IRect& bounds);

  const IRect& bounds() const { return bounds_; }
  // The coverage at (x, y), which lies within the bounds, and to the right of it.
  uint8_t* at(int x, int y) { return coverage_.data() + IndexOf(x, y); }
  const uint8_t* at(int x, int y) const { return coverage_.data() + IndexOf(x, y); }
  std::span<uint8_t> coverage() { return coverage_.span(); }

  // Keeps what both cover. `other` reaches at least as far as this mask.
  void Intersect(const Mask& other);
  // A copy that is larger by BlurReach on every side.
  Mask Blurred(const Blur& blur) const;

 private:
  ptrdiff_t IndexOf(int x, int y) const {
    return ptrdiff_t{y - bounds_.top} * bounds_.width() + (x - bounds_.left);
  }

  HeapArray<uint8_t> coverage_;
  IRect bounds_;
};

// How many pixels a blur spreads a shape; 0 for no blur.
int BlurReach(const Blur& blur);

}  // namespace gfx
