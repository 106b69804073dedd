/*
 * Keeps a doubly linked list threaded through the views' own focus nodes, with pointers to its two
 * ends and to the current view. Link and Unlink edit the links, and Remove also forgets the
 * current view. A change of focus runs handlers that may call back into the chain, so current_ is
 * set before each such call, and SetFocus checks its view again afterwards.
 */
#include "toolkit/input/focus_chain.h"

#include <algorithm>

#include "toolkit/loop/input_manager.h"

CFocusChain& GetFocusChain() {
  static CFocusChain chain;
  return chain;
}

// Directly after `older`; without one, as the oldest.
void CFocusChain::Link(CView* view, CView* older) {
  // A reference to the link itself: with A before C, linking B after A binds it to A's link, which
  // still reads C here and becomes B last. The view must not be in the chain at this point, so
  // callers unlink a registered one first.
  CView*& newer = older != nullptr ? older->GetFocusNode().newer : oldest_;
  CView::FocusNode& node = view->GetFocusNode();
  node.older = older;
  node.newer = newer;
  node.registered = true;
  (newer != nullptr ? newer->GetFocusNode().older : newest_) = view;
  newer = view;
}

void CFocusChain::Unlink(CView* view) {
  CView::FocusNode& node = view->GetFocusNode();
  // An unregistered node may hold old links, which must not be followed. current_ is left alone
  // here, so a view can change its place without losing the focus.
  if (!std::exchange(node.registered, false)) return;
  (node.older != nullptr ? node.older->GetFocusNode().newer : oldest_) = node.newer;
  (node.newer != nullptr ? node.newer->GetFocusNode().older : newest_) = node.older;
}

void CFocusChain::Remove(CView* view) {
  if (current_ == view) current_ = nullptr;
  Unlink(view);
}

bool CFocusChain::IsEnabled(const CView* view) {
  return view != nullptr && view->GetFocusNode().registered && view->GetFocusNode().enabled;
}

CView* CFocusChain::FirstEnabled(CView* start, CView* CView::FocusNode::*direction) {
  while (start != nullptr && !IsEnabled(start)) start = start->GetFocusNode().*direction;
  return start;
}

void CFocusChain::AddFocusable(CView* view, bool enabled) {
  if (view == nullptr) return;
  if (!view->GetFocusNode().registered) Link(view, newest_);
  // Disabling the current view does not take the focus from it; EnsureFocus is what moves on from
  // there.
  view->GetFocusNode().enabled = enabled;
}

void CFocusChain::InsertAfter(CView* anchor, std::span<CView* const> views) {
  if (anchor == nullptr || !anchor->GetFocusNode().registered) return;
  for (CView* view : views) {
    // A view repeated in direct succession would otherwise be linked after itself.
    if (view == nullptr || view == anchor) continue;
    Unlink(view);
    Link(view, anchor);
    view->GetFocusNode().enabled = true;
    anchor = view;
  }
}

void CFocusChain::RemoveRange(std::span<CView* const> views) {
  for (CView* view : views) {
    if (view != nullptr) Remove(view);
  }
}

void CFocusChain::Reorder(std::span<CView* const> views) {
  CView* before = nullptr;
  for (CView* view = oldest_; view != nullptr; view = view->GetFocusNode().newer) {
    // For a chain A B C D and the order D, B this stops at B with A before it, and the result is A
    // D B C.
    if (std::find(views.begin(), views.end(), view) != views.end()) break;
    before = view;
  }
  for (CView* view : views) {
    if (view == nullptr || !view->GetFocusNode().registered || view == before) continue;
    Unlink(view);
    Link(view, before);
    before = view;
  }
}

// The view is no longer current when its handler runs, which may re-enter the chain.
void CFocusChain::UnfocusCurrent() {
  if (CView* view = std::exchange(current_, nullptr)) view->Unfocus();
}

void CFocusChain::Clear() {
  if (!GetInputManager().ExitMainLoop) {
    UnfocusCurrent();
    UnfocusCurrent();  // The one that the first one's handler focused, if it did.
  }
  while (oldest_ != nullptr) Remove(oldest_);
}

void CFocusChain::SetFocus(CView* view) {
  if (!IsEnabled(view)) return;
  const Weak<CView> wanted = view;
  UnfocusCurrent();
  // That handler may have given the focus to another view, or disabled or destroyed this one.
  if (IsEnabled(wanted.get())) UnfocusCurrent();
  if (!IsEnabled(wanted.get())) return;
  // Set before the call, so that a handler that passes the focus on finds this view as the current
  // one and its choice is not overwritten.
  current_ = view;
  view->Focus();
}

void CFocusChain::KillFocus(CView* view) {
  if (view == current_) UnfocusCurrent();
}

void CFocusChain::FocusFirst() { SetFocus(Move(FocusMove::kOldestEnabled)); }

void CFocusChain::EnsureFocus() {
  if (!IsEnabled(current_)) FocusFirst();
}

CView* CFocusChain::Move(FocusMove kind) const {
  constexpr auto kOlder = &CView::FocusNode::older;
  constexpr auto kNewer = &CView::FocusNode::newer;
  switch (kind) {
    case FocusMove::kOlder:
      // Starts at the neighbour, since FirstEnabled may answer its own start. From C, past a
      // disabled B, this gives A; with nothing enabled on that side, null.
      return current_ ? FirstEnabled(current_->GetFocusNode().older, kOlder) : nullptr;
    case FocusMove::kNewer:
      return current_ ? FirstEnabled(current_->GetFocusNode().newer, kNewer) : nullptr;
    case FocusMove::kOldest:
      return oldest_;
    case FocusMove::kNewest:
      return newest_;
    case FocusMove::kNewestEnabled:
      return FirstEnabled(newest_, kOlder);
    case FocusMove::kOldestEnabled:
      return FirstEnabled(oldest_, kNewer);
    case FocusMove::kCurrent:
      return current_;
  }
  return nullptr;
}

void CFocusChain::OnKey(KEY_ACTION action) {
  // Read once: a handler may move the focus, but the climb still starts from this view.
  CView* const focused = current_;
  if (focused == nullptr) return;
  const ViewPin pin(focused);
  const CView* root = focused;
  while (root->GetParent() != nullptr) root = root->GetParent();

  // A delegating view gives the key to its newer neighbour and gets no turn itself; if that one
  // declines, the focused view's parents follow. As the newest entry it has no neighbour and takes
  // the key.
  CView* delegate = focused->GetDelegateKeys() ? focused->GetFocusNode().newer : nullptr;
  if ((delegate != nullptr ? delegate : focused)->OnKey(action)) return;
  // The climb ends where a handler has removed the tree that the key was meant for.
  for (CView* view = focused->GetParent(); view != nullptr && focused->IsWithin(root);
       view = view->GetParent()) {
    if (view->OnKey(action)) return;
  }
}
