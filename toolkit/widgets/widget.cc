#include "toolkit/widgets/widget.h"

#include "toolkit/elements/text_label.h"

void CWidget::SetState(CONTROL_STATE state) {
  CControl::SetState(state);
  ApplyStateLook();
}

void CWidget::OnFocusIn() {
  CControl::OnFocusIn();
  ApplyStateLook();
}

void CWidget::OnFocusOut() {
  CControl::OnFocusOut();
  ApplyStateLook();
}

void CWidget::OnPointerEnter(const PointerInput& input) {
  if (!IsEnabled() || PointerOver()) return;
  CControl::OnPointerEnter(input);
  ApplyStateLook();
  PointerEntered(input);
}

void CWidget::OnPointerLeave(const PointerInput& input) {
  // A widget that was disabled under the pointer must still see it go.
  if (!IsEnabled() && !PointerOver()) return;
  CControl::OnPointerLeave(input);
  ApplyStateLook();
  PointerLeft(input);
}

bool CWidget::ActivateOnSelect(KEY_ACTION action) {
  if (action != KEY_ACTION::kSelect) return CControl::OnKey(action);
  if (IsEnabled()) Activate();
  return true;
}

void CWidget::ReportIfFocusable(ITEM_EVENT_KIND kind, std::optional<uint64_t> number) {
  if (CanReport()) Report({.kind = kind, .number = number});
}

void CWidget::DimIfDisabled(CView* view) const {
  constexpr uint8_t kDisabledAlpha = 0x60;
  view->SetAlpha(GetShownLook() == Look::kDisabled ? kDisabledAlpha : gfx::kOpaque);
}

void CWidget::ShowTextColor(CTextLabel* label, gfx::Color color) {
  if (color != gfx::kTransparent) label->GetView()->SetForegroundColor(color);
}

void CWidget::ShowBackground(Look look) {
  const gfx::Color color = style().background_colors[look];
  if (color != gfx::kTransparent || look == Look::kNormal) GetView()->SetBackgroundColor(color);
}
