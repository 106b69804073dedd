#include "toolkit/containers/drag_list.h"

#include <algorithm>

#include "toolkit/containers/drag_layout.h"
#include "toolkit/containers/scroll_area.h"

class CDragListLayout : public CDragLayout {
 public:
  void Configure(Orientation axis, int start, int spacing) {
    axis_ = axis;
    start_ = start;
    spacing_ = spacing;
  }

  void Arrange(CView*) override {
    const int end = EndOfLastChild();
    int position = start_;
    for (CView* child : order_views()) {
      if (!child->GetVisible()) continue;
      const DragRange range = RangeBetween(start_, end, LengthOf(child));
      if (axis_ == Orientation::kVertical) {
        Place(child, child->GetX(), position, DragAxes::kVertical, {.y = range});
      } else {
        Place(child, position, child->GetY(), DragAxes::kHorizontal, {.x = range});
      }
      position += LengthOf(child) + spacing_;
    }
    SetExtent(end == start_ ? 0 : end + start_);
  }

 private:
  Orientation TradeAxis() const override { return axis_; }

  int LengthOf(const CView* child) const {
    return axis_ == Orientation::kVertical ? child->GetHeight() : child->GetWidth();
  }

  int EndOfLastChild() const {
    int length = 0;
    for (const CView* child : order_views()) {
      if (child->GetVisible()) length += LengthOf(child) + spacing_;
    }
    return start_ + std::max(length - spacing_, 0);
  }

  Orientation axis_ = Orientation::kHorizontal;
  int start_ = 0;
  int spacing_ = 0;
};

CDragListContainer::CDragListContainer(CView* parent)
    : CContainer(parent),
      scroll_area_(ContentView()->Add<CScrollArea>(DragAxes::kBoth)),
      list_view_(scroll_area_->content()),
      layout_(list_view_->UseLayout<CDragListLayout>()) {
  layout_->OnExtentChanged([this] { SizeViews(); });
}

void CDragListContainer::ResetPosition() {
  FinishScrolling();
  scroll_area_->StopFling();
  list_view_->Relayout();
  list_view_->SetPosition(0, 0);
}

void CDragListContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  layout_->Configure(axis(), StackStart(axis()), StackSpacing(axis()));
  list_view_->Relayout();
  SizeViews();
}

void CDragListContainer::BindData(BoundValue value) {
  if (!value.has_value()) return;
  CContainer::BindData(std::move(value));
  const std::span<const uint16_t> ids = BoundData().ids();
  if (std::ranges::is_permutation(ids, OrderIds())) return;
  const std::vector<CView*>& children = layout_->order_views();
  for (size_t i = 0; i < std::min(ids.size(), children.size()); ++i) children[i]->SetId(ids[i]);
}

std::vector<uint16_t> CDragListContainer::OrderIds() const {
  std::vector<uint16_t> ids;
  for (const CView* child : layout_->order_views())
    ids.push_back(static_cast<uint16_t>(child->GetId()));
  return ids;
}

void CDragListContainer::SizeViews() {
  const bool vertical = axis() == Orientation::kVertical;
  const int extra = style().list_param;
  const int width = GetView()->GetWidth() - 2 * ContentInsetX() + (vertical ? extra : 0);
  const int height = GetView()->GetHeight() - 2 * ContentInsetY() + (vertical ? 0 : extra);
  ContentView()->SetSize(width, height);
  scroll_area_->GetView()->SetSize(width, height);
  list_view_->SetSize(vertical ? width : layout_->Extent(), vertical ? layout_->Extent() : height);
}

void CDragListContainer::OnPointerUp(const PointerInput&) {
  const CView* dropped = layout_->Drop(list_view_);
  if (dropped == nullptr) return;
  ScrollIntoSight(list_view_, dropped, axis());
  const std::vector<uint16_t> ids = OrderIds();
  Report({.kind = ITEM_EVENT_KIND::kActivate, .ids = ids});
}

bool CDragListContainer::OnKey(KEY_ACTION action) {
  if (const std::optional<Direction> direction = DirectionOfKey(action)) {
    if (!FocusInSight(FindNeighbor(*direction))) {
      PassUp(*direction == Direction::kForward ? VIEW_ACTION::kDown : VIEW_ACTION::kUp);
    }
    return true;
  }
  return FocusInSight(ChainEndOfKey(action));
}

void CDragListContainer::Notify(CONTROL_NOTIFY code) {
  if (code == CONTROL_NOTIFY::kFocusEntered) return RememberAndSelectFocus();
  if (code == CONTROL_NOTIFY::kFocusLeft) return;

  // A row takes left and right, and a column the other keys but Tab.
  const std::optional<KEY_ACTION> key = KeyOfViewAction(code);
  const bool sideways = key == KEY_ACTION::kLeft || key == KEY_ACTION::kRight;
  if (key && key != KEY_ACTION::kTab && sideways == (axis() == Orientation::kHorizontal)) {
    OnKey(*key);
  } else {
    PassUp(code);
  }
}

bool CDragListContainer::FocusInSight(CView* view) {
  if (view == nullptr) return false;
  scroll_area_->StopFling();
  ScrollIntoSight(list_view_, view, axis());
  return GiveFocus(view);
}
