#include "toolkit/containers/drag_layout.h"

#include <algorithm>

#include "toolkit/control/control.h"
#include "toolkit/input/focus_chain.h"

namespace {

// A view's place along one axis.
struct Span {
  int start;
  int length;

  static Span Of(const CView* view, Orientation axis) {
    return axis == Orientation::kVertical ? Span{view->GetY(), view->GetHeight()}
                                          : Span{view->GetX(), view->GetWidth()};
  }
  int middle() const { return start + length / 2; }
  int end() const { return start + length; }
};

}  // namespace

void CDragLayout::AddChild(CView* view, CView* child) {
  CExtentLayout::AddChild(view, child);
  order_views_.push_back(child);
  child->SetAcceptsPointer(true);
  child->SetNoParentRelayout(true);
  if (CControl* control = child->GetControl()) control->SetMoveEnabled(true);
  // This also hears of the press, which brings the child to the front.
  child->AddListener(ViewEvent::kMoved, child, [this, view, child] {
    if (child->GetParent() == view) FollowDrag(view, child);
  });
}

void CDragLayout::ChildRemoved(CView* view, CView* child) {
  CExtentLayout::ChildRemoved(view, child);
  std::erase(order_views_, child);
  if (dragged_view_ == child) dragged_view_ = nullptr;
}

CView* CDragLayout::Drop(CView* view) {
  CView* dropped = std::exchange(dragged_view_, nullptr);
  if (dropped == nullptr) return nullptr;
  view->ReorderChildren(order_views_);
  view->Relayout();
  GetFocusChain().Reorder(order_views_);
  return dropped;
}

void CDragLayout::Place(CView* child, int x, int y, DragAxes axes, const DragLimits& limits) {
  if (CControl* control = child->GetControl()) {
    control->Move().SetAxes(axes);
    control->Move().limits() = limits;
  }
  if (child == dragged_view_) {
    home_ = TradeAxis() == Orientation::kVertical ? y : x;
  } else if (child->GetX() != x || child->GetY() != y) {
    child->SetPosition(x, y);
  }
}

DragRange CDragLayout::RangeBetween(int start, int end, int child_length) {
  return {.min = start, .max = std::max(start, end - child_length)};
}

void CDragLayout::FollowDrag(CView* view, CView* child) {
  CControl* control = child->GetControl();
  if (control == nullptr || !control->Move().active()) return;
  if (std::exchange(dragged_view_, child) != child) view->Relayout();

  // A quick drag passes several children at once. Keeping to one direction makes this end.
  const bool forward = Span::Of(child, TradeAxis()).start > home_;
  while (CView* passed = FindPassed(forward)) {
    const int home_before = home_;
    std::iter_swap(std::ranges::find(order_views_, child), std::ranges::find(order_views_, passed));
    view->Relayout();
    if (forward ? home_ <= home_before : home_ >= home_before) break;
  }
}

// The nearest child whose middle the dragged one has reached, once that is half out of its slot.
CView* CDragLayout::FindPassed(bool forward) const {
  const Span dragged = Span::Of(dragged_view_, TradeAxis());
  const int moved = forward ? dragged.start - home_ : home_ - dragged.start;
  if (moved < dragged.length / 2) return nullptr;

  CView* nearest = nullptr;
  int nearest_distance = 0;
  for (CView* child : order_views_) {
    const Span other = Span::Of(child, TradeAxis());
    const int distance = forward ? other.start - home_ : home_ - other.start;
    const bool reached =
        forward ? dragged.end() >= other.middle() : dragged.start <= other.middle();
    if (child == dragged_view_ || !child->GetVisible() || distance <= 0 || !reached) continue;
    if (nearest == nullptr || distance < nearest_distance) {
      nearest = child;
      nearest_distance = distance;
    }
  }
  return nearest;
}
