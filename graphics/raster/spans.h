// The inner loops: runs of pixels filled, copied and blended source over destination.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/color.h"

namespace gfx {

// A pixel with each channel in a 16-bit lane of its own, so that one multiplication serves all.
inline constexpr uint64_t kLaneBytes = 0x00FF00FF00FF00FF;
constexpr uint64_t SpreadLanes(Pixel pixel) { return (pixel | uint64_t{pixel} << 24) & kLaneBytes; }
constexpr Pixel GatherLanes(uint64_t lanes) { return static_cast<Pixel>(lanes | lanes >> 24); }

// MultiplyBytes on all four lanes.
constexpr uint64_t ScaleLanes(uint64_t lanes, uint32_t factor) {
  constexpr uint64_t kHalves = 0x0080008000800080;
  const uint64_t product = lanes * factor + kHalves;
  return ((product + ((product >> 8) & kLaneBytes)) >> 8) & kLaneBytes;
}

constexpr Pixel ScalePixel(Pixel pixel, uint32_t factor) {
  return GatherLanes(ScaleLanes(SpreadLanes(pixel), factor));
}

constexpr Pixel Over(Pixel source, Pixel destination) {
  return source + ScalePixel(destination, kOpaque - AlphaOf(source));
}

// Whether the loops use SSE2. It starts out as what is faster on this machine.
extern bool use_vector_loops;

// Where there is a `source` or a `coverage`, it has as many entries as `destination`.
void FillSpan(std::span<Pixel> destination, Pixel color);
void CopySpan(std::span<Pixel> destination, const Pixel* source);
void BlendColorSpan(std::span<Pixel> destination, Pixel color);
void BlendCoverageSpan(std::span<Pixel> destination, const uint8_t* coverage, Pixel color);
void BlendSpan(std::span<Pixel> destination, const Pixel* source, uint8_t alpha);

}  // namespace gfx
