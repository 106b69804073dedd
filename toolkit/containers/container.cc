#include "toolkit/containers/container.h"

#include "toolkit/input/focus_chain.h"
#include "toolkit/screen.h"

namespace {

int ScaleAlong(Orientation axis, int length) {
  return axis == Orientation::kVertical ? ScaleY(length) : ScaleX(length);
}

}  // namespace

std::optional<Direction> DirectionOfKey(KEY_ACTION key) {
  if (key == KEY_ACTION::kLeft || key == KEY_ACTION::kUp) return Direction::kBackward;
  if (key == KEY_ACTION::kRight || key == KEY_ACTION::kDown) return Direction::kForward;
  return std::nullopt;
}

std::optional<Direction> DirectionOfAction(VIEW_ACTION action) {
  return DirectionOfKey(KeyOfViewAction(action).value_or(KEY_ACTION::kNone));
}

CView* ChainEndOfKey(KEY_ACTION key) {
  if (key == KEY_ACTION::kHome) return GetFocusChain().Move(FocusMove::kOldestEnabled);
  return key == KEY_ACTION::kEnd ? GetFocusChain().Move(FocusMove::kNewestEnabled) : nullptr;
}

std::optional<ScrollEdge> EdgePassed(const CView* item, const CView* viewport, Orientation axis) {
  const gfx::IRect inner = item->GetScreenRect();
  const gfx::IRect outer = viewport->GetScreenRect();
  const bool vertical = axis == Orientation::kVertical;
  if (vertical ? inner.top < outer.top : inner.left < outer.left) return ScrollEdge::kStart;
  if (vertical ? inner.bottom > outer.bottom : inner.right > outer.right) return ScrollEdge::kEnd;
  return std::nullopt;
}

CView* CContainer::FindFirstFocusable(Direction direction) {
  const CView* content = GetContentView();
  return direction == Direction::kForward ? CView::FindFocusableForward(content->GetFirstChild())
                                          : CView::FindFocusableBackward(content->GetLastChild());
}

CView* CContainer::FindNeighbor(Direction direction) {
  const CView* content = GetContentView();
  const CView* remembered = GetView()->GetActiveChild();
  if (remembered == nullptr || !remembered->IsWithin(content)) return FindFirstFocusable(direction);

  // The remembered view lies deeper when a plain control, not a container, holds it.
  for (const CView* view = remembered; view != content; view = view->GetParent()) {
    CView* found = direction == Direction::kForward
                       ? CView::FindFocusableForward(view->GetNextSibling())
                       : CView::FindFocusableBackward(view->GetPrevSibling());
    if (found != nullptr) return found;
  }
  return nullptr;
}

CView* CContainer::FindNeighborInRing(Direction direction) {
  CView* neighbor = FindNeighbor(direction);
  return neighbor != nullptr ? neighbor : FindFirstFocusable(direction);
}

bool CContainer::GiveFocus(CView* view) {
  SetKeyboardFocus(view);
  return view != nullptr;
}

void CContainer::RememberAndSelectFocus() {
  RememberFocus();
  GetView()->SelectInnermost();
}

void CContainer::RestoreParentOrder() {
  CView* parent = GetView()->GetParent();
  if (parent == nullptr || parent->GetLayout() == nullptr) return;
  parent->GetLayout()->RestoreOrder(parent);
  PassUp(CONTROL_NOTIFY::kRestoreOrder);
}

void CContainer::ScrollIntoSight(CView* content, const CView* item, Orientation axis) {
  if (!item->IsWithin(content)) return;
  FinishScrolling();
  if (const std::optional<ScrollEdge> edge = EdgePassed(item, ContentView(), axis)) {
    ScrollItemIntoView(content, item, ContentView(), StackSpacing(axis), axis, *edge);
  }
}

int CContainer::StackSpacing(Orientation axis) const {
  return ScaleAlong(axis, style().stack_spacing);
}

int CContainer::StackStart(Orientation axis) const { return ScaleAlong(axis, style().stack_start); }
