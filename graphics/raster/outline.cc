/*
 * Builds outlines from polygons, rounded rectangles, strokes and glyphs, and turns them into runs
 * of coverage. Points are mapped by the matrix first and then stored in 64ths of a pixel, beside
 * one tag per point and the index at which each contour ends. Rasterize lends these arrays to
 * FreeType through View, and ForwardSpans passes the resulting spans to a RunSink; ToMask does the
 * same with a sink that fills a mask.
 */
#include "graphics/raster/outline.h"

#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include <algorithm>
#include <memory>

namespace gfx {
namespace {

// FreeType counts in 64ths of a pixel.
constexpr int kSubpixelBits = 6;
constexpr int kSubpixels = 1 << kSubpixelBits;
// In 64ths, so coordinates stop at 131072 pixels on either side.
constexpr int kMaxSubpixel = 1 << 23;
constexpr FT_Fixed kMiterLimit = 4 << 16;

FT_Pos ToSubpixels(float pixels) {
  return std::clamp(RoundToPixel(pixels * kSubpixels), -kMaxSubpixel, kMaxSubpixel);
}

FT_Vector ToVector(Point point) { return {ToSubpixels(point.x), ToSubpixels(point.y)}; }

struct Rasterization {
  RunSink& sink;
  bool anti_alias;
};

// Without anti-aliasing a pixel is drawn whole or not at all: coverage of 127 becomes 255, and 126
// is dropped.
void ForwardSpans(int y, int count, const FT_Span* spans, void* context) {
  constexpr uint8_t kHalfCovered = 127;
  const auto& [sink, anti_alias] = *static_cast<Rasterization*>(context);
  for (const FT_Span& span : std::span(spans, static_cast<size_t>(count))) {
    if (anti_alias) {
      sink.AddRun(span.x, y, span.len, span.coverage);
    } else if (span.coverage >= kHalfCovered) {
      sink.AddRun(span.x, y, span.len, kOpaque);
    }
  }
}

// Writes without checking bounds, so the rasterization must be clipped to the mask. Pixels that
// get no run keep the zero with which the mask starts.
class MaskSink final : public RunSink {
 public:
  explicit MaskSink(Mask& mask) : mask_(mask) {}
  void AddRun(int x, int y, int length, uint8_t coverage) override {
    std::fill_n(mask_.at(x, y), length, coverage);
  }

 private:
  Mask& mask_;
};

struct StrokerDeleter {
  void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
using Stroker = std::unique_ptr<FT_StrokerRec_, StrokerDeleter>;

// Null on failure.
Stroker TracePolyline(std::span<const Point> points, float width, const Matrix& matrix) {
  FT_Stroker created = nullptr;
  if (points.size() < 2 || FT_Stroker_New(FreeTypeLibrary(), &created) != 0) return nullptr;
  // Owned from here on, so that every early return below frees it.
  Stroker stroker(created);
  // The width is in pixels of the target: the points are mapped before they reach the stroker, so
  // the matrix does not scale it.
  FT_Stroker_Set(created, ToSubpixels(width / 2), FT_STROKER_LINECAP_BUTT,
                 FT_STROKER_LINEJOIN_MITER_FIXED, kMiterLimit);
  FT_Vector start = ToVector(matrix.Map(points.front()));
  if (FT_Stroker_BeginSubPath(created, &start, /*open=*/1) != 0) return nullptr;
  bool has_length = false;
  for (const Point& point : points.subspan(1)) {
    FT_Vector to = ToVector(matrix.Map(point));
    // Compared after rounding to 64ths, since points that fall together there give the stroke no
    // direction. One point away from the start is enough, so a path that returns to its start
    // still counts.
    has_length |= to.x != start.x || to.y != start.y;
    if (FT_Stroker_LineTo(created, &to) != 0) return nullptr;
  }
  if (!has_length || FT_Stroker_EndSubPath(created) != 0) return nullptr;
  return stroker;
}

}  // namespace

Outline Outline::Polygon(std::span<const Point> corners, const Matrix& matrix) {
  Outline outline;
  for (const Point& corner : corners) outline.AddPoint(matrix.Map(corner));
  if (!corners.empty()) outline.EndContour();
  return outline;
}

Outline Outline::RoundRect(const Rect& rect, float radius, const Matrix& matrix) {
  Outline outline;
  outline.AddRoundRect(rect, radius, matrix);
  return outline;
}

// The stroke is centred on the edge of the rectangle: a width of 2 around a 10 by 10 box gives a
// 12 by 12 outer contour and an 8 by 8 hole. If the stroke leaves no room inside, the inner
// rectangle is empty, adds no contour, and the shape is solid.
Outline Outline::RoundRectStroke(const Rect& rect, float radius, float width,
                                 const Matrix& matrix) {
  const float half = width / 2;
  Outline outline = RoundRect(rect.Outset(half), radius > 0 ? radius + half : 0, matrix);
  // A mirror image runs the other way round, which makes it a hole.
  const Matrix mirror = Matrix::Translation({rect.left + rect.right, 0}) * Matrix::Scaling(-1, 1);
  // The mirror maps x to left + right - x, which swaps the two sides but keeps the rectangle in
  // place. It applies before `matrix`.
  outline.AddRoundRect(rect.Outset(-half), radius - half, matrix * mirror);
  return outline;
}

Outline Outline::PolylineStroke(std::span<const Point> points, float width, const Matrix& matrix) {
  const Stroker stroker = TracePolyline(points, width, matrix);
  FT_UInt point_count = 0;
  FT_UInt contour_count = 0;
  if (!stroker || FT_Stroker_GetCounts(stroker.get(), &point_count, &contour_count) != 0 ||
      point_count > FT_OUTLINE_POINTS_MAX) {
    return {};
  }
  Outline outline;
  outline.points_.resize(point_count);
  outline.tags_.resize(point_count);
  outline.contour_ends_.resize(contour_count);
  // Taken after the resizing, which may move the arrays. The counts go back to 0 because the
  // export appends behind the points already counted.
  FT_Outline appended = outline.View();
  appended.n_points = 0;
  appended.n_contours = 0;
  FT_Stroker_Export(stroker.get(), &appended);
  return outline;
}

Outline Outline::Glyph(const FT_Outline& glyph, const Matrix& matrix) {
  Outline outline;
  for (int i = 0; i < glyph.n_points; ++i) {
    outline.AddPoint(matrix.Map({glyph.points[i].x, glyph.points[i].y}), glyph.tags[i]);
  }
  // The ends can be copied as they are, because every point was added in order to an empty outline
  // and kept its index.
  outline.contour_ends_.assign(glyph.contours, glyph.contours + glyph.n_contours);
  return outline;
}

// The box also encloses the control points of curves, so it can be larger than the shape. Right
// and bottom round up: 65 subpixels give -floor(-65) = 2 pixels.
IRect Outline::bounds() const {
  const FT_Outline view = View();
  FT_BBox box;
  FT_Outline_Get_CBox(&view, &box);
  const auto floor = [](FT_Pos value) { return static_cast<int>(value >> kSubpixelBits); };
  return {floor(box.xMin), floor(box.yMin), -floor(-box.xMax), -floor(-box.yMax)};
}

void Outline::Rasterize(const IRect& area, bool anti_alias, RunSink& sink) const {
  if (!area.Overlaps(bounds())) return;
  Rasterization rasterization{sink, anti_alias};
  FT_Raster_Params params = {};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = ForwardSpans;
  params.user = &rasterization;
  const IRect box = area.Intersect(bounds());
  params.clip_box = {box.left, box.top, box.right, box.bottom};
  FT_Outline view = View();
  FT_Outline_Render(FreeTypeLibrary(), &view, &params);
}

Mask Outline::ToMask(const IRect& area, bool anti_alias) const {
  // If there is no overlap or no memory, the mask's bounds are empty; Rasterize then returns
  // before the sink could write.
  Mask mask(area.Intersect(bounds()));
  MaskSink sink(mask);
  Rasterize(mask.bounds(), anti_alias, sink);
  return mask;
}

void Outline::AddPoint(Point point, Tag tag) {
  points_.push_back(ToVector(point));
  tags_.push_back(tag);
}

void Outline::AddRoundRect(const Rect& rect, float radius, const Matrix& matrix) {
  if (rect.empty()) return;
  // Where the control points of a cubic quarter circle lie, from the corner, in radii.
  constexpr float kHandle = 0.4477F;
  struct Corner {
    Point at;
    Point back;  // The directions of the edge that leads here, and of the one that leads on.
    Point on;
  };
  const Corner corners[] = {{{rect.left, rect.top}, {0, 1}, {1, 0}},
                            {{rect.right, rect.top}, {-1, 0}, {0, 1}},
                            {{rect.right, rect.bottom}, {0, -1}, {-1, 0}},
                            {{rect.left, rect.bottom}, {1, 0}, {0, -1}}};
  // Opposite corners may at most meet in the middle: a 100 by 20 box with a radius of 50 gets 10,
  // and its short ends become half circles.
  radius = std::min({radius, rect.width() / 2, rect.height() / 2});
  for (const Corner& corner : corners) {
    const auto along = [&](Point edge, float distance) {
      return matrix.Map({corner.at.x + edge.x * distance, corner.at.y + edge.y * distance});
    };
    // A corner at (0, 0) with radius 10 gives (0, 10), the handles (0, 4.477) and (4.477, 0), then
    // (10, 0). The straight edges need no points of their own, as they join one corner's last
    // point to the next one's first.
    if (radius > 0) {
      AddPoint(along(corner.back, radius));
      AddPoint(along(corner.back, radius * kHandle), FT_CURVE_TAG_CUBIC);
      AddPoint(along(corner.on, radius * kHandle), FT_CURVE_TAG_CUBIC);
      AddPoint(along(corner.on, radius));
    } else {
      AddPoint(matrix.Map(corner.at));
    }
  }
  EndContour();
}

// Needs at least one point, as it stores the index of the last one, not a count.
void Outline::EndContour() { contour_ends_.push_back(static_cast<Index>(points_.size() - 1)); }

// Borrows the arrays, so the view is good only until they change. An outline with too many points
// for FreeType gives an empty view, and so has empty bounds and draws nothing.
FT_Outline Outline::View() const {
  if (points_.size() > FT_OUTLINE_POINTS_MAX) return {};
  // FreeType has no read-only outline type.
  return {.n_contours = static_cast<Index>(contour_ends_.size()),
          .n_points = static_cast<Index>(points_.size()),
          .points = const_cast<FT_Vector*>(points_.data()),
          .tags = const_cast<Tag*>(tags_.data()),
          .contours = const_cast<Index*>(contour_ends_.data()),
          .flags = FT_OUTLINE_NONE};
}

}  // namespace gfx
