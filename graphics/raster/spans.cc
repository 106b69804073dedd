// The loops come in two kinds that give the same pixels. A processor is several times faster with
// SSE2; an emulator that translates code is several times faster with ordinary 64-bit registers.
#include "graphics/raster/spans.h"

#include <cpuid.h>
#include <emmintrin.h>

#include <array>
#include <bit>

namespace gfx {
namespace {

constexpr size_t kQuad = 4;
constexpr size_t kCacheLine = 4 * kQuad;

using Pair = uint64_t;  // Two pixels.
constexpr Pair kPairAlphas = 0xFF000000FF000000;

Pair LoadPair(const Pixel* pixels) {
  Pair pair;
  __builtin_memcpy(&pair, pixels, sizeof(pair));
  return pair;
}

// Four pixels in an SSE2 register.
struct VectorQuad {
  __m128i bits;

  static VectorQuad Repeat(Pixel pixel) { return {_mm_set1_epi32(static_cast<int>(pixel))}; }
  static VectorQuad Load(const Pixel* pixels) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels))};
  }
  void Store(Pixel* pixels) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), bits); }

  VectorQuad Scaled(uint8_t factor) const { return {Scale(bits, _mm_set1_epi16(factor))}; }
  VectorQuad Over(VectorQuad below) const {
    const __m128i rest = _mm_srli_epi32(_mm_xor_si128(bits, _mm_set1_epi32(-1)), 24);
    const __m128i factors = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
    return {_mm_add_epi32(bits, Scale(below.bits, factors))};
  }

  // `factors` holds each pixel's factor in both of its 16-bit lanes.
  static __m128i Scale(__m128i pixels, __m128i factors) {
    const auto scale = [factors](__m128i lanes) {
      const __m128i product = _mm_add_epi16(_mm_mullo_epi16(lanes, factors), _mm_set1_epi16(0x80));
      return _mm_mulhi_epu16(product, _mm_set1_epi16(0x101));
    };
    const __m128i red_blue = scale(_mm_and_si128(pixels, _mm_set1_epi16(0xFF)));
    const __m128i alpha_green = scale(_mm_srli_epi16(pixels, 8));
    return _mm_or_si128(red_blue, _mm_slli_epi16(alpha_green, 8));
  }
};

// Four pixels in two ordinary registers.
struct ScalarQuad {
  Pair first;
  Pair second;

  static ScalarQuad Repeat(Pixel pixel) {
    const Pair pair = pixel | Pair{pixel} << 32;
    return {pair, pair};
  }
  static ScalarQuad Load(const Pixel* pixels) { return {LoadPair(pixels), LoadPair(pixels + 2)}; }
  void Store(Pixel* pixels) const {
    __builtin_memcpy(pixels, &first, sizeof(first));
    __builtin_memcpy(pixels + 2, &second, sizeof(second));
  }

  ScalarQuad Scaled(uint8_t factor) const { return {Scale(first, factor), Scale(second, factor)}; }
  ScalarQuad Over(ScalarQuad below) const {
    // Mostly all four have one alpha, and then two multiplications serve a pair.
    if ((((first ^ second) | (first ^ std::rotl(first, 32))) & kPairAlphas) == 0) {
      const ScalarQuad rest = below.Scaled(static_cast<uint8_t>(~first >> 24));
      return {first + rest.first, second + rest.second};
    }
    return {OverEach(first, below.first), OverEach(second, below.second)};
  }

  static Pair Scale(Pair pair, uint8_t factor) {
    return ScaleLanes(pair & kLaneBytes, factor) | ScaleLanes(pair >> 8 & kLaneBytes, factor) << 8;
  }
  static Pair OverEach(Pair above, Pair below) {
    const auto half = [=](int shift) {
      return Pair{
          gfx::Over(static_cast<Pixel>(above >> shift), static_cast<Pixel>(below >> shift))};
    };
    return half(0) | half(32) << 32;
  }
};

template <typename Quad>
void BlendColor(Pixel* out, size_t count, Pixel color) {
  const Quad above = Quad::Repeat(color);
  size_t i = 0;
  for (; i + kQuad <= count; i += kQuad) above.Over(Quad::Load(out + i)).Store(out + i);
  for (; i < count; ++i) out[i] = Over(color, out[i]);
}

template <typename Quad>
void Blend(Pixel* out, size_t count, const Pixel* source) {
  size_t i = 0;
  for (; i + kQuad <= count; i += kQuad) {
    const auto [first, second] = ScalarQuad::Load(source + i);
    if ((first | second) == 0) continue;
    const Quad above = Quad::Load(source + i);
    const bool opaque = (first & second & kPairAlphas) == kPairAlphas;
    (opaque ? above : above.Over(Quad::Load(out + i))).Store(out + i);
  }
  for (; i < count; ++i) out[i] = Over(source[i], out[i]);
}

template <typename Quad>
void BlendFaded(Pixel* out, size_t count, const Pixel* source, uint8_t alpha) {
  size_t i = 0;
  for (; i + kQuad <= count; i += kQuad) {
    const auto [first, second] = ScalarQuad::Load(source + i);
    if ((first | second) == 0) continue;
    Quad::Load(source + i).Scaled(alpha).Over(Quad::Load(out + i)).Store(out + i);
  }
  for (; i < count; ++i) out[i] = Over(ScalePixel(source[i], alpha), out[i]);
}

// Stores quad_at(i) for whole cache lines, and returns how many pixels that was.
size_t StoreLines(std::span<Pixel> destination, auto quad_at) {
  size_t i = 0;
  for (; i + kCacheLine <= destination.size(); i += kCacheLine) {
#pragma GCC unroll 4
    for (size_t j = 0; j < kCacheLine; j += kQuad) quad_at(i + j).Store(destination.data() + i + j);
  }
  return i;
}

template <typename Quad>
void Fill(std::span<Pixel> out, Pixel color) {
  const Quad quad = Quad::Repeat(color);
  for (size_t i = StoreLines(out, [quad](size_t) { return quad; }); i < out.size(); ++i) {
    out[i] = color;
  }
}

template <typename Quad>
void Copy(std::span<Pixel> out, const Pixel* source) {
  const auto load = [source](size_t i) { return Quad::Load(source + i); };
  for (size_t i = StoreLines(out, load); i < out.size(); ++i) out[i] = source[i];
}

bool IsTranslatingEmulator() {
  constexpr uint32_t kHypervisorLeaf = 0x40000000;
  constexpr char kName[] = "TCGTCGTCGTCG";
  uint32_t highest_leaf = 0;
  std::array<uint32_t, 3> name = {};
  __cpuid(kHypervisorLeaf, highest_leaf, name[0], name[1], name[2]);
  return __builtin_memcmp(name.data(), kName, sizeof(name)) == 0;
}

// Calls `loop` with the kind of quad to use. Calls are dear under an emulator, so none is left.
[[gnu::flatten]] void WithBestQuad(auto loop) {
  if (use_vector_loops) {
    loop(VectorQuad{});
  } else {
    loop(ScalarQuad{});
  }
}

}  // namespace

bool use_vector_loops = !IsTranslatingEmulator();

void FillSpan(std::span<Pixel> destination, Pixel color) {
  WithBestQuad([=]<typename Quad>(Quad) { Fill<Quad>(destination, color); });
}

void CopySpan(std::span<Pixel> destination, const Pixel* source) {
  WithBestQuad([=]<typename Quad>(Quad) { Copy<Quad>(destination, source); });
}

void BlendColorSpan(std::span<Pixel> destination, Pixel color) {
  if (color == 0) return;
  if (AlphaOf(color) == kOpaque) return FillSpan(destination, color);
  WithBestQuad([=]<typename Quad>(Quad) {
    BlendColor<Quad>(destination.data(), destination.size(), color);
  });
}

void BlendCoverageSpan(std::span<Pixel> destination, const uint8_t* coverage, Pixel color) {
  for (Pixel& pixel : destination) {
    const uint8_t covered = *coverage++;
    if (covered != 0) pixel = Over(ScalePixel(color, covered), pixel);
  }
}

void BlendSpan(std::span<Pixel> destination, const Pixel* source, uint8_t alpha) {
  WithBestQuad([=]<typename Quad>(Quad) {
    if (alpha == kOpaque) {
      Blend<Quad>(destination.data(), destination.size(), source);
    } else if (alpha != 0) {
      BlendFaded<Quad>(destination.data(), destination.size(), source, alpha);
    }
  });
}

}  // namespace gfx
