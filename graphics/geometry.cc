/*
 * Rounds coordinates to whole pixels, and builds, combines and inverts affine transforms. The
 * rounding functions all end in Floor, which bounds the result. In a product of matrices the
 * right-hand one applies first, and Rotation relies on that.
 */
#include "graphics/geometry.h"

#include <cmath>
#include <numbers>

namespace gfx {
namespace {

// Far outside any bitmap, yet small enough for sums and differences to stay in range.
constexpr float kMaxCoordinate = 1 << 24;

int Floor(float value) {
  if (!(value > -kMaxCoordinate)) value = -kMaxCoordinate;  // Also catches "not a number".
  value = std::min(value, kMaxCoordinate);
  // The limits come first, as converting a float outside the range of int is undefined. Truncation
  // goes towards zero: -2.5 gives -2, which is above the value, so the result is -3.
  const int truncated = static_cast<int>(value);
  return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

int Ceiling(float value) { return -Floor(-value); }

// The unit vector at an angle. Quarter turns come out exact, so that they keep pixels sharp.
Point Direction(float degrees) {
  constexpr int kQuarterTurn = 90;
  const int quarters = RoundToPixel(degrees / kQuarterTurn);
  const double angle = (double{degrees} - quarters * kQuarterTurn) * std::numbers::pi / 180;
  Point direction(std::cos(angle), std::sin(angle));
  // The mask also handles negative angles: -90 degrees is -1 quarter, which becomes 3 turns, from
  // (1, 0) to (0, -1).
  for (int turn = 0; turn < (quarters & 3); ++turn) direction = {-direction.y, direction.x};
  return direction;
}

}  // namespace

int RoundToPixel(float value) { return Floor(value + 0.5F); }

IRect Rect::Round() const {
  return {RoundToPixel(left), RoundToPixel(top), RoundToPixel(right), RoundToPixel(bottom)};
}

IRect Rect::RoundOut() const { return {Floor(left), Floor(top), Ceiling(right), Ceiling(bottom)}; }

Matrix Matrix::Rotation(float degrees, Point pivot) {
  const auto [cosine, sine] = Direction(degrees);
  return Translation(pivot) * Matrix{cosine, -sine, 0, sine, cosine, 0} *
         Translation({-pivot.x, -pivot.y});
}

// The determinant is the growth in area, negative for a mirror image. Scaling by 2 and 8 gives 16,
// so a mean of 4.
float Matrix::MeanScale() const { return std::sqrt(std::abs(xx * yy - xy * yx)); }

Rect Matrix::MapBounds(const Rect& rect) const {
  const Point a = Map({rect.left, rect.top});
  const Point b = Map({rect.right, rect.top});
  const Point c = Map({rect.right, rect.bottom});
  const Point d = Map({rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

std::optional<Matrix> Matrix::Inverse() const {
  const float area = xx * yy - xy * yx;
  if (area == 0) return std::nullopt;
  // The last column undoes the offset after the inverse scaling: x' = 2x + 10 becomes x = x' / 2 -
  // 5.
  return Matrix{yy / area,  -xy / area, (xy * dy - yy * dx) / area,
                -yx / area, xx / area,  (yx * dx - xx * dy) / area};
}

Matrix Matrix::operator*(const Matrix& first) const {
  const Point offset = Map({first.dx, first.dy});
  return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, offset.x,
          yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, offset.y};
}

}  // namespace gfx
