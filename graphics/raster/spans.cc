// These loops must be fast on a processor and also under an emulator that translates code. An
// emulator turns SSE2's loads, logic, shifts, sums and 16-bit products into native code, but calls
// a slow routine for each shuffle, pack and move-mask. So none of the latter is used: channels are
// parted by masks and shifts, and runs are classified in ordinary registers.
#include "graphics/raster/spans.h"

#include <emmintrin.h>

namespace gfx {
namespace {

using Quad = __m128i;  // Four pixels.
constexpr size_t kQuad = 4;
constexpr size_t kStride = 4 * kQuad;  // A cache line.

Quad Load(const Pixel* pixels) { return _mm_loadu_si128(reinterpret_cast<const Quad*>(pixels)); }
void Store(Pixel* pixels, Quad quad) { _mm_storeu_si128(reinterpret_cast<Quad*>(pixels), quad); }

uint64_t LoadPair(const Pixel* pixels) {
  uint64_t pair;
  __builtin_memcpy(&pair, pixels, sizeof(pair));
  return pair;
}

// ScalePixel on four pixels; `factors` holds each pixel's factor in both of its 16-bit lanes.
Quad ScaleQuad(Quad quad, Quad factors) {
  const Quad low_bytes = _mm_set1_epi16(0xFF);
  const auto scale = [factors](Quad lanes) {
    const Quad product = _mm_add_epi16(_mm_mullo_epi16(lanes, factors), _mm_set1_epi16(0x80));
    return _mm_add_epi16(product, _mm_srli_epi16(product, 8));
  };
  const Quad red_blue = scale(_mm_and_si128(quad, low_bytes));
  const Quad alpha_green = scale(_mm_srli_epi16(quad, 8));
  return _mm_or_si128(_mm_srli_epi16(red_blue, 8), _mm_andnot_si128(low_bytes, alpha_green));
}

Quad OverQuad(Quad source, Quad destination) {
  const Quad rest = _mm_srli_epi32(_mm_xor_si128(source, _mm_set1_epi32(-1)), 24);
  const Quad factors = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
  return _mm_adds_epu8(source, ScaleQuad(destination, factors));
}

void BlendWholeSpan(Pixel* out, const Pixel* source, size_t count) {
  constexpr uint64_t kPairAlphas = 0xFF000000FF000000;
  size_t i = 0;
  for (; i + kQuad <= count; i += kQuad) {
    const uint64_t first = LoadPair(source + i);
    const uint64_t second = LoadPair(source + i + 2);
    if ((first | second) == 0) continue;
    const Quad quad = Load(source + i);
    const bool opaque = (first & second & kPairAlphas) == kPairAlphas;
    Store(out + i, opaque ? quad : OverQuad(quad, Load(out + i)));
  }
  for (; i < count; ++i) out[i] = Over(source[i], out[i]);
}

void BlendFadedSpan(Pixel* out, const Pixel* source, size_t count, uint8_t alpha) {
  const Quad factors = _mm_set1_epi16(alpha);
  size_t i = 0;
  for (; i + kQuad <= count; i += kQuad) {
    if ((LoadPair(source + i) | LoadPair(source + i + 2)) == 0) continue;
    Store(out + i, OverQuad(ScaleQuad(Load(source + i), factors), Load(out + i)));
  }
  for (; i < count; ++i) out[i] = Over(ScalePixel(source[i], alpha), out[i]);
}

}  // namespace

void FillSpan(std::span<Pixel> destination, Pixel color) {
  Pixel* const out = destination.data();
  const Quad quad = _mm_set1_epi32(static_cast<int>(color));
  size_t i = 0;
  for (; i + kStride <= destination.size(); i += kStride) {
#pragma GCC unroll 4
    for (size_t j = 0; j < kStride; j += kQuad) Store(out + i + j, quad);
  }
  for (; i < destination.size(); ++i) out[i] = color;
}

void CopySpan(std::span<Pixel> destination, const Pixel* source) {
  Pixel* const out = destination.data();
  size_t i = 0;
  for (; i + kStride <= destination.size(); i += kStride) {
#pragma GCC unroll 4
    for (size_t j = 0; j < kStride; j += kQuad) Store(out + i + j, Load(source + i + j));
  }
  for (; i < destination.size(); ++i) out[i] = source[i];
}

void BlendColorSpan(std::span<Pixel> destination, Pixel color) {
  if (color == 0) return;
  if (AlphaOf(color) == kOpaque) return FillSpan(destination, color);
  Pixel* const out = destination.data();
  const Quad quad = _mm_set1_epi32(static_cast<int>(color));
  size_t i = 0;
  for (; i + kQuad <= destination.size(); i += kQuad) Store(out + i, OverQuad(quad, Load(out + i)));
  for (; i < destination.size(); ++i) out[i] = Over(color, out[i]);
}

void BlendCoverageSpan(std::span<Pixel> destination, const uint8_t* coverage, Pixel color) {
  for (Pixel& pixel : destination) {
    const uint8_t covered = *coverage++;
    if (covered != 0) pixel = Over(ScalePixel(color, covered), pixel);
  }
}

void BlendSpan(std::span<Pixel> destination, const Pixel* source, uint8_t alpha) {
  if (alpha == kOpaque) {
    BlendWholeSpan(destination.data(), source, destination.size());
  } else if (alpha != 0) {
    BlendFadedSpan(destination.data(), source, destination.size(), alpha);
  }
}

}  // namespace gfx
