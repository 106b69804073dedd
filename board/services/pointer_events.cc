#include "board/services/pointer_events.h"

#include <algorithm>
#include <cstdlib>

namespace board {
namespace {

// About four pixels.
constexpr int kSlack = TabletReport::kRange / 256;

bool AreClose(const PointerEvents::Sample& a, const PointerEvents::Sample& b) {
  return std::abs(a.x - b.x) <= kSlack && std::abs(a.y - b.y) <= kSlack;
}

PointerEvent ButtonEvent(uint8_t buttons) {
  if ((buttons & TabletReport::kLeftButton) != 0) return PointerEvent::kLeft;
  return (buttons & TabletReport::kRightButton) != 0 ? PointerEvent::kRight : PointerEvent::kNone;
}

}  // namespace

bool PointerEvents::Add(const TabletReport& report, bool soon_after_click) {
  Sample sample = {std::min(int{report.x}, TabletReport::kRange - 1),
                   std::min(int{report.y}, TabletReport::kRange - 1), ButtonEvent(report.buttons)};
  const Sample reported = sample;
  const bool clicked = FollowLeftButton(sample);
  Push(sample);

  // An event without a duration is followed by a plain sample, or the next would be no change.
  const auto pulse = [&](PointerEvent event) {
    Push({sample.x, sample.y, event});
    Push(sample);
  };
  for (int step = 0; step < std::abs(report.wheel); ++step) {
    pulse(report.wheel > 0 ? PointerEvent::kWheelUp : PointerEvent::kWheelDown);
  }
  if (clicked) {
    // A double click comes after its two clicks, so that clicking quickly loses none.
    const bool second = soon_after_click && last_click_.event == PointerEvent::kLeft &&
                        AreClose(last_click_, press_);
    if (second) pulse(PointerEvent::kDoubleClick);
    last_click_ = second ? Sample{} : press_;
    if (!AreClose(reported, sample)) Push(reported);
  }
  return clicked;
}

// Any move between press and release cancels a click, so a hand's tremor is held back here.
bool PointerEvents::FollowLeftButton(Sample& sample) {
  const bool was_held = left_held_;
  left_held_ = sample.event == PointerEvent::kLeft;
  if (!was_held) {
    press_ = sample;
    return false;
  }
  // A tablet that is polled late reports a release together with the move that followed it.
  const bool moved = dragging_ || (left_held_ && !AreClose(sample, press_));
  dragging_ = moved && left_held_;
  if (!moved) sample = {press_.x, press_.y, sample.event};
  return !moved && !left_held_;
}

void PointerEvents::Push(const Sample& sample) {
  if (sample == Recent(0)) return;
  // Of a run of moves only the first, where the event began, and the last matter. When the ring is
  // full the newest sample gives way, so that a button's final state always arrives.
  const bool continues_move =
      waiting_ > 0 && Recent(0).event == sample.event && Recent(1).event == sample.event;
  if (!continues_move && waiting_ + 1 < samples_.size()) ++waiting_;
  Recent(0) = sample;
}

void PointerEvents::Advance() {
  if (waiting_ == 0 || !current_was_read_) return;
  current_ = (current_ + 1) % samples_.size();
  --waiting_;
  current_was_read_ = false;
}

const PointerEvents::Sample& PointerEvents::Read() {
  current_was_read_ = true;
  return samples_[current_];
}

void PointerEvents::Flush() {
  samples_[current_] = {Recent(0).x, Recent(0).y, PointerEvent::kNone};
  waiting_ = 0;
  left_held_ = dragging_ = false;
}

}  // namespace board
