// What places the children of a view.
#pragma once

#include <vector>

#include "platform/ref.h"

class CView;

class CLayout : public RefCounted {
 public:
  // Places the children with SetX and SetY. For CView alone to call, as it keeps those setters from
  // starting another pass; everyone else calls the view's Relayout.
  virtual void Arrange(CView* view) = 0;

  // Once for each child, when it is complete, and before it is dropped. The view lays out anew
  // after both. Overrides call these too: they keep items().
  virtual void AddChild(CView* view, CView* child);
  virtual void ChildRemoved(CView* view, CView* child);

  // Undoes BringToFront: puts the children back in the order they were added, and lays them out.
  void RestoreOrder(CView* view) const;

  // The children in the order they were added.
  const std::vector<CView*>& items() const { return items_; }

 private:
  std::vector<CView*> items_;
};
