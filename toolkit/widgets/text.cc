#include "toolkit/widgets/text.h"

#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"

namespace {

constexpr int kFontSize = 20;
constexpr int kLabelWidth = 300;

int OffsetFor(Align align, int spare) {
  if (align == Align::kCenter) return spare / 2;
  return align == Align::kEnd ? spare : 0;
}

}  // namespace

CTextControl::CTextControl(CView* parent)
    : CWidget(parent), label_(ContentView()->Add<CTextLabel>()) {
  label_->EditStyle().font_size = ScaleY(kFontSize);
  label_->GetView()->SetFitHeight(true);
  label_->GetView()->SetWidth(kLabelWidth);
  ShowTextColor(label_, style().text_colors.normal);
}

CView* CTextControl::GetContentView() { return label_->GetView(); }

void CTextControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    using enum CONTROL_ATTRIBUTE;
    if (property.id() == kTextAlign) label_->EditStyle().v_align = property.align();
    if (property.id() == kTextCrossAlign) label_->EditStyle().h_align = property.align();
    if (property.id() == kFixedHeight) fixed_height_ = property.number();
  }
  ApplyFont(label_);

  CView* label = label_->GetView();
  label->SetBackgroundColor(style().background_colors.normal);
  label->SetFitHeight(GetView()->GetFitHeight());
  label->SetFitWidth(GetView()->GetFitWidth());
  OnResizedWidth();
  OnResizedHeight();
  ApplyStateLook();
}

void CTextControl::BindData(BoundValue value) {
  if (value.has_value()) {
    CWidget::BindData(std::move(value));
    label_->SetText(GetBoundValueText(BoundData(), ValueType()));
  }
  FitToText();
}

void CTextControl::FitToText() {
  CView* label = label_->GetView();
  const bool empty = label_->text().empty();
  if (label->GetFitHeight()) {
    const int spare = fixed_height_ - label->GetHeight();
    const int height = spare >= 0 ? fixed_height_ : label->GetHeight() + 2 * ContentInsetY();
    GetView()->SetHeight(empty ? 0 : height);
    label->SetY(
        OffsetFor(label_->style().v_align, ContentView()->GetHeight() - label->GetHeight()));
  }
  if (label->GetFitWidth()) {
    GetView()->SetWidth(empty ? 0 : label->GetWidth() + 2 * ContentInsetX());
  }
}

void CTextControl::ApplyStateLook() {
  ShowTextColor(label_, style().text_colors[GetLook()]);
  ShowBackground(GetLook());
}

void CTextControl::OnClick(const PointerInput&) {
  if (IsEnabled()) Report({.kind = ITEM_EVENT_KIND::kTextClick});
}

void CTextControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  CView* label = label_->GetView();
  if (!label->GetFitWidth()) label->SetWidth(ContentView()->GetWidth() - label->GetX());
}

void CTextControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  CView* label = label_->GetView();
  if (!label->GetFitHeight()) label->SetHeight(ContentView()->GetHeight());
}
