#include "graphics/bitmap.h"

#include <algorithm>
#include <cstring>

#include "graphics/raster/spans.h"

namespace gfx {

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  pixels_ = std::move(other.pixels_);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  opaque_ = std::exchange(other.opaque_, false);
  return *this;
}

Bitmap Bitmap::Create(int width, int height) {
  Bitmap bitmap;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return bitmap;
  bitmap.pixels_ = HeapArray<Pixel>(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!bitmap.pixels_) return bitmap;
  bitmap.width_ = width;
  bitmap.height_ = height;
  return bitmap;
}

Bitmap Bitmap::FromBytes(int width, int height, std::span<const uint8_t> bytes) {
  Bitmap bitmap = Create(width, height);
  const size_t size = std::min(bytes.size(), bitmap.pixels().size_bytes());
  if (size != 0) std::memcpy(bitmap.pixels().data(), bytes.data(), size);
  return bitmap;
}

void Bitmap::MakeOpaque() {
  for (Pixel& pixel : pixels()) pixel = WithAlpha(pixel, kOpaque);
  opaque_ = true;
}

void Bitmap::Clear(Color color) { FillSpan(pixels(), Premultiply(color)); }

}  // namespace gfx
