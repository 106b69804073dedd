#include "graphics/raster/surface.h"

namespace gfx {
namespace {

// From 0 at the centre to 255 on the rim. Neighbouring pixels have nearly the same distance, so
// stepping from the last one is quicker than taking a square root.
uint32_t DistanceFromCenter(const FixedMatrix::Cursor& place, uint32_t last) {
  constexpr int64_t kOne = int64_t{1} << FixedMatrix::kFractionBits;
  if (place.x <= -kOne || place.x >= kOne || place.y <= -kOne || place.y >= kOne) return kOpaque;
  const auto square = static_cast<uint32_t>((place.x * place.x + place.y * place.y) / kOne);
  while (last * last > square) --last;
  while (last < kOpaque && (last + 1) * (last + 1) <= square) ++last;
  return last;
}

}  // namespace

Brush::Brush(const Surface& surface, const Paint& paint, const Matrix& matrix)
    : surface_(surface), color_(Premultiply(paint.color)) {
  if (!paint.gradient || paint.gradient->radius <= 0) return;
  const RadialGradient& gradient = *paint.gradient;
  const Matrix from_gradient = matrix * Matrix::Translation(gradient.center) *
                               Matrix::Scaling(gradient.radius, gradient.radius);
  if (const std::optional<Matrix> inverse = from_gradient.Inverse()) {
    gradient_ = &gradient;
    to_gradient_ = FixedMatrix(*inverse);
  }
}

void Brush::AddRun(int x, int y, int length, uint8_t coverage) {
  if (is_plain()) return BlendColorSpan(surface_.Run(x, y, length), ScalePixel(color_, coverage));
  surface_.BlendShaded(IRect::FromXywh(x, y, length, 1), coverage,
                       [this](int left, int row, std::span<Pixel> out) { Shade(left, row, out); });
}

void Brush::FillRect(const IRect& rect) {
  const IRect area = rect.Intersect(surface_.clip());
  for (int y = area.top; y < area.bottom; ++y) AddRun(area.left, y, area.width(), kOpaque);
}

void Brush::FillMask(const Mask& mask, int dx, int dy) {
  const IRect area = mask.bounds().Offset(dx, dy).Intersect(surface_.clip());
  if (is_plain()) {
    for (int y = area.top; y < area.bottom; ++y) {
      BlendCoverageSpan(surface_.Run(area.left, y, area.width()), mask.at(area.left - dx, y - dy),
                        color_);
    }
    return;
  }
  surface_.BlendShaded(area, kOpaque, [&](int x, int y, std::span<Pixel> out) {
    Shade(x, y, out);
    Surface::ApplyCoverage(out, mask.at(x - dx, y - dy));
  });
}

void Brush::Shade(int x, int y, std::span<Pixel> pixels) const {
  if (gradient_ == nullptr) return FillSpan(pixels, color_);
  FixedMatrix::Cursor place = to_gradient_.At(x, y);
  uint32_t distance = 0;
  for (Pixel& pixel : pixels) {
    distance = DistanceFromCenter(place, distance);
    pixel = Premultiply(ScalePixel(gradient_->inner, kOpaque - distance) +
                        ScalePixel(gradient_->outer, distance));
    place.Advance();
  }
}

}  // namespace gfx
