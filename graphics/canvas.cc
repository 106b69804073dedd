// The canvas's state and its shapes. Bitmaps and text are in files of their own.
#include "graphics/canvas.h"

#include "graphics/raster/outline.h"
#include "graphics/raster/surface.h"

namespace gfx {

Canvas::Canvas(Bitmap& target) : target_(target), state_{.matrix = {}, .clip = target.bounds()} {}

Canvas::~Canvas() = default;

void Canvas::Save() { saved_.push_back(state_); }

void Canvas::Restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  clip_masks_.resize(state_.clip_mask_count);
}

void Canvas::Translate(Point offset) {
  state_.matrix = state_.matrix * Matrix::Translation(offset);
}

void Canvas::Scale(float x, float y) { state_.matrix = state_.matrix * Matrix::Scaling(x, y); }

void Canvas::Rotate(float degrees, Point pivot) {
  state_.matrix = state_.matrix * Matrix::Rotation(degrees, pivot);
}

void Canvas::ClipRect(const Rect& rect) {
  if (rect.empty()) {
    state_.clip = {};
  } else if (state_.matrix.KeepsAxes()) {
    state_.clip = state_.clip.Intersect(state_.matrix.MapBounds(rect).Round());
  } else {
    ClipOutline(Outline::RoundRect(rect, 0, state_.matrix));
  }
}

void Canvas::ClipPath(std::span<const Point> corners) {
  ClipOutline(Outline::Polygon(corners, state_.matrix));
}

void Canvas::ClipOutline(const Outline& outline) {
  Mask mask = outline.ToMask(state_.clip);
  if (!clip_masks_.empty()) mask.Intersect(clip_masks_.back());
  state_.clip = mask.bounds();
  clip_masks_.push_back(std::move(mask));
  state_.clip_mask_count = clip_masks_.size();
}

Surface Canvas::surface() {
  return {target_, state_.clip, clip_masks_.empty() ? nullptr : &clip_masks_.back()};
}

void Canvas::Clear(Color color) {
  const Surface out = surface();
  const IRect& area = out.clip();
  for (int y = area.top; y < area.bottom; ++y) {
    FillSpan(out.Run(area.left, y, area.width()), Premultiply(color));
  }
}

void Canvas::DrawColor(Color color) {
  Brush(surface(), {.color = color}, state_.matrix).FillRect(state_.clip);
}

void Canvas::DrawRect(const Rect& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
  const Matrix& matrix = state_.matrix;
  if (rect.empty()) return;
  if (paint.style == Style::kStroke) {
    if (paint.stroke_width > 0) {
      return FillOutline(Outline::RoundRectStroke(rect, radius, paint.stroke_width, matrix), paint);
    }
    const float pixel = 1 / matrix.MeanScale();
    const Matrix centered = Matrix::Translation(kPixelCenter) * matrix;
    return FillOutline(Outline::RoundRectStroke(rect, radius, pixel, centered), paint);
  }
  if (radius <= 0 && matrix.KeepsAxes() && BlurReach(paint.blur) == 0) {
    const Rect placed = matrix.MapBounds(rect);
    const IRect pixels = placed.Round();
    if (!paint.anti_alias || placed == Rect(pixels)) {
      return Brush(surface(), paint, matrix).FillRect(pixels);
    }
  }
  FillOutline(Outline::RoundRect(rect, radius, matrix), paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
  // An upright hairline is only moved sideways, so that its ends stay on pixel boundaries.
  const Point start = state_.matrix.Map(from);
  const Point end = state_.matrix.Map(to);
  const Point offset(start.y == end.y ? 0 : kPixelCenter.x, start.x == end.x ? 0 : kPixelCenter.y);
  const Point points[] = {from, to};
  Stroke(points, offset, paint);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  Stroke(points, kPixelCenter, paint);
}

void Canvas::Stroke(std::span<const Point> points, Point hairline_offset, const Paint& paint) {
  const Matrix& matrix = state_.matrix;
  FillOutline(
      paint.stroke_width > 0
          ? Outline::PolylineStroke(points, paint.stroke_width * matrix.MeanScale(), matrix)
          : Outline::PolylineStroke(points, 1, Matrix::Translation(hairline_offset) * matrix),
      paint);
}

void Canvas::FillOutline(const Outline& outline, const Paint& paint) {
  if (state_.clip.empty()) return;
  Brush brush(surface(), paint, state_.matrix);
  const int reach = BlurReach(paint.blur);
  if (reach == 0) return outline.Rasterize(state_.clip, paint.anti_alias, brush);
  brush.FillMask(outline.ToMask(state_.clip.Outset(reach), paint.anti_alias).Blurred(paint.blur));
}

}  // namespace gfx
