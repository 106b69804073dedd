// CView: listeners, focus searches, selection, and the calls to its owner.
#include <algorithm>

#include "toolkit/view/view.h"

void CView::AddListener(Ref<CDeferredCall> listener, ViewEvent mask) {
  RemoveListener(listener.get());
  listeners_.push_back({std::move(listener), mask});
}

CDeferredCall* CView::AddListener(ViewEvent mask, CView* owner, Callback<void()> run) {
  listeners_.push_back({MakeRef<CDeferredCall>(owner, run), mask});
  return listeners_.back().call.get();
}

void CView::RemoveListener(const CDeferredCall* listener) {
  std::erase_if(listeners_, [&](const Listener& entry) { return entry.call == listener; });
}

void CView::FireEvent(ViewEvent event) {
  for (const Listener& listener : listeners_) {
    if ((static_cast<uint32_t>(listener.mask) & static_cast<uint32_t>(event)) != 0) {
      listener.call->Post();
    }
  }
}

CView* CView::GetActiveChild() const {
  CView* child = active_child_.get();
  return child != nullptr && child != this && child->IsWithin(this) ? child : nullptr;
}

CView* CView::FindFocusableForward(CView* start) {
  return FindFocusable(start, &CView::next_sibling_, &CView::first_child_);
}

CView* CView::FindFocusableBackward(CView* start) {
  return FindFocusable(start, &CView::prev_sibling_, &CView::last_child_);
}

CView* CView::FindFocusable(CView* start, CView* CView::*sibling, CView* CView::*child) {
  for (CView* view = start; view != nullptr; view = view->*sibling) {
    if (!view->appearance_.visible) continue;
    if (view->owner_ && view->can_focus_ && view->enabled_) return view;
    if (CView* found = FindFocusable(view->GetActiveChild(), sibling, child)) return found;
    if (CView* found = FindFocusable(view->*child, sibling, child)) return found;
  }
  return nullptr;
}

void CView::SelectInnermost() {
  if (!selection_enabled_) return;
  CView* innermost = GetActiveChild();
  while (innermost != nullptr && innermost->GetActiveChild() != nullptr) {
    innermost = innermost->GetActiveChild();
  }
  if (CView* previous = selected_child_.get()) previous->ShowSelected(false);
  selected_child_ = innermost;
  if (innermost != nullptr) innermost->ShowSelected(true);
}

void CView::ShowSelected(bool selected) {
  selected_ = selected;
  if (owner_) owner_->RefreshSelected();
}

void CView::NotifyOwner(CONTROL_NOTIFY code) {
  if (!owner_) return;
  const ViewPin pin(this);
  owner_->Notify(code);
}

void CView::PostAction(CONTROL_NOTIFY code) {
  if (CView* ancestor = FindOwnedAncestor()) ancestor->NotifyOwner(code);
}

void CView::NotifyTree(CONTROL_NOTIFY code) {
  const Ref<CView> self = this;
  NotifyOwner(code);
  // A child that its handler removes has no next sibling, which ends the walk.
  for (Ref<CView> child = first_child_; child; child = child->next_sibling_) {
    child->NotifyTree(code);
  }
}

void CView::Focus() {
  const ViewPin pin(this);
  if (owner_) owner_->OnFocusIn();
}

void CView::Unfocus() {
  const ViewPin pin(this);
  if (owner_) owner_->OnFocusOut();
}

bool CView::OnKey(KEY_ACTION action) {
  if (!owner_) return false;
  const ViewPin pin(this);
  return owner_->OnKey(action);
}

void CView::OnTimer(int argument) {
  const ViewPin pin(this);
  if (owner_) owner_->OnTimer(argument);
}

void CView::DeliverPointer(PointerHandler handler, const PointerInput& input) {
  if (!owner_) return;
  const ViewPin pin(this);
  (owner_.get()->*handler)(input);
}

void CView::BubblePointer(PointerHandler handler, const PointerInput& input) {
  if (CView* view = owner_ ? this : FindOwnedAncestor()) view->DeliverPointer(handler, input);
}

void CView::OnClick(const PointerInput& input) { DeliverPointer(&CElement::OnClick, input); }

void CView::OnPointerAltPress(const PointerInput& input) {
  DeliverPointer(&CElement::OnPointerAltPress, input);
}

void CView::OnDrag(const PointerInput& input) { DeliverPointer(&CElement::OnDrag, input); }

void CView::OnPointerDown(const PointerInput& input) {
  BubblePointer(&CElement::OnPointerDown, input);
}

void CView::OnPointerUp(const PointerInput& input) { BubblePointer(&CElement::OnPointerUp, input); }

void CView::OnPointerUpElsewhere(const PointerInput& input) {
  BubblePointer(&CElement::OnPointerUpElsewhere, input);
}

void CView::OnPointerEnter(const PointerInput& input) {
  BubblePointer(&CElement::OnPointerEnter, input);
}

void CView::OnPointerLeave(const PointerInput& input) {
  BubblePointer(&CElement::OnPointerLeave, input);
}
