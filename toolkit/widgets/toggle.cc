#include "toolkit/widgets/toggle.h"

#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/image_attributes.h"

namespace {

using enum CONTROL_ATTRIBUTE;

constexpr int kLabelFontSize = 14;
constexpr gfx::Color kLabelColor = 0xFFF2B700;

constexpr ImageAttributes kOnImages[] = {
    {Look::kNormal, kOnFile, kOnPackage, kOnId},
    {Look::kFocused, kOnFileFocused, kOnPackageFocused, kOnIdFocused},
    {Look::kDisabled, kOnFileDisabled, kOnPackageDisabled, kOnIdDisabled},
    {Look::kHover, kOnFileHover, kOnPackageHover, kOnIdHover},
    {Look::kFocusedHover, kOnFileFocusedHover, kOnPackageFocusedHover, kOnIdFocusedHover},
};
constexpr ImageAttributes kOffImages[] = {
    {Look::kNormal, kOffFile, kOffPackage, kOffId},
    {Look::kFocused, kOffFileFocused, kOffPackageFocused, kOffIdFocused},
    {Look::kDisabled, kOffFileDisabled, kOffPackageDisabled, kOffIdDisabled},
    {Look::kHover, kOffFileHover, kOffPackageHover, kOffIdHover},
    {Look::kFocusedHover, kOffFileFocusedHover, kOffPackageFocusedHover, kOffIdFocusedHover},
};

}  // namespace

CToggleControl::CToggleControl(CView* parent)
    : CWidget(parent),
      switch_view_(ContentView()->AddView()),
      on_label_(AddLabel()),
      off_label_(AddLabel()) {}

CTextLabel* CToggleControl::AddLabel() {
  auto* label = ContentView()->Add<CTextLabel>();
  TextStyle& text = label->EditStyle();
  text.font_size = ScaleY(kLabelFontSize);
  text.h_align = Align::kCenter;
  text.multiple_lines = false;
  ShowTextColor(label, kLabelColor);
  return label;
}

void CToggleControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() == kToggleLabelMode) label_mode_ = property.as<ToggleLabels>();
    ApplyImageAttribute(property, kOnImages, on_images_);
    ApplyImageAttribute(property, kOffImages, off_images_);
  }
  NameSidesOnce(u"On", u"Off");
  ApplyStateLook();
}

void CToggleControl::BindData(BoundValue value) {
  if (value.has_value()) is_on_ = value.number() != 0;
  CWidget::BindData(std::move(value));
  NameSidesOnce(u"ON", u"OFF");
  ApplyStateLook();
}

void CToggleControl::NameSidesOnce(std::u16string_view on, std::u16string_view off) {
  const bool labelled = label_mode_ != ToggleLabels::kNone;
  on_label_->GetView()->SetVisible(labelled);
  off_label_->GetView()->SetVisible(labelled);
  if (!labelled || !on_label_->text().empty()) return;
  on_label_->SetText(label_mode_ == ToggleLabels::kOnOff ? on : u"PWM");
  off_label_->SetText(label_mode_ == ToggleLabels::kOnOff ? off : u"DC");
}

void CToggleControl::ApplyStateLook() {
  const Look look = GetShownLook();
  for (CTextLabel* label : {on_label_, off_label_}) ShowTextColor(label, style().text_colors[look]);

  // A look without an image falls back, so that the switch always shows the true position.
  const PerLook<ImageSource>& images = is_on_ ? on_images_ : off_images_;
  if (images[look].ShowIn(switch_view_)) return;
  if (look == Look::kFocusedHover && images.hover.ShowIn(switch_view_)) return;
  images.normal.ShowIn(switch_view_);
}

void CToggleControl::Activate() { ReportIfFocusable(ITEM_EVENT_KIND::kActivate, !is_on_); }

void CToggleControl::OnClick(const PointerInput& input) {
  const int middle = GetView()->GetWidth() / 2;
  if (IsEnabled() && (is_on_ ? input.x > middle : input.x < middle)) Activate();
}

void CToggleControl::PointerEntered(const PointerInput&) {
  ReportIfFocusable(ITEM_EVENT_KIND::kPointerEnter, kPointerEnterValue);
}

void CToggleControl::PointerLeft(const PointerInput&) {
  ReportIfFocusable(ITEM_EVENT_KIND::kPointerLeave, kPointerLeaveValue);
}

void CToggleControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  const int width = ContentView()->GetWidth();
  switch_view_->SetWidth(width);
  on_label_->GetView()->SetWidth(width / 2);
  off_label_->GetView()->SetWidth(width / 2);
  off_label_->GetView()->SetX(width / 2);
}

void CToggleControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  for (CView* view : {switch_view_, on_label_->GetView(), off_label_->GetView()}) {
    view->SetHeight(ContentView()->GetHeight());
  }
}
