#include "toolkit/loop/animation.h"

#include <algorithm>
#include <vector>

#include "toolkit/loop/clock.h"
#include "toolkit/view/view.h"

namespace {

// The running animations. One that stops leaves a free slot, so a step may start and stop any.
std::vector<CAnimation*>& AnimatorSlots() {
  static std::vector<CAnimation*> slots;
  return slots;
}

}  // namespace

CAnimation::CAnimation(CView* owner, const AnimationTiming& timing, const ANIMATION_TARGET& target)
    : owner_(owner), timing_(timing), target_(target) {}

void CAnimation::StartAnimation() {
  start_ms_ = GetTickMs();
  Run();
  if (target_.begin) target_.begin();
}

void CAnimation::Resume() {
  if (running_) return;
  start_ms_ += GetTickMs() - paused_at_ms_;
  Run();
}

void CAnimation::Run() {
  if (std::exchange(running_, true)) return;
  std::vector<CAnimation*>& slots = AnimatorSlots();
  const auto free_slot = std::find(slots.begin(), slots.end(), nullptr);
  if (free_slot != slots.end()) {
    *free_slot = this;
  } else {
    slots.push_back(this);
  }
}

void CAnimation::Stop() {
  if (!std::exchange(running_, false)) return;
  paused_at_ms_ = GetTickMs();
  std::vector<CAnimation*>& slots = AnimatorSlots();
  *std::find(slots.begin(), slots.end(), this) = nullptr;
}

void CAnimation::Step(uint64_t now_ms) {
  if (!owner_) return Stop();
  const ViewPin pin(owner_.get());
  const uint64_t begin_ms = start_ms_ + timing_.delay_ms;
  if (now_ms < begin_ms) return Report(0);
  if (now_ms - begin_ms < timing_.duration_ms) {
    return Report(static_cast<double>(now_ms - begin_ms) / timing_.duration_ms);
  }

  Report(1);
  // Settled before `end`, which may well start the animation again.
  if (timing_.auto_reverse) timing_.reversed = !timing_.reversed;
  if (timing_.auto_reverse || timing_.repeat) {
    start_ms_ = now_ms;
  } else {
    Stop();
  }
  if (target_.end) target_.end();
}

void CAnimation::Report(double progress) const {
  if (target_.step) target_.step(timing_.easing(timing_.reversed ? 1 - progress : progress));
}

void StepAnimations() {
  std::vector<CAnimation*>& slots = AnimatorSlots();
  while (!slots.empty() && slots.back() == nullptr) slots.pop_back();
  if (slots.empty()) return;
  const uint64_t now_ms = GetTickMs();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] != nullptr) slots[i]->Step(now_ms);
  }
}

void ResetAnimations() {
  for (CAnimation* animation : AnimatorSlots()) {
    if (animation != nullptr) animation->Stop();
  }
}
