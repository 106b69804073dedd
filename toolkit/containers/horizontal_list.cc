#include "toolkit/containers/horizontal_list.h"

#include "toolkit/containers/scroll_area.h"
#include "toolkit/containers/stack_layout.h"

namespace {

constexpr Orientation kAxis = Orientation::kHorizontal;

}  // namespace

CHorizontalListContainer::CHorizontalListContainer(CView* parent)
    : CContainer(parent),
      scroll_area_(ContentView()->Add<CScrollArea>(DragAxes::kBoth)),
      row_view_(scroll_area_->content()),
      layout_(row_view_->UseLayout<CStackLayout>(kAxis)) {
  SetRuntimeClass(kClass);
  row_view_->SetFitWidth(true);
}

void CHorizontalListContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() == CONTROL_ATTRIBUTE::kActivateOnMove) activate_on_move_ = property.flag();
    if (property.id() == CONTROL_ATTRIBUTE::kNoWrap) no_wrap_ = property.flag();
  }
  layout_->SetStart(StackStart(kAxis));
  layout_->SetSpacing(StackSpacing(kAxis));
  row_view_->Refit(/*rearrange=*/true);
}

void CHorizontalListContainer::OnResizedWidth() {
  CContainer::OnResizedWidth();
  scroll_area_->GetView()->SetWidth(ContentView()->GetWidth());
}

void CHorizontalListContainer::OnResizedHeight() {
  CContainer::OnResizedHeight();
  row_view_->SetHeight(ContentView()->GetHeight());
  scroll_area_->GetView()->SetHeight(ContentView()->GetHeight());
}

bool CHorizontalListContainer::OnKey(KEY_ACTION action) {
  if (const std::optional<Direction> direction = DirectionOfKey(action)) {
    return StepFocus(*direction);
  }
  return FocusInSight(ChainEndOfKey(action));
}

void CHorizontalListContainer::Notify(CONTROL_NOTIFY code) {
  if (code == VIEW_ACTION::kLeft || code == VIEW_ACTION::kRight) {
    StepFocus(*DirectionOfAction(code));
  } else if (code == CONTROL_NOTIFY::kFocusEntered) {
    RememberAndSelectFocus();
  } else {
    PassUp(code);
  }
}

bool CHorizontalListContainer::StepFocus(Direction direction) {
  const Ref<CView> next = no_wrap_ ? FindNeighbor(direction) : FindNeighborInRing(direction);
  if (!FocusInSight(next.get())) {
    if (no_wrap_ && direction == Direction::kBackward) PassUp(VIEW_ACTION::kLeft);
    return false;
  }
  if (activate_on_move_) next->OnKey(KEY_ACTION::kSelect);
  return true;
}

bool CHorizontalListContainer::FocusInSight(CView* view) {
  if (view == nullptr) return false;
  scroll_area_->StopFling();
  ScrollIntoSight(row_view_, view, kAxis);
  return GiveFocus(view);
}
