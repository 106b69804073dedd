// How a shape, a text or a bitmap is drawn. Meant for designated initialisers:
//   canvas.DrawRect(box, {.color = border, .style = gfx::Style::kStroke, .stroke_width = 1});
#pragma once

#include <optional>

#include "graphics/color.h"
#include "graphics/geometry.h"

namespace gfx {

class Typeface;

enum class Style { kFill, kStroke };

enum class BlurStyle {
  kNormal,  // Soft inside and outside the shape.
  kOuter,   // Soft outside, nothing inside: a shadow for a translucent shape.
};

struct Blur {
  float radius = 0;  // No blur unless above 0.
  BlurStyle style = BlurStyle::kNormal;
};

// Beyond the radius the colour stays `outer`. With a radius of 0 or less the paint's colour is
// used.
struct RadialGradient {
  Point center;
  float radius = 0;
  Color inner = kBlack;
  Color outer = kTransparent;
};

struct Paint {
  Color color = kBlack;
  Style style = Style::kFill;
  float stroke_width = 0;  // 0 is a hairline: one pixel wide under any transform.
  bool anti_alias = true;  // Text is always anti-aliased.
  Blur blur = {};
  std::optional<RadialGradient> gradient = std::nullopt;  // In place of `color`.
  const Typeface* typeface = nullptr;                     // Null is the built-in font.
  float text_size = 12;                                   // Pixels per em.
};

struct BitmapPaint {
  uint8_t alpha = kOpaque;
  const ColorMatrix* color_matrix = nullptr;
};

}  // namespace gfx
