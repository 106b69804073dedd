#include "toolkit/loop/interval_timer.h"

#include <algorithm>
#include <vector>

#include "toolkit/loop/clock.h"
#include "toolkit/view/view.h"

// A handler may start, stop or destroy any timer, and run a modal loop in which the others tick. So
// no pointer is kept across a call: timers are found again by the serial number of their start.
class CIntervalTimers {
 public:
  void Add(IntervalTimer* timer) {
    const uint64_t now = GetTickMs();
    if (timers_.empty()) last_tick_ms_ = now;
    // The ticks that a long operation has left owing are not this timer's.
    SkipLongPause(now);
    const uint64_t owed_ms = now - std::min(now, last_tick_ms_);
    timer->countdown_ += static_cast<int>(owed_ms / IntervalTimer::kTickMs);
    timer->serial_ = ++last_serial_;
    timers_.push_back(timer);
  }

  void Remove(IntervalTimer* timer) {
    std::erase(timers_, timer);
    timer->serial_ = 0;
  }

  void RemoveAll() {
    while (!timers_.empty()) Remove(timers_.back());
  }

  void RunDueTicks() {
    if (timers_.empty()) return;
    const uint64_t now = GetTickMs();
    SkipLongPause(now);
    // The time advances before each tick, so that a modal loop within it does not tick it again.
    while (now >= last_tick_ms_ + IntervalTimer::kTickMs) {
      last_tick_ms_ += IntervalTimer::kTickMs;
      OnTick();
    }
  }

 private:
  // After an hour in a shell, say, an hour's refreshes would hold the screen for nothing.
  void SkipLongPause(uint64_t now) {
    constexpr uint64_t kLongestCatchUpMs = 5000;
    if (now > last_tick_ms_ + kLongestCatchUpMs) last_tick_ms_ = now - kLongestCatchUpMs;
  }

  IntervalTimer* FirstFrom(uint64_t serial) const {
    const auto found =
        std::partition_point(timers_.begin(), timers_.end(),
                             [&](IntervalTimer* timer) { return timer->serial_ < serial; });
    return found != timers_.end() ? *found : nullptr;
  }

  void OnTick() {
    const uint64_t newest = last_serial_;
    uint64_t serial = 0;
    while (IntervalTimer* timer = FirstFrom(serial + 1)) {
      serial = timer->serial_;
      if (serial > newest) return;
      // A countdown of 0 marks the timer whose handler is running.
      if (timer->countdown_ == 0) continue;
      --timer->countdown_;
      if (timer->countdown_ == 0) Expire(timer);
    }
  }

  void Expire(IntervalTimer* timer) {
    if (!timer->owner_) return Remove(timer);
    const uint64_t serial = timer->serial_;
    const Callback<void()> expired = timer->expired_;
    const ViewPin pin(timer->owner_.get());
    expired();
    timer = FirstFrom(serial);
    if (timer != nullptr && timer->serial_ == serial) timer->countdown_ = timer->period_;
  }

  std::vector<IntervalTimer*> timers_;  // By serial number.
  uint64_t last_serial_ = 0;
  uint64_t last_tick_ms_ = 0;
};

namespace {

CIntervalTimers& GetIntervalTimers() {
  static CIntervalTimers timers;
  return timers;
}

}  // namespace

void IntervalTimer::Start(CView* owner, int ticks, Callback<void()> expired) {
  Stop();
  if (owner == nullptr || ticks <= 0) return;
  owner_ = owner;
  expired_ = expired;
  period_ = countdown_ = ticks;
  GetIntervalTimers().Add(this);
}

void IntervalTimer::Start(CView* view, int ticks, int argument) {
  Start(view, ticks, [view, argument] { view->OnTimer(argument); });
}

void IntervalTimer::Stop() {
  if (serial_ != 0) GetIntervalTimers().Remove(this);
}

void RunPeriodicTimers() { GetIntervalTimers().RunDueTicks(); }

void ResetIntervalTimers() { GetIntervalTimers().RemoveAll(); }
