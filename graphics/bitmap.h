// An owned rectangle of premultiplied pixels, rows top-down and packed.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "graphics/heap_array.h"

namespace gfx {

class Bitmap {
 public:
  static constexpr int kMaxSide = 32767;

  // No pixels. Drawing it, or on it, does nothing.
  Bitmap() = default;
  Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
  Bitmap& operator=(Bitmap&& other) noexcept;

  // Transparent black. The result is empty for a side outside 1..kMaxSide or without memory.
  static Bitmap Create(int width, int height);
  // As Create, with as many of the bytes copied in as fit. They are taken as they are: for a Blt
  // buffer, whose fourth byte means nothing, follow with MakeOpaque.
  static Bitmap FromBytes(int width, int height, std::span<const uint8_t> bytes);

  explicit operator bool() const { return width_ != 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  IRect bounds() const { return {0, 0, width_, height_}; }
  size_t row_bytes() const { return static_cast<size_t>(width_) * sizeof(Pixel); }

  std::span<Pixel> pixels() { return pixels_.span(); }
  std::span<const Pixel> pixels() const { return pixels_.span(); }
  Pixel* row(int y) { return pixels_.data() + ptrdiff_t{y} * width_; }
  const Pixel* row(int y) const { return pixels_.data() + ptrdiff_t{y} * width_; }
  Pixel at(int x, int y) const { return row(y)[x]; }

  // The owner's promise that no pixel lets the background through; drawing is then a plain copy.
  bool opaque() const { return opaque_; }
  void set_opaque(bool opaque) { opaque_ = opaque; }
  // Sets the alpha of every pixel to 255, and opaque().
  void MakeOpaque();

  // Replaces every pixel.
  void Clear(Color color = kTransparent);

 private:
  HeapArray<Pixel> pixels_;
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
};

}  // namespace gfx
