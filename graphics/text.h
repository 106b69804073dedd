// Typefaces, and measuring text. Glyphs are rendered once per typeface and size, then cached.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "graphics/paint.h"

namespace gfx {

class FontFace;

class Typeface {
 public:
  // From a TrueType file, which is not copied and must outlive the typeface. Null if it is none.
  static std::unique_ptr<Typeface> FromMemory(std::span<const uint8_t> file);
  // The face of the built-in font.
  static const Typeface* Default();
  ~Typeface();

  FontFace& face() const { return *face_; }

 private:
  explicit Typeface(std::unique_ptr<FontFace> face);

  std::unique_ptr<FontFace> face_;
};

// The small Latin font that is compiled into the driver.
inline constexpr std::string_view kBuiltInFontName = "Roboto-Regular.ttf";
std::span<const uint8_t> BuiltInFont();

// Distances from the baseline, downwards.
struct FontMetrics {
  float ascent = 0;  // Negative.
  float descent = 0;
  float leading = 0;
};

// These use the paint's typeface and text size. Advances are whole pixels and glyphs are not
// kerned, so a text is exactly as wide as the sum of its characters. Control characters take no
// room; any other character that the typeface lacks shows as a box.
FontMetrics GetFontMetrics(const Paint& paint);
int GlyphAdvance(char32_t character, const Paint& paint);
int MeasureTextWidth(std::u16string_view text, const Paint& paint);

// Takes the first character off a text that is not empty, joining a surrogate pair.
char32_t TakeCharacter(std::u16string_view& text);

// Gives back the memory of all cached glyphs.
void PurgeGlyphCache();

}  // namespace gfx
