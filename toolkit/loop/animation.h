// Timed animations. The loop steps each running one once per pass.
#pragma once

#include <cstdint>

#include "platform/ref.h"
#include "toolkit/callback.h"

class CView;

using Easing = double (*)(double progress);
constexpr double EaseLinear(double progress) { return progress; }
constexpr double EaseOutQuad(double progress) { return progress * (2 - progress); }
constexpr double EaseInCubic(double progress) { return progress * progress * progress; }

constexpr int Interpolate(int from, int to, double progress) {
  return static_cast<int>(from + (to - from) * progress);
}

// Each may be left out.
struct ANIMATION_TARGET {
  Callback<void()> begin = {};
  Callback<void(double)> step = {};  // With the eased progress, 0 to 1.
  Callback<void()> end = {};         // After the last step of each run.
};

struct AnimationTiming {
  uint32_t duration_ms = 0;
  Easing easing = EaseLinear;
  uint32_t delay_ms = 0;
  bool repeat = false;
  bool reversed = false;      // Progress runs from 1 to 0.
  bool auto_reverse = false;  // Each run is followed by one in the other direction.
};

// A member of the element that `owner` belongs to; it stops when it is destroyed:
//   CAnimation fade_{GetView(), {.duration_ms = 400}, {.step = [this](double p) { Fade(p); }}};
class CAnimation {
 public:
  CAnimation(CView* owner, const AnimationTiming& timing, const ANIMATION_TARGET& target);
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;
  ~CAnimation() { Stop(); }

  // Starts, or starts over.
  void StartAnimation();
  // Stops where it is, without `end`.
  void Stop();
  // Goes on from where Stop left it.
  void Resume();
  bool running() const { return running_; }

  AnimationTiming& timing() { return timing_; }

 private:
  friend void StepAnimations();

  void Run();
  void Step(uint64_t now_ms);
  void Report(double progress) const;

  Weak<CView> owner_;
  AnimationTiming timing_;
  ANIMATION_TARGET target_;
  uint64_t start_ms_ = 0;
  uint64_t paused_at_ms_ = 0;
  bool running_ = false;
};

// Advances every running animation to the present time.
void StepAnimations();
// Stops every animation.
void ResetAnimations();
