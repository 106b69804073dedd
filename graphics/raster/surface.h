// A bitmap as seen through a clip, and the brush that colours a shape on it.
#pragma once

#include <algorithm>
#include <span>

#include "graphics/bitmap.h"
#include "graphics/raster/fixed_matrix.h"
#include "graphics/raster/mask.h"
#include "graphics/raster/outline.h"
#include "graphics/raster/spans.h"

namespace gfx {

class Surface {
 public:
  // `clip` lies within the bitmap and, if there is one, within `clip_mask`.
  Surface(Bitmap& bitmap, const IRect& clip, const Mask* clip_mask)
      : bitmap_(bitmap), clip_(clip), clip_mask_(clip_mask) {}

  const IRect& clip() const { return clip_; }
  // Whether pixels within clip() may be written directly, through Run.
  bool is_rectangular() const { return clip_mask_ == nullptr; }
  std::span<Pixel> Run(int x, int y, int length) const {
    return {bitmap_.row(y) + x, static_cast<size_t>(length)};
  }

  // The general way onto the surface: has `shade(x, y, pixels)` compute the pixels of an area
  // within clip() piece by piece, and blends them in.
  void BlendShaded(const IRect& area, uint8_t alpha, auto shade) const {
    constexpr int kPieceLength = 256;
    Pixel buffer[kPieceLength];
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; x += kPieceLength) {
        const int length = std::min(kPieceLength, area.right - x);
        const std::span<Pixel> piece(buffer, static_cast<size_t>(length));
        shade(x, y, piece);
        if (clip_mask_ != nullptr) ApplyCoverage(piece, clip_mask_->at(x, y));
        BlendSpan(Run(x, y, length), buffer, alpha);
      }
    }
  }

  static void ApplyCoverage(std::span<Pixel> pixels, const uint8_t* coverage) {
    for (Pixel& pixel : pixels) pixel = ScalePixel(pixel, *coverage++);
  }

 private:
  Bitmap& bitmap_;
  IRect clip_;
  const Mask* clip_mask_;
};

// Applies a paint's colour or gradient.
class Brush final : public RunSink {
 public:
  Brush(const Surface& surface, const Paint& paint, const Matrix& matrix);

  // The run lies within the surface's clip; the other two cut their shape to it.
  void AddRun(int x, int y, int length, uint8_t coverage) override;
  void FillRect(const IRect& rect);
  void FillMask(const Mask& mask, int dx = 0, int dy = 0);

 private:
  bool is_plain() const { return gradient_ == nullptr && surface_.is_rectangular(); }
  void Shade(int x, int y, std::span<Pixel> pixels) const;

  Surface surface_;
  Pixel color_;
  const RadialGradient* gradient_ = nullptr;
  FixedMatrix to_gradient_;  // To a plane in which the gradient is the unit circle.
};

}  // namespace gfx
