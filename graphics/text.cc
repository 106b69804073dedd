#include "graphics/text.h"

#include <string>

#include "graphics/canvas.h"
#include "graphics/raster/font_face.h"
#include "graphics/raster/surface.h"

namespace gfx {

Typeface::Typeface(std::unique_ptr<FontFace> face) : face_(std::move(face)) {}

Typeface::~Typeface() = default;

std::unique_ptr<Typeface> Typeface::FromMemory(std::span<const uint8_t> file) {
  FT_Face opened = nullptr;
  if (file.empty() || FT_New_Memory_Face(FreeTypeLibrary(), file.data(),
                                         static_cast<FT_Long>(file.size()), 0, &opened) != 0) {
    return nullptr;
  }
  auto face = std::make_unique<FontFace>(opened);
  if (!FT_IS_SCALABLE(opened)) return nullptr;
  return std::unique_ptr<Typeface>(new Typeface(std::move(face)));
}

const Typeface* Typeface::Default() {
  static const std::unique_ptr<Typeface> typeface = FromMemory(BuiltInFont());
  return typeface.get();
}

std::span<const uint8_t> BuiltInFont() {
  static constexpr uint8_t kFile[] = {
#include "generated/built_in_font.inc"
  };
  return kFile;
}

FontMetrics GetFontMetrics(const Paint& paint) {
  const Strike* strike = Strike::Of(paint);
  return strike == nullptr ? FontMetrics{} : strike->metrics();
}

int GlyphAdvance(char32_t character, const Paint& paint) {
  Strike* strike = Strike::Of(paint);
  return strike == nullptr ? 0 : strike->Measured(character).advance;
}

int MeasureTextWidth(std::u16string_view text, const Paint& paint) {
  Strike* strike = Strike::Of(paint);
  int width = 0;
  while (strike != nullptr && !text.empty()) width += strike->Measured(TakeCharacter(text)).advance;
  return width;
}

char32_t TakeCharacter(std::u16string_view& text) {
  constexpr char32_t kHighSurrogates = 0xD800;
  constexpr char32_t kLowSurrogates = 0xDC00;
  constexpr char32_t kSurrogateCount = 0x400;
  constexpr char32_t kFirstSupplementary = 0x10000;
  const char32_t first = text.front();
  text.remove_prefix(1);
  if (first - kHighSurrogates >= kSurrogateCount || text.empty()) return first;
  const char32_t second = text.front();
  if (second - kLowSurrogates >= kSurrogateCount) return first;
  text.remove_prefix(1);
  return kFirstSupplementary + (first - kHighSurrogates) * kSurrogateCount +
         (second - kLowSurrogates);
}

void PurgeGlyphCache() { FontFace::PurgeAll(); }

void Canvas::DrawText(std::u16string_view text, Point origin, const Paint& paint) {
  Strike* strike = Strike::Of(paint);
  if (strike == nullptr || state_.clip.empty()) return;
  if (state_.matrix.IsTranslation()) {
    DrawCachedGlyphs(*strike, text, origin, paint);
  } else {
    DrawGlyphOutlines(*strike, text, origin, paint);
  }
}

void Canvas::DrawText(std::string_view text, Point origin, const Paint& paint) {
  std::u16string wide;
  for (const char byte : text) wide.push_back(static_cast<uint8_t>(byte));
  DrawText(wide, origin, paint);
}

void Canvas::DrawCachedGlyphs(Strike& strike, std::u16string_view text, Point origin,
                              const Paint& paint) {
  Brush brush(surface(), paint, state_.matrix);
  const bool blurred = BlurReach(paint.blur) != 0;
  int x = RoundToPixel(origin.x + state_.matrix.dx);
  const int y = RoundToPixel(origin.y + state_.matrix.dy);
  while (!text.empty()) {
    const Strike::Glyph& glyph = strike.Rendered(TakeCharacter(text));
    if (blurred) {
      brush.FillMask(glyph.mask->Blurred(paint.blur), x, y);
    } else {
      brush.FillMask(*glyph.mask, x, y);
    }
    x += glyph.advance;
  }
}

void Canvas::DrawGlyphOutlines(Strike& strike, std::u16string_view text, Point origin,
                               const Paint& paint) {
  Paint smooth = paint;
  smooth.anti_alias = true;
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    FillOutline(strike.OutlineOf(character, state_.matrix * Matrix::Translation(origin)), smooth);
    origin.x += static_cast<float>(strike.Measured(character).advance);
  }
}

}  // namespace gfx
