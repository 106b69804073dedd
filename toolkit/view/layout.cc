#include "toolkit/view/layout.h"

#include <algorithm>

#include "toolkit/view/view.h"

void CLayout::AddChild(CView*, CView* child) { items_.push_back(child); }

void CLayout::ChildRemoved(CView*, CView* child) {
  // From the back, where a view that is being emptied loses its children.
  const auto item = std::find(items_.rbegin(), items_.rend(), child);
  if (item != items_.rend()) items_.erase(std::next(item).base());
}

void CLayout::RestoreOrder(CView* view) const {
  view->ReorderChildren(items_);
  view->Relayout();
}
