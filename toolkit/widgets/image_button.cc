#include "toolkit/widgets/image_button.h"

#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"

namespace {

constexpr int kFontSize = 9;
constexpr int kImageShadow = 3;  // At the image's right, and so not counted for centring.

}  // namespace

CImageButtonControl::CImageButtonControl(CView* parent)
    : CImageControl(parent), legend_(image_view()->Add<CTextLabel>()) {
  TextStyle& text = legend_->EditStyle();
  text.font_size = ScaleY(kFontSize);
  text.h_align = Align::kCenter;
  text.multiple_lines = false;
  legend_->GetView()->SetFitBoth(true);
  ShowTextColor(legend_, gfx::kWhite);
}

void CImageButtonControl::ApplyAttributes(AttributeList attributes) {
  CImageControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() == CONTROL_ATTRIBUTE::kLegendX) legend_x_ = property.number();
    if (property.id() == CONTROL_ATTRIBUTE::kLegendY) legend_y_ = property.number();
  }
  legend_->GetView()->SetBackgroundColor(style().background_colors.normal);
  ApplyFont(legend_);
}

void CImageButtonControl::BindData(BoundValue value) {
  if (!value.has_value()) return;
  CImageControl::BindData(std::move(value));
  legend_->SetText(BoundData().text());
  PlaceLegend();
}

void CImageButtonControl::PlaceLegend() {
  CView* legend = legend_->GetView();
  if (legend_x_ != kUnplaced || legend_y_ != kUnplaced) {
    return legend->SetPosition(legend_x_, legend_y_);
  }
  legend->SetPosition((ContentView()->GetWidth() - kImageShadow) / 2 - legend->GetWidth() / 2,
                      ContentView()->GetHeight() / 2 - legend->GetHeight() / 2);
}
