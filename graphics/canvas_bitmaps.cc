// Drawing one bitmap on another: pixel for pixel where possible, else resampled.
#include <algorithm>
#include <optional>

#include "graphics/canvas.h"
#include "graphics/raster/surface.h"

namespace gfx {
namespace {

// A colour matrix in fixed point.
class ColorFilter {
 public:
  explicit ColorFilter(const ColorMatrix& matrix) {
    std::ranges::transform(matrix, factors_.begin(),
                           [](float factor) { return RoundToPixel(factor * kOne); });
  }

  void Apply(std::span<Pixel> pixels) const {
    for (Pixel& pixel : pixels) {
      const Color color = Unpremultiply(pixel);
      pixel = Premultiply(Argb(Row(3, color), Row(0, color), Row(1, color), Row(2, color)));
    }
  }

 private:
  static constexpr int kOne = 1 << 12;
  static constexpr size_t kColumns = 5;

  static Color Unpremultiply(Pixel pixel) {
    const uint32_t alpha = AlphaOf(pixel);
    if (alpha == 0 || alpha == kOpaque) return pixel;
    const auto restore = [alpha](uint32_t channel) {
      return (std::min(channel, alpha) * kOpaque + alpha / 2) / alpha;
    };
    return Argb(alpha, restore(RedOf(pixel)), restore(GreenOf(pixel)), restore(BlueOf(pixel)));
  }

  uint32_t Row(size_t index, Color color) const {
    const int64_t* const row = &factors_[index * kColumns];
    const int64_t sum = row[0] * RedOf(color) + row[1] * GreenOf(color) + row[2] * BlueOf(color) +
                        row[3] * AlphaOf(color) + row[4];
    return static_cast<uint32_t>(std::clamp<int64_t>((sum + kOne / 2) / kOne, 0, kOpaque));
  }

  std::array<int64_t, std::tuple_size_v<ColorMatrix>> factors_;
};

// Reads part of a bitmap between its pixels, by bilinear interpolation.
class Sampler {
 public:
  enum class Edge {
    kRepeat,  // The outermost pixels go on: an upright picture fills its rectangle.
    kFade,    // Beyond them all is transparent: a turned picture gets smooth edges.
  };

  Sampler(const Bitmap& bitmap, const IRect& source, const Matrix& to_source, Edge edge)
      : bitmap_(bitmap),
        source_(source),
        to_source_(Matrix::Translation({-kPixelCenter.x, -kPixelCenter.y}) * to_source),
        edge_(edge) {}

  [[gnu::flatten]] void Shade(int x, int y, std::span<Pixel> pixels) const {
    FixedMatrix::Cursor place = to_source_.At(x, y);
    for (Pixel& pixel : pixels) {
      pixel = Sample(place.x, place.y);
      place.Advance();
    }
  }

 private:
  static constexpr int kWeightBits = 8;
  static constexpr uint32_t kFullWeight = 1 << kWeightBits;

  static uint32_t WeightOf(int64_t fixed) {
    return static_cast<uint32_t>(fixed >> (FixedMatrix::kFractionBits - kWeightBits)) % kFullWeight;
  }

  static uint64_t Mix(uint64_t first, uint64_t second, uint32_t weight) {
    return ((first * (kFullWeight - weight) + second * weight) >> kWeightBits) & kLaneBytes;
  }

  Pixel Sample(int64_t fixed_x, int64_t fixed_y) const {
    const int64_t x = fixed_x >> FixedMatrix::kFractionBits;
    const int64_t y = fixed_y >> FixedMatrix::kFractionBits;
    const bool inside =
        x >= source_.left && x + 1 < source_.right && y >= source_.top && y + 1 < source_.bottom;
    const auto mix_row = [&](int64_t row) {
      const Pixel left = inside ? Fetch(x, row) : FetchAnywhere(x, row);
      const Pixel right = inside ? Fetch(x + 1, row) : FetchAnywhere(x + 1, row);
      return Mix(SpreadLanes(left), SpreadLanes(right), WeightOf(fixed_x));
    };
    return GatherLanes(Mix(mix_row(y), mix_row(y + 1), WeightOf(fixed_y)));
  }

  Pixel Fetch(int64_t x, int64_t y) const {
    return bitmap_.at(static_cast<int>(x), static_cast<int>(y));
  }

  Pixel FetchAnywhere(int64_t x, int64_t y) const {
    const int64_t near_x = std::clamp<int64_t>(x, source_.left, source_.right - 1);
    const int64_t near_y = std::clamp<int64_t>(y, source_.top, source_.bottom - 1);
    if (edge_ == Edge::kFade && (near_x != x || near_y != y)) return kTransparent;
    return Fetch(near_x, near_y);
  }

  const Bitmap& bitmap_;
  IRect source_;
  FixedMatrix to_source_;
  Edge edge_;
};

// Blends what `shade` gives for an area, with the paint's colour matrix and alpha.
void BlendFiltered(const Surface& surface, const IRect& area, const BitmapPaint& paint,
                   auto shade) {
  std::optional<ColorFilter> filter;
  if (paint.color_matrix != nullptr) filter.emplace(*paint.color_matrix);
  surface.BlendShaded(area, paint.alpha, [&](int x, int y, std::span<Pixel> pixels) {
    shade(x, y, pixels);
    if (filter) filter->Apply(pixels);
  });
}

// The bitmap's pixel (x, y) goes to (x + dx, y + dy).
void DrawUnscaled(const Surface& surface, const Bitmap& bitmap, const IRect& source, int dx, int dy,
                  const BitmapPaint& paint) {
  const IRect area = source.Offset(dx, dy).Intersect(surface.clip());
  const auto source_at = [&](int x, int y) { return bitmap.row(y - dy) + (x - dx); };
  if (paint.color_matrix != nullptr || !surface.is_rectangular()) {
    return BlendFiltered(surface, area, paint, [&](int x, int y, std::span<Pixel> pixels) {
      CopySpan(pixels, source_at(x, y));
    });
  }
  const bool covers = bitmap.opaque() && paint.alpha == kOpaque;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::span<Pixel> run = surface.Run(area.left, y, area.width());
    if (covers) {
      CopySpan(run, source_at(area.left, y));
    } else {
      BlendSpan(run, source_at(area.left, y), paint.alpha);
    }
  }
}

// `placement` takes the bitmap's pixels to those of the surface.
void DrawResampled(const Surface& surface, const Bitmap& bitmap, const IRect& source,
                   const Matrix& placement, const BitmapPaint& paint) {
  const std::optional<Matrix> to_source = placement.Inverse();
  if (!to_source) return;
  const bool upright = placement.KeepsAxes();
  const Rect bounds = placement.MapBounds(source);
  const IRect area = (upright ? bounds.Round() : bounds.RoundOut()).Intersect(surface.clip());
  const Sampler sampler(bitmap, source, *to_source,
                        upright ? Sampler::Edge::kRepeat : Sampler::Edge::kFade);
  BlendFiltered(surface, area, paint,
                [&](int x, int y, std::span<Pixel> pixels) { sampler.Shade(x, y, pixels); });
}

}  // namespace

void Canvas::DrawBitmap(const Bitmap& bitmap, int x, int y, const BitmapPaint& paint) {
  DrawBitmap(bitmap, bitmap.bounds(), bitmap.bounds().Offset(x, y), paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const Rect& destination, const BitmapPaint& paint) {
  DrawBitmap(bitmap, bitmap.bounds(), destination, paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const IRect& source, const Rect& destination,
                        const BitmapPaint& paint) {
  const IRect present = source.Intersect(bitmap.bounds());
  if (present.empty() || destination.empty() || state_.clip.empty() || paint.alpha == 0) return;
  const Rect from = source;
  const float scale_x = destination.width() / from.width();
  const float scale_y = destination.height() / from.height();
  const Matrix placement =
      state_.matrix * Matrix{scale_x, 0,       destination.left - from.left * scale_x,
                             0,       scale_y, destination.top - from.top * scale_y};
  if (placement.IsTranslation()) {
    DrawUnscaled(surface(), bitmap, present, RoundToPixel(placement.dx), RoundToPixel(placement.dy),
                 paint);
  } else {
    DrawResampled(surface(), bitmap, present, placement, paint);
  }
}

}  // namespace gfx
