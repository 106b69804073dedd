// Colours as callers give them, and pixels as bitmaps hold them.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

// 0xAARRGGBB, with the channels independent of alpha.
using Color = uint32_t;
// 0xAARRGGBB, with the channels multiplied by alpha. In memory that is blue, green, red, alpha:
// the order that the graphics output's Blt takes.
using Pixel = uint32_t;

inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaque = 0xFF;

constexpr uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }
constexpr uint32_t RedOf(uint32_t argb) { return (argb >> 16) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t argb) { return (argb >> 8) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t argb) { return argb & 0xFF; }

constexpr uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

constexpr Color WithAlpha(Color color, uint8_t alpha) {
  return (color & 0x00FFFFFF) | uint32_t{alpha} << 24;
}

// a * b / 255, correctly rounded.
constexpr uint32_t MultiplyBytes(uint32_t a, uint32_t b) {
  const uint32_t product = a * b + 128;
  return (product + (product >> 8)) >> 8;
}

constexpr Pixel Premultiply(Color color) {
  const uint32_t alpha = AlphaOf(color);
  return Argb(alpha, MultiplyBytes(RedOf(color), alpha), MultiplyBytes(GreenOf(color), alpha),
              MultiplyBytes(BlueOf(color), alpha));
}

// Four rows (red, green, blue, alpha) of five numbers: the factors of the red, green, blue and
// alpha that come in, and an offset in 0..255.
using ColorMatrix = std::array<float, 20>;

}  // namespace gfx
