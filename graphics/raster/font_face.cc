#include "graphics/raster/font_face.h"

#include <algorithm>

namespace gfx {
namespace {

constexpr float kMaxTextSize = 1024;
constexpr IRect kMaxGlyphBounds = IRect{}.Outset(2 * static_cast<int>(kMaxTextSize));

// Blending in sRGB makes thin strokes look fainter than they are; this gives some weight back.
uint8_t Strengthen(uint8_t coverage) {
  return static_cast<uint8_t>(coverage + MultiplyBytes(coverage, kOpaque - coverage) / 2);
}

}  // namespace

Strike::Strike(FT_Face face, float size)
    : face_(face), size_(size), scale_x_(size / face->units_per_EM), scale_y_(scale_x_) {
  // Rounding up a little more often than down keeps the smallest sizes legible.
  constexpr float kUpwardBias = 0.15F;
  if (const FT_GlyphSlotRec* letter = Load(U'x'); letter != nullptr && letter->metrics.height > 0) {
    const auto x_height = static_cast<float>(letter->metrics.horiBearingY);
    const int pixels = RoundToPixel(x_height * scale_x_ + kUpwardBias);
    if (pixels > 0) scale_y_ = static_cast<float>(pixels) / x_height;
  }
  const auto to_pixels = [this](int units) {
    return static_cast<float>(RoundToPixel(static_cast<float>(units) * scale_x_));
  };
  metrics_ = {.ascent = -to_pixels(face->ascender),
              .descent = to_pixels(-face->descender),
              .leading = to_pixels(face->height - face->ascender + face->descender)};
}

Strike* Strike::Of(const Paint& paint) {
  const Typeface* typeface = paint.typeface != nullptr ? paint.typeface : Typeface::Default();
  if (typeface == nullptr || !(paint.text_size > 0 && paint.text_size <= kMaxTextSize)) {
    return nullptr;
  }
  return &typeface->face().StrikeAt(paint.text_size);
}

const Strike::Glyph& Strike::Rendered(char32_t character) {
  Glyph& glyph = Find(character);
  if (!glyph.mask) {
    glyph.mask = OutlineOf(character, {}).ToMask(kMaxGlyphBounds);
    for (uint8_t& coverage : glyph.mask->coverage()) coverage = Strengthen(coverage);
  }
  return glyph;
}

Outline Strike::OutlineOf(char32_t character, const Matrix& matrix) const {
  const FT_GlyphSlotRec* slot = Load(character);
  if (slot == nullptr) return {};
  // What rounding adds to the advance, or takes from it, is shared between the two sides.
  const float advance = static_cast<float>(slot->metrics.horiAdvance) * scale_x_;
  const float shift = (static_cast<float>(RoundToPixel(advance)) - advance) / 2;
  return Outline::Glyph(slot->outline, matrix * Matrix{scale_x_, 0, shift, 0, -scale_y_, 0});
}

Strike::Glyph& Strike::Find(char32_t character) {
  std::vector<Glyph>& bucket = buckets_[character % buckets_.size()];
  const auto found = std::ranges::find(bucket, character, &Glyph::character);
  if (found != bucket.end()) return *found;
  const FT_GlyphSlotRec* slot = Load(character);
  const float advance = slot == nullptr ? 0 : static_cast<float>(slot->metrics.horiAdvance);
  return bucket.emplace_back(Glyph{character, RoundToPixel(advance * scale_x_), std::nullopt});
}

FT_GlyphSlot Strike::Load(char32_t character) const {
  if (character < U' ' || FT_Load_Char(face_, character, FT_LOAD_NO_SCALE) != 0) return nullptr;
  return face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face_->glyph : nullptr;
}

FontFace::FontFace(FT_Face face) : face_(face) { All().push_back(this); }

FontFace::~FontFace() {
  std::erase(All(), this);
  FT_Done_Face(face_);
}

Strike& FontFace::StrikeAt(float size) {
  // The last one used is kept in front: a text asks for the same size once per character.
  const auto found =
      std::ranges::find_if(strikes_, [size](const auto& strike) { return strike->size() == size; });
  if (found == strikes_.end()) {
    strikes_.insert(strikes_.begin(), std::make_unique<Strike>(face_, size));
  } else {
    std::swap(strikes_.front(), *found);
  }
  return *strikes_.front();
}

void FontFace::PurgeAll() {
  for (FontFace* face : All()) face->strikes_.clear();
}

std::vector<FontFace*>& FontFace::All() {
  // Never destroyed, as a typeface that a global holds may go later than it would.
  static auto* const faces = new std::vector<FontFace*>;
  return *faces;
}

}  // namespace gfx
