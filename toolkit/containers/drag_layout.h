// The base of the layouts whose children the user reorders. Each child has a slot; the dragged one
// follows the pointer instead, and trades slots with those it passes.
#pragma once

#include <vector>

#include "toolkit/containers/extent_layout.h"
#include "toolkit/control/attributes.h"
#include "toolkit/input/drag.h"

class CDragLayout : public CExtentLayout {
 public:
  // The children by slot, hidden ones included.
  const std::vector<CView*>& order_views() const { return order_views_; }
  // Ends the drag: the child snaps into its slot, and the child order and the focus chain take the
  // new order. Returns the child; null, and no change, when none was dragged.
  CView* Drop(CView* view);

  void AddChild(CView* view, CView* child) override;
  void ChildRemoved(CView* view, CView* child) override;

 protected:
  // For Arrange: gives a child its slot, and the axes and limits within which it can be dragged.
  void Place(CView* child, int x, int y, DragAxes axes, const DragLimits& limits);
  // From `start`, which wins where the child does not fit, to where the child ends at `end`.
  static DragRange RangeBetween(int start, int end, int child_length);

  virtual Orientation TradeAxis() const = 0;

 private:
  void FollowDrag(CView* view, CView* child);
  CView* FindPassed(bool forward) const;

  std::vector<CView*> order_views_;
  CView* dragged_view_ = nullptr;
  int home_ = 0;  // The dragged child's slot, along the trade axis.
};
