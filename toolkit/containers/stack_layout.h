// Places the visible children one after another, in the order they were added, so that bringing one
// to the front does not move it.
#pragma once

#include "toolkit/control/attributes.h"
#include "toolkit/view/layout.h"

class CStackLayout : public CLayout {
 public:
  explicit CStackLayout(Orientation orientation = Orientation::kVertical)
      : orientation_(orientation) {}

  // These count from the view's next Relayout.
  void SetOrientation(Orientation orientation) { orientation_ = orientation; }
  void SetStart(int start) { start_ = start; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  void Arrange(CView* view) override;

 private:
  Orientation orientation_;
  int start_ = 0;
  int spacing_ = 0;
};
