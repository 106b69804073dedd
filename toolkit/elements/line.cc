#include "toolkit/elements/line.h"

#include "graphics/canvas.h"
#include "toolkit/view/view.h"

namespace {

std::optional<gfx::RadialGradient> FadeOf(CLineElement::Kind kind, int width, int height,
                                          gfx::Color color) {
  const auto from = [&](int x, int radius, gfx::Color outer) {
    return gfx::RadialGradient{{x, height / 2}, static_cast<float>(radius), color, outer};
  };
  switch (kind) {
    case CLineElement::Kind::kBarFadingLeft:
      return from(width, width, gfx::kTransparent);
    case CLineElement::Kind::kBarFadingRight:
      return from(0, width, gfx::WithAlpha(color, 0));
    case CLineElement::Kind::kBarFadingBothWays:
      return from(width / 2, width / 2, gfx::kTransparent);
    default:
      return std::nullopt;
  }
}

}  // namespace

gfx::IRect CLineElement::GetPaintArea() const {
  gfx::IRect area = GetView()->GetBounds();
  if (kind_ != Kind::kHairline) return area;
  if (vertical_) {
    area.left = area.right - 1;
  } else {
    area.top = area.bottom - 1;
  }
  return area;
}

void CLineElement::Paint(gfx::Canvas& canvas) {
  const CView* view = GetView();
  const gfx::Color color = view->GetForegroundColor();
  canvas.DrawRect(
      GetPaintArea(),
      {.color = color, .gradient = FadeOf(kind_, view->GetWidth(), view->GetHeight(), color)});
}
