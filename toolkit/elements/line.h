// A straight line or bar across a view, in the view's foreground colour.
#pragma once

#include "toolkit/view/element.h"

class CLineElement : public CElement {
 public:
  enum class Kind {
    kHairline,  // Along the bottom or the right edge.
    kBar,       // As thick as the view.
    kBarFadingLeft,
    kBarFadingRight,
    kBarFadingBothWays,
  };

  CLineElement(CView* parent, Kind kind, bool vertical = false)
      : CElement(parent), kind_(kind), vertical_(vertical) {}

  gfx::IRect GetPaintArea() const override;
  void Paint(gfx::Canvas& canvas) override;

 private:
  Kind kind_;
  bool vertical_;
};
