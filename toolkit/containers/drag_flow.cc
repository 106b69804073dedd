#include "toolkit/containers/drag_flow.h"

#include <algorithm>

#include "toolkit/containers/anchor_layout.h"
#include "toolkit/containers/drag_layout.h"
#include "toolkit/input/focus_chain.h"

class CDragFlowLayout : public CDragLayout {
 public:
  void SetGrid(const LayoutGrid& grid) { grid_ = grid; }

  void Arrange(CView* view) override {
    int x = grid_.start_x;
    int y = grid_.start_y;
    int row_height = 0;
    for (CView* child : order_views()) {
      if (!child->GetVisible()) continue;
      if (x + child->GetWidth() + grid_.spacing_x > view->GetWidth()) {
        x = grid_.start_x;
        y += std::exchange(row_height, 0) + grid_.spacing_y;
      }
      Place(child, x, y, DragAxes::kBoth, LimitsOf(view, child));
      row_height = std::max(row_height, child->GetHeight());
      x += child->GetWidth() + grid_.spacing_x;
    }
  }

 private:
  Orientation TradeAxis() const override { return Orientation::kHorizontal; }

  DragLimits LimitsOf(const CView* view, const CView* child) const {
    return {RangeBetween(grid_.start_x, view->GetWidth() - grid_.start_x, child->GetWidth()),
            RangeBetween(grid_.start_y, view->GetHeight() - grid_.start_y, child->GetHeight())};
  }

  LayoutGrid grid_;
};

CDragFlowContainer::CDragFlowContainer(CView* parent)
    : CContainer(parent),
      flow_view_(ContentView()->AddView()),
      layout_(flow_view_->UseLayout<CDragFlowLayout>()) {}

void CDragFlowContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  layout_->SetGrid(LayoutGrid::Of(style()));
  flow_view_->Relayout();
}

void CDragFlowContainer::OnResizedWidth() {
  CContainer::OnResizedWidth();
  flow_view_->SetWidth(ContentView()->GetWidth());
}

void CDragFlowContainer::OnResizedHeight() {
  CContainer::OnResizedHeight();
  flow_view_->SetHeight(ContentView()->GetHeight());
}

void CDragFlowContainer::OnPointerUp(const PointerInput&) { layout_->Drop(flow_view_); }

bool CDragFlowContainer::OnKey(KEY_ACTION action) {
  const std::optional<Direction> direction = DirectionOfKey(action);
  if (!direction) return GiveFocus(ChainEndOfKey(action));
  const bool forward = *direction == Direction::kForward;
  return GiveFocus(GetFocusChain().Move(forward ? FocusMove::kNewer : FocusMove::kOlder));
}

// A child turns its navigation keys into view actions, so this is how they arrive.
void CDragFlowContainer::Notify(CONTROL_NOTIFY code) {
  const std::optional<KEY_ACTION> key = KeyOfViewAction(code);
  if (!key) return CContainer::Notify(code);
  if (!OnKey(*key)) PassUp(code);
}
