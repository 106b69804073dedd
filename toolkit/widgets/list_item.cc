/*
 * A text row hands its index to a forwarder when it is clicked or activated, and a second kind of
 * row stands alone and reports to its owner instead.
 */
#include "toolkit/widgets/list_item.h"

#include "toolkit/elements/text_label.h"

namespace {

constexpr int kRightReserve = 10;

}  // namespace

CListItemControl::CListItemControl(CView* parent) : CTextControl(parent) {
  GetView()->SetCanFocus(true);
  GetView()->SetWidth(parent->GetWidth());
  label()->EditStyle().break_at_words = false;
  label()->EditStyle().right_reserve = kRightReserve;
  ShowTextColor(label(), gfx::kWhite);
}

void CListItemControl::SetClickForwarder(CClickForwarder forwarder, size_t index) {
  click_forwarder_ = forwarder;
  index_ = index;
}

void CListItemControl::SetHighlighted(bool highlighted) {
  SetFocused(highlighted);
  ApplyStateLook();
}

void CListItemControl::ApplyAttributes(AttributeList attributes) {
  CTextControl::ApplyAttributes(attributes);
  label()->GetView()->SetFitHeight(true);
}

void CListItemControl::Activate() {
  // A row that was given no forwarder ignores its activation.
  if (click_forwarder_) click_forwarder_(index_);
}

void CListItemControl::OnClick(const PointerInput&) {
  if (IsEnabled()) Activate();
}

bool CClickableItemControl::OnKey(KEY_ACTION action) {
  // Tab is turned down before ActivateOnSelect can see it, so it goes back to the caller as not
  // handled.
  return action != KEY_ACTION::kTab && ActivateOnSelect(action);
}
