#include "toolkit/input/pointer_dispatcher.h"

#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/input/focus_chain.h"

namespace {

constexpr int kClickSlop = 20;

bool IsNear(int a, int b) { return a - b <= kClickSlop && b - a <= kClickSlop; }

PointerInput RelativeTo(const CView* view, int x, int y, CView* target) {
  const gfx::IRect rect = view->GetScreenRect();
  return {x - rect.left, y - rect.top, target};
}

}  // namespace

CPointerDispatcher& GetPointerDispatcher() {
  static CPointerDispatcher dispatcher;
  return dispatcher;
}

CView* CPointerDispatcher::ViewAt(int x, int y) const {
  return root_ ? root_->ChildAtPoint(x, y, HitMode::kAcceptsPointer) : nullptr;
}

void CPointerDispatcher::LeaveUnless(CView* target, int x, int y) {
  if (hovered_ == target) return;
  if (CView* left = std::exchange(hovered_, nullptr).get()) {
    left->OnPointerLeave(RelativeTo(left, x, y, target));
  }
  // Also when the view that asked for the hand is gone, or was disabled meanwhile.
  SetPointerShape(PointerShape::kArrow);
}

void CPointerDispatcher::PointerMoved(int x, int y) {
  press_.reset();
  const Ref<CView> target = ViewAt(x, y);
  LeaveUnless(target.get(), x, y);
  if (CView* pressed = pressed_.get()) {
    pressed->OnDrag(RelativeTo(pressed, x, y, target.get()));
  } else if (target && target->IsWithin(root_.get())) {
    hovered_ = target;
    target->OnPointerEnter(RelativeTo(target.get(), x, y, target.get()));
  }
}

// Unlike a move, this says nothing to a view that stays under the pointer.
void CPointerDispatcher::FollowContent(int x, int y) {
  if (pressed_) return;
  const Ref<CView> target = ViewAt(x, y);
  if (hovered_ == target.get()) return;
  LeaveUnless(target.get(), x, y);
  if (target && target->IsWithin(root_.get())) {
    hovered_ = target;
    target->OnPointerEnter(RelativeTo(target.get(), x, y, target.get()));
  }
}

void CPointerDispatcher::LeftPressed(int x, int y) {
  const Ref<CView> target = ViewAt(x, y);
  if (!target) return;
  pressed_ = target;
  press_ = {x, y};
  target->OnPointerDown(RelativeTo(target.get(), x, y, target.get()));
}

// Each handler on the way may remove the pressed view, which then hears no more.
void CPointerDispatcher::LeftReleased(int x, int y) {
  const std::optional<Position> press = std::exchange(press_, std::nullopt);
  const Ref<CView> pressed = std::exchange(pressed_, nullptr).Lock();
  if (!pressed) return;
  const auto still_shown = [&] { return pressed->IsWithin(root_.get()); };
  const Ref<CView> target = ViewAt(x, y);

  CView* focused = GetFocusChain().current();
  const bool focus_elsewhere = focused != nullptr && pressed != focused;
  if (focus_elsewhere) {
    focused->OnPointerUpElsewhere(
        RelativeTo((target ? target : pressed).get(), x, y, target.get()));
  }
  if (still_shown()) pressed->OnPointerUp(RelativeTo(pressed.get(), x, y, target.get()));

  if (!press || !IsNear(x, press->x) || !IsNear(y, press->y)) return;
  if (focus_elsewhere && still_shown()) SetKeyboardFocus(pressed.get());
  if (still_shown()) pressed->OnClick(RelativeTo(pressed.get(), x, y, target.get()));
}

void CPointerDispatcher::RightPressed(int x, int y) {
  if (CView* target = ViewAt(x, y)) pressed_ = target;
}

void CPointerDispatcher::RightReleased() { pressed_ = nullptr; }

void CPointerDispatcher::AltEvent(int x, int y) {
  const Ref<CView> target = ViewAt(x, y);
  if (target) target->OnPointerAltPress(RelativeTo(target.get(), x, y, target.get()));
}

void CPointerDispatcher::CancelPress() {
  press_.reset();
  LeftReleased(0, 0);
}
