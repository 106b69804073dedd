#include "toolkit/widgets/toggle.h"

#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/image_attributes.h"

namespace {

using enum CONTROL_ATTRIBUTE;

constexpr int kLabelFontSize = 14;

// The words on the two halves, left and right. They are the switch's own and stay in English in
// every language; which pair of on and off a toggle shows depends on what it was given first.
constexpr struct {
  CToggleControl::SideNames attributes_first = {u"On", u"Off"};
  CToggleControl::SideNames value_first = {u"ON", u"OFF"};
  CToggleControl::SideNames pwm_dc = {u"PWM", u"DC"};
} kSideNames{};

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
  ShowTextColor(label, control_theme::kHighlight);
  return label;
}

void CToggleControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() == kToggleLabelMode) label_mode_ = property.as<ToggleLabels>();
    ApplyImageAttribute(property, kOnImages, on_images_);
    ApplyImageAttribute(property, kOffImages, off_images_);
  }
  NameSidesOnce(kSideNames.attributes_first);
  ApplyStateLook();
}

void CToggleControl::BindData(BoundValue value) {
  if (value.has_value()) is_on_ = value.number() != 0;
  CWidget::BindData(std::move(value));
  NameSidesOnce(kSideNames.value_first);
  ApplyStateLook();
}

void CToggleControl::NameSidesOnce(const SideNames& on_off) {
  const bool labelled = label_mode_ != ToggleLabels::kNone;
  on_label_->GetView()->SetVisible(labelled);
  off_label_->GetView()->SetVisible(labelled);
  if (!labelled || !on_label_->text().empty()) return;
  const SideNames& names = label_mode_ == ToggleLabels::kOnOff ? on_off : kSideNames.pwm_dc;
  on_label_->SetText(names.on);
  off_label_->SetText(names.off);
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
