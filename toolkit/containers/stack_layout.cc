#include "toolkit/containers/stack_layout.h"

void CStackLayout::Arrange(CView*) {
  int position = start_;
  for (CView* child : items()) {
    if (!child->GetVisible() || child->GetNoParentRelayout()) continue;
    if (orientation_ == Orientation::kVertical) {
      if (child->GetY() != position) child->SetY(position);
      position += child->GetHeight() + spacing_;
    } else {
      if (child->GetX() != position) child->SetX(position);
      position += child->GetWidth() + spacing_;
    }
  }
}
