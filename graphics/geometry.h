// Points, rectangles and affine transforms. Right and bottom edges are exclusive.
#pragma once

#include <algorithm>
#include <optional>

namespace gfx {

// The nearest whole number, halves upwards, limited to a range that is safe to compute with.
int RoundToPixel(float value);

struct Point {
  float x = 0;
  float y = 0;

  constexpr Point() = default;
  // Takes any mix of integers and floats, as callers mostly compute in whole pixels.
  constexpr Point(auto at_x, auto at_y)
      : x(static_cast<float>(at_x)), y(static_cast<float>(at_y)) {}
  constexpr bool operator==(const Point&) const = default;
};

// From the corner by which a pixel is named to its middle.
inline constexpr Point kPixelCenter(0.5F, 0.5F);

// A rectangle of whole pixels.
struct IRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr IRect FromXywh(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
  }

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool empty() const { return left >= right || top >= bottom; }

  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // Edges that merely touch do not overlap.
  constexpr bool Overlaps(const IRect& other) const { return !Intersect(other).empty(); }

  constexpr IRect Intersect(const IRect& other) const {
    const IRect common{std::max(left, other.left), std::max(top, other.top),
                       std::min(right, other.right), std::min(bottom, other.bottom)};
    return common.empty() ? IRect{} : common;
  }
  // The smallest rectangle that holds both.
  constexpr IRect Join(const IRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  constexpr IRect Offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr IRect Outset(int margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }

  constexpr bool operator==(const IRect&) const = default;
};

struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  constexpr Rect() = default;
  constexpr Rect(auto left_edge, auto top_edge, auto right_edge, auto bottom_edge)
      : left(static_cast<float>(left_edge)),
        top(static_cast<float>(top_edge)),
        right(static_cast<float>(right_edge)),
        bottom(static_cast<float>(bottom_edge)) {}
  constexpr Rect(const IRect& whole)  // NOLINT(google-explicit-constructor): nothing is lost.
      : Rect(whole.left, whole.top, whole.right, whole.bottom) {}

  constexpr float width() const { return right - left; }
  constexpr float height() const { return bottom - top; }
  constexpr bool empty() const { return !(left < right && top < bottom); }

  constexpr Rect Outset(float margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }
  // Each edge moved to the nearest pixel boundary.
  IRect Round() const;
  // Every pixel that the rectangle touches.
  IRect RoundOut() const;

  constexpr bool operator==(const Rect&) const = default;
};

// x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct Matrix {
  float xx = 1;
  float xy = 0;
  float dx = 0;
  float yx = 0;
  float yy = 1;
  float dy = 0;

  static Matrix Translation(Point offset) { return {1, 0, offset.x, 0, 1, offset.y}; }
  static Matrix Scaling(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Positive angles turn clockwise on the screen.
  static Matrix Rotation(float degrees, Point pivot);

  bool IsTranslation() const { return xx == 1 && yy == 1 && KeepsAxes(); }
  bool KeepsAxes() const { return xy == 0 && yx == 0; }
  // The factor by which lengths grow, averaged over the directions.
  float MeanScale() const;

  Point Map(Point point) const {
    return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy};
  }
  // The bounds of the four mapped corners.
  Rect MapBounds(const Rect& rect) const;
  std::optional<Matrix> Inverse() const;
  // The transform that applies `first`, then this one.
  Matrix operator*(const Matrix& first) const;
};

}  // namespace gfx
