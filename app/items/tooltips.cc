#include "app/items/tooltips.h"

#include "toolkit/elements/tooltip.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/screen.h"

namespace {

constexpr int kWidth = 115;
constexpr int kHeight = 25;
constexpr int kBelowPointer = 32;
constexpr int kEdgeMargin = 10;

}  // namespace

void ShowTooltip(std::u16string_view text) {
  ShowTooltipBelow(GetInputManager().pointer_x(), GetInputManager().pointer_y(), text, kWidth);
}

void ShowTooltipBelow(int x, int y, std::u16string_view text, int design_width) {
  const CScreenElement& screen = *GetScreenElement();
  const int width = ScaleX(design_width);
  y += kBelowPointer;
  if (x + width >= screen.width() || y + ScaleY(kHeight) >= screen.height()) {
    x = screen.width() - width - kEdgeMargin;
  }
  CView* view = screen.tooltip()->GetView();
  view->SetWidth(width);
  screen.tooltip()->SetText(text);
  view->SetPosition(x, std::min(y, screen.height() - view->GetHeight()));
  view->SetVisible(true);
}

void HideTooltip() {
  if (const CScreenElement* screen = GetScreenElement()) {
    screen->tooltip()->GetView()->SetVisible(false);
  }
}
