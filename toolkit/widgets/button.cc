#include "toolkit/widgets/button.h"

CButtonControl::CButtonControl(CView* parent) : CFaceControl(parent) {}

CButtonControl* CButtonControl::AddInner(CView* parent, Callback<void()> pressed) {
  auto* button = parent->Add<CButtonControl>();
  button->SetViewFocusable(false);
  button->pressed_ = pressed;
  return button;
}

void CButtonControl::SetImage(Look look, const ImageSource& image) {
  style().images[look] = image;
  ApplyStateLook();
}

void CButtonControl::ApplyAttributes(AttributeList attributes) {
  CFaceControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    using enum CONTROL_ATTRIBUTE;
    if (property.id() == kActivateOnFocus) activate_on_focus_ = property.flag();
    if (property.id() == kActivateUnfocusable) activate_unfocusable_ = property.flag();
    if (property.id() == kReportPointer) report_pointer_ = property.flag();
  }
  ApplyStateLook();
}

void CButtonControl::ApplyStateLook() {
  ApplyStateColors();
  ShowLook(style().accent_color);
}

void CButtonControl::Activate() {
  const ViewPin pin(GetView());
  ReportPointerLeft();
  if (pressed_) pressed_();
  if (CanReport() || activate_unfocusable_) Report({.kind = ITEM_EVENT_KIND::kActivate});
  ApplyStateLook();
}

void CButtonControl::OnClick(const PointerInput&) {
  if (IsEnabled() && !activate_on_focus_) Activate();
}

void CButtonControl::OnFocusIn() {
  CFaceControl::OnFocusIn();
  if (!activate_on_focus_) {
    ReportIfFocusable(ITEM_EVENT_KIND::kFocusIn, kFocusInValue);
  } else if (IsEnabled()) {
    Activate();
  }
}

// A popup that the button has opened may keep it from ever seeing the pointer leave.
void CButtonControl::OnFocusOut() {
  SetPointerOver(false);
  CFaceControl::OnFocusOut();
  ReportPointerLeft();
  ReportIfFocusable(ITEM_EVENT_KIND::kFocusOut, kFocusOutValue);
}

void CButtonControl::PointerEntered(const PointerInput& input) {
  CFaceControl::PointerEntered(input);
  if (report_pointer_) ReportIfFocusable(ITEM_EVENT_KIND::kPointerEnter, kPointerEnterValue);
}

void CButtonControl::PointerLeft(const PointerInput& input) {
  CFaceControl::PointerLeft(input);
  ReportPointerLeft();
}

void CButtonControl::ReportPointerLeft() {
  if (report_pointer_) ReportIfFocusable(ITEM_EVENT_KIND::kPointerLeave, kPointerLeaveValue);
}
