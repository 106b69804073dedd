// A transform in fixed point, which keeps floating point out of the loops over pixels.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

namespace gfx {

class FixedMatrix {
 public:
  static constexpr int kFractionBits = 16;

  // A place that moves along with a row of pixels.
  struct Cursor {
    int64_t x;
    int64_t y;
    int64_t step_x;
    int64_t step_y;

    void Advance() {
      x += step_x;
      y += step_y;
    }
  };

  FixedMatrix() = default;
  explicit FixedMatrix(const Matrix& matrix) {
    const Point first_center = matrix.Map(kPixelCenter);
    origin_ = {ToFixed(first_center.x), ToFixed(first_center.y), ToFixed(matrix.xx),
               ToFixed(matrix.yx)};
    down_x_ = ToFixed(matrix.xy);
    down_y_ = ToFixed(matrix.yy);
  }

  // Where the centre of a pixel maps to. Stepping there from another pixel gives exactly the same,
  // so a picture does not depend on the pieces in which it is drawn.
  Cursor At(int x, int y) const {
    return {origin_.x + x * origin_.step_x + y * down_x_,
            origin_.y + x * origin_.step_y + y * down_y_, origin_.step_x, origin_.step_y};
  }

 private:
  static int64_t ToFixed(float value) {
    constexpr float kLimit = 1 << 30;
    if (!(value > -kLimit && value < kLimit)) return 0;
    return static_cast<int64_t>(value * (1 << kFractionBits) + (value < 0 ? -0.5F : 0.5F));
  }

  Cursor origin_ = {};
  int64_t down_x_ = 0;
  int64_t down_y_ = 0;
};

}  // namespace gfx
