// Closed contours in the pixels of the target, filled by FreeType's rasteriser (non-zero winding).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/raster/freetype.h"
#include "graphics/raster/mask.h"

namespace gfx {

// Receives a shape as runs of equal coverage.
class RunSink {
 public:
  virtual void AddRun(int x, int y, int length, uint8_t coverage) = 0;

 protected:
  ~RunSink() = default;
};

class Outline {
 public:
  static Outline Polygon(std::span<const Point> corners, const Matrix& matrix);
  static Outline RoundRect(const Rect& rect, float radius, const Matrix& matrix);
  // A band of `width` along the edge of RoundRect.
  static Outline RoundRectStroke(const Rect& rect, float radius, float width, const Matrix& matrix);
  // A band along a line through the points, with flat ends and mitred corners. Here `width` is in
  // pixels of the target.
  static Outline PolylineStroke(std::span<const Point> points, float width, const Matrix& matrix);
  // From an outline in font units.
  static Outline Glyph(const FT_Outline& glyph, const Matrix& matrix);

  IRect bounds() const;
  // Both give only what lies within `area`.
  void Rasterize(const IRect& area, bool anti_alias, RunSink& sink) const;
  Mask ToMask(const IRect& area, bool anti_alias = true) const;

 private:
  using Index = decltype(FT_Outline::n_points);
  using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;

  void AddPoint(Point point, Tag tag = FT_CURVE_TAG_ON);
  void AddRoundRect(const Rect& rect, float radius, const Matrix& matrix);
  void EndContour();
  FT_Outline View() const;

  std::vector<FT_Vector> points_;
  std::vector<Tag> tags_;
  std::vector<Index> contour_ends_;
};

}  // namespace gfx
