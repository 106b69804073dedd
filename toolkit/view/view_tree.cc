// CView: parents, children and lifetimes.
#include <algorithm>

#include "toolkit/input/focus_chain.h"
#include "toolkit/view/view.h"

CView::CView() = default;

CView::~CView() {
  GetFocusChain().Remove(this);
  listeners_.clear();
  while (CView* child = last_child_) {
    UnlinkChild(child);
    child->parent_ = nullptr;
    const Ref<CView> last_hold = std::move(child->held_by_parent_);
  }
  layout_ = nullptr;
  if (owner_) owner_->view_ = nullptr;
  owner_ = nullptr;
}

CView* CView::AddView() {
  CView* child = AppendChild();
  AddChild(child);
  return child;
}

// Only links a new view in. The layout hears of it from AddChild, once its owner is complete.
CView* CView::AppendChild() {
  const Ref<CView> child = MakeRef<CView>();
  child->held_by_parent_ = child;
  child->parent_ = this;
  child->position_reference_ = content_anchor_;
  child->appearance_.foreground_color = appearance_.foreground_color;
  LinkChild(child.get(), nullptr);
  return child.get();
}

void CView::AddChild(CView* child) {
  if (!layout_) return;
  layout_->AddChild(this, child);
  Relayout();
}

void CView::RemoveChild(CView* child) {
  if (child == nullptr || child->parent_ != this) return;
  child->AddDirtyRect();
  child->ForgetFocusInSubtree();
  if (layout_) layout_->ChildRemoved(this, child);
  UnlinkChild(child);
  child->parent_ = nullptr;
  const Ref<CView> last_hold = std::move(child->held_by_parent_);
  Refit(true);
}

void CView::RemoveFromParent() {
  if (parent_ != nullptr) parent_->RemoveChild(this);
}

void CView::RemoveAllChildren() {
  const LayoutHold hold(this);
  while (last_child_ != nullptr) RemoveChild(last_child_);
}

// A removed view may live on while its handler runs a modal loop, and must get no keys meanwhile.
void CView::ForgetFocusInSubtree() {
  GetFocusChain().Remove(this);
  for (CView* child : Children()) child->ForgetFocusInSubtree();
}

// With no `before`, as the last child.
void CView::LinkChild(CView* child, CView* before) {
  CView*& previous = before != nullptr ? before->prev_sibling_ : last_child_;
  child->prev_sibling_ = previous;
  child->next_sibling_ = before;
  (previous != nullptr ? previous->next_sibling_ : first_child_) = child;
  previous = child;
}

void CView::UnlinkChild(CView* child) {
  CView* previous = std::exchange(child->prev_sibling_, nullptr);
  CView* next = std::exchange(child->next_sibling_, nullptr);
  (previous != nullptr ? previous->next_sibling_ : first_child_) = next;
  (next != nullptr ? next->prev_sibling_ : last_child_) = previous;
}

void CView::MoveChildToTop(CView* child) {
  if (child->parent_ != this || child == last_child_) return;
  UnlinkChild(child);
  LinkChild(child, nullptr);
  child->AddDirtyRect();
}

void CView::MoveChildToBottom(CView* child) {
  if (child->parent_ != this || child == first_child_) return;
  UnlinkChild(child);
  LinkChild(child, first_child_);
  child->AddDirtyRect();
}

void CView::BringToFront() {
  if (parent_ == nullptr) return;
  parent_->MoveChildToTop(this);
  FireEvent(ViewEvent::kBroughtToFront);
}

void CView::SendToBack() {
  if (parent_ != nullptr) parent_->MoveChildToBottom(this);
}

void CView::ReorderChildren(std::span<CView* const> children) {
  // Back to front, so that a child that is already in its place dirties nothing.
  CView* next = nullptr;
  for (size_t i = children.size(); i-- > 0;) {
    CView* child = children[i];
    if (child->parent_ != this || child == next) continue;
    if (child->next_sibling_ != next) {
      UnlinkChild(child);
      LinkChild(child, next);
      child->AddDirtyRect();
    }
    next = child;
  }
}

bool CView::IsWithin(const CView* ancestor) const {
  for (const CView* view = this; view != nullptr; view = view->parent_) {
    if (view == ancestor) return true;
  }
  return false;
}

CView* CView::FindById(int id) {
  if (id_ == id) return this;
  for (CView* child : Children()) {
    if (CView* match = child->FindById(id)) return match;
  }
  return nullptr;
}

CView* CView::FindOwnedAncestor() const {
  CView* ancestor = parent_;
  while (ancestor != nullptr && !ancestor->owner_) ancestor = ancestor->parent_;
  return ancestor;
}

ViewPin::ViewPin(CView* view) {
  size_t depth = 0;
  for (const CView* link = view; link != nullptr; link = link->GetParent()) ++depth;
  views_.reserve(depth);
  for (; view != nullptr; view = view->GetParent()) views_.emplace_back(view);
}
