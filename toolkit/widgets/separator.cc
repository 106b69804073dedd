#include "toolkit/widgets/separator.h"

#include "toolkit/elements/line.h"

namespace {

constexpr int kThickness = 2;

}  // namespace

CSeparatorControl::CSeparatorControl(CView* parent)
    : CControl(parent), line_(ContentView()->Add<CLineElement>(CLineElement::Kind::kBar)) {
  line_->GetView()->SetHeight(kThickness);
  line_->GetView()->SetForegroundColor(gfx::kWhite);
}

void CSeparatorControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() != CONTROL_ATTRIBUTE::kTextColor) continue;
    line_->GetView()->SetForegroundColor(property.flag() ? property.color() : gfx::kWhite);
  }
}

void CSeparatorControl::OnResizedWidth() {
  CControl::OnResizedWidth();
  line_->GetView()->SetWidth(ContentView()->GetWidth());
}

void CSeparatorControl::OnResizedHeight() {
  CControl::OnResizedHeight();
  line_->GetView()->SetY(
      std::min(ContentView()->GetHeight() / 2, ContentView()->GetHeight() - kThickness));
}
