#include "toolkit/widgets/separator.h"

#include "toolkit/elements/line.h"

namespace {

constexpr int kThickness = 2;

}  // namespace

CSeparatorControl::CSeparatorControl(CView* parent)
    : CControl(parent),
      line_(ContentView()->Add<CLineElement>(CLineElement::Kind::kBar)->GetView()) {
  line_->SetHeight(kThickness);
  line_->SetForegroundColor(gfx::kWhite);
}

void CSeparatorControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() != CONTROL_ATTRIBUTE::kTextColor) continue;
    line_->SetForegroundColor(property.flag() ? property.color() : gfx::kWhite);
  }
}

void CSeparatorControl::OnResizedWidth() {
  CControl::OnResizedWidth();
  line_->SetWidth(ContentView()->GetWidth());
}

void CSeparatorControl::OnResizedHeight() {
  CControl::OnResizedHeight();
  line_->SetY(std::min(ContentView()->GetHeight() / 2, ContentView()->GetHeight() - kThickness));
}
