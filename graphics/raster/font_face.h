// A TrueType face and its glyph cache.
//
// There is no hinting. Small text is kept sharp by choosing the vertical scale so that the top of
// the lower-case letters falls on a pixel boundary.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/raster/freetype.h"
#include "graphics/raster/mask.h"
#include "graphics/raster/outline.h"
#include "graphics/text.h"

namespace gfx {

// The glyphs of one face at one size.
class Strike {
 public:
  struct Glyph {
    char32_t character;
    int advance;
    std::optional<Mask> mask;  // Around the origin (0, 0); rendered when it is first drawn.
  };

  Strike(FT_Face face, float size);

  // Null if the paint has no usable typeface or size.
  static Strike* Of(const Paint& paint);

  float size() const { return size_; }
  const FontMetrics& metrics() const { return metrics_; }

  // The results are valid until the next call.
  const Glyph& Measured(char32_t character) { return Find(character); }
  const Glyph& Rendered(char32_t character);
  // For a glyph whose origin `matrix` puts in place.
  Outline OutlineOf(char32_t character, const Matrix& matrix) const;

 private:
  Glyph& Find(char32_t character);
  // In font units. Null for a control character or a damaged glyph.
  FT_GlyphSlot Load(char32_t character) const;

  FT_Face face_;
  float size_;
  float scale_x_;
  float scale_y_;
  FontMetrics metrics_;
  // By the low bits of the character, so that each ASCII character has a bucket to itself.
  std::array<std::vector<Glyph>, 128> buckets_;
};

class FontFace {
 public:
  // Takes over `face`.
  explicit FontFace(FT_Face face);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  Strike& StrikeAt(float size);
  static void PurgeAll();

 private:
  static std::vector<FontFace*>& All();

  FT_Face face_;
  std::vector<std::unique_ptr<Strike>> strikes_;
};

}  // namespace gfx
