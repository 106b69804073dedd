/*
 * Moves or resizes a view while the pointer is held, and lets a moved view glide on after the
 * release. Begin records the press and the view's place or size, and each pointer move works from
 * those, not from the move before, so nothing is lost while a limit holds the view. CTween adds an
 * animation: End gives it the velocity, and its steps go through the same MoveTarget as the drag,
 * hence the same limits.
 */
#include "toolkit/input/drag.h"

#include <algorithm>
#include <cmath>

#include "platform/hardware.h"
#include "toolkit/loop/clock.h"

namespace {

// A drag of the thumb by this many pixels scrolls the content by its whole height.
constexpr int kScrollBarTravel = 456;
constexpr int kMinFlingDistance = 10;
constexpr uint64_t kRestMs = 100;
constexpr double kDeceleration = 1400;  // Pixels per second squared.
constexpr double kMinFlingSeconds = 0.5;
constexpr double kMsPerSecond = 1000;

bool MovesX(DragAxes axes) { return axes != DragAxes::kVertical; }
bool MovesY(DragAxes axes) { return axes != DragAxes::kHorizontal; }

bool IsFar(int a, int b) { return a - b > kMinFlingDistance || b - a > kMinFlingDistance; }

double SecondsToStop(int speed) { return std::abs(speed / kDeceleration); }

// The mean speed of an even stop is half the first: 700 pixels per second take 0.5 s and cover 175
// pixels, so 100 leads to 275. Only the time is made absolute, so a negative speed leads
// backwards.
int StoppingPlace(int from, int speed) {
  return static_cast<int>(from + speed * SecondsToStop(speed) / 2);
}

}  // namespace

int DragRange::Clamp(int value) const {
  if (min) value = std::max(value, *min);
  return max ? std::min(value, *max) : value;
}

void DragBehavior::StartFollowing() {
  CInputManager& input = GetInputManager();
  press_x_ = input.pointer_x();
  press_y_ = input.pointer_y();
  active_ = true;
  input.AddPointerListener(this);
}

void DragBehavior::StopFollowing() {
  if (std::exchange(active_, false)) GetInputManager().RemovePointerListener(this);
}

void CMoveBehavior::Begin() {
  sample_count_ = 0;
  if (target() == nullptr) return;
  StartFollowing();
  const gfx::IRect rect = target()->GetScreenRect();
  // The view's corner relative to the pointer: a left edge at 40, pressed at 100, gives -60, and a
  // pointer at 130 then puts it at 70 on the screen.
  grab_x_ = rect.left - press_x();
  grab_y_ = rect.top - press_y();
  Sample(press_x(), press_y());
}

void CMoveBehavior::PointerMoved(int x, int y) {
  Sample(x, y);
  if (target() == nullptr || target()->GetParent() == nullptr) return;
  // With a target 912 high, 10 pixels down on the thumb become 912 * -10 / 456 = -20, so it moves
  // up by 20.
  if (scroll_bar_drag_) y = press_y() + target()->GetHeight() * (press_y() - y) / kScrollBarTravel;
  const gfx::IRect parent = target()->GetParent()->GetScreenRect();
  MoveTarget(x + grab_x_ - parent.left, y + grab_y_ - parent.top);
}

void CMoveBehavior::MoveTarget(int x, int y) {
  CView* view = target();
  if (view == nullptr) return;
  if (MovesX(axes())) view->SetX(limits().x.Clamp(x));
  if (MovesY(axes())) view->SetY(limits().y.Clamp(y));
}

void CMoveBehavior::Sample(int x, int y) {
  // Until six samples are in, the press among them, the array still holds entries from before,
  // which is why End checks the count.
  std::shift_left(samples_.begin(), samples_.end(), 1);
  samples_.back() = {x, y, hw::ReadTimeStampCounter()};
  ++sample_count_;
}

CMoveBehavior::Velocity CMoveBehavior::End() {
  const bool was_dragging = active();
  StopFollowing();
  // Content that the thumb has placed stays there; the pointer's velocity would throw it back.
  if (!was_dragging || scroll_bar_drag_ || sample_count_ < samples_.size()) return {};
  const PointerSample& first = samples_.front();
  const PointerSample& last = samples_.back();
  // A resting pointer gives no samples, so those at hand may be long out of date.
  if (GetTickMs(hw::ReadTimeStampCounter() - last.counter) > kRestMs) return {};
  // Measured from the press to the last sample, so a pointer that wanders off and comes back
  // starts no fling.
  if (!IsFar(last.x, press_x()) && !IsFar(last.y, press_y())) return {};

  // Over the last moves as a whole: the loop sees single ones at uneven intervals.
  const uint64_t milliseconds = std::max<uint64_t>(GetTickMs(last.counter - first.counter), 1);
  // 35 pixels in 50 ms give 35 * 20 = 700 per second. The minimum of 1 ms keeps the divisor from
  // being zero.
  const double per_second = kMsPerSecond / static_cast<double>(milliseconds);
  return {(last.x - first.x) * per_second, (last.y - first.y) * per_second};
}

void CResizeBehavior::Begin() {
  if (target() == nullptr) return;
  StartFollowing();
  start_width_ = target()->GetWidth();
  start_height_ = target()->GetHeight();
}

void CResizeBehavior::PointerMoved(int x, int y) {
  CView* view = target();
  if (view == nullptr) return;
  if (MovesX(axes())) view->SetWidth(limits().x.Clamp(start_width_ + x - press_x()));
  if (MovesY(axes())) view->SetHeight(limits().y.Clamp(start_height_ + y - press_y()));
}

CTween::CTween(CView* owner, DragAxes axes)
    : drag_(owner, axes),
      fling_animation_(owner, {.easing = EaseOutQuad},
                       {.step = [this](double progress) { Step(progress); }}) {}

void CTween::Step(double progress) {
  const int x = Interpolate(from_x_, to_x_, progress);
  const int y = Interpolate(from_y_, to_y_, progress);
  drag_.MoveTarget(x, y);
  // A fling that has run into its limits would otherwise hold the view there against the keys.
  const bool x_done = x == to_x_ || limits().x.Clamp(x) != x;
  const bool y_done = y == to_y_ || limits().y.Clamp(y) != y;
  // An axis at its limit waits for the other. One without speed has equal ends, so it holds
  // nothing up.
  if (x_done && y_done) fling_animation_.Stop();
}

void CTween::Press() {
  // Comes first, so that the fling cannot move the view once Begin has measured the grip.
  fling_animation_.Stop();
  drag_.Begin();
}

void CTween::Release() {
  const CMoveBehavior::Velocity velocity = drag_.End();
  const int speed_x = MovesX(drag_.axes()) ? static_cast<int>(velocity.x) : 0;
  const int speed_y = MovesY(drag_.axes()) ? static_cast<int>(velocity.y) : 0;
  const CView* view = drag_.target();
  if (view == nullptr || (speed_x == 0 && speed_y == 0)) return;

  from_x_ = view->GetX();
  from_y_ = view->GetY();
  to_x_ = StoppingPlace(from_x_, speed_x);
  to_y_ = StoppingPlace(from_y_, speed_y);
  // One animation serves both axes, so the slower one takes the time of the faster. At 280 pixels
  // per second a stop needs 0.2 s; its 28 pixels are spread over 0.5 s instead.
  const double seconds =
      std::max({SecondsToStop(speed_x), SecondsToStop(speed_y), kMinFlingSeconds});
  fling_animation_.timing().duration_ms = static_cast<uint32_t>(seconds * kMsPerSecond);
  fling_animation_.StartAnimation();
}
