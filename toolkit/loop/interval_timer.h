// Repeating timers, counted in ticks of 100 ms while the main loop or a modal loop runs.
#pragma once

#include <cstdint>

#include "platform/ref.h"
#include "toolkit/callback.h"

class CView;

// Stops when it is destroyed, and when its view dies.
class IntervalTimer {
 public:
  static constexpr int kTickMs = 100;
  static constexpr int kTicksPerSecond = 1000 / kTickMs;

  IntervalTimer() = default;
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;
  ~IntervalTimer() { Stop(); }

  // Calls `expired` every `ticks`, with `owner` kept alive meanwhile. It replaces an earlier start;
  // with no ticks it only stops. `expired` is not called again while it still runs.
  void Start(CView* owner, int ticks, Callback<void()> expired);
  // A view timer: calls the view's OnTimer.
  void Start(CView* view, int ticks, int argument = 0);
  void Stop();
  bool running() const { return serial_ != 0 && owner_; }

 private:
  friend class CIntervalTimers;

  Weak<CView> owner_;
  Callback<void()> expired_;
  int period_ = 0;
  int countdown_ = 0;
  uint64_t serial_ = 0;  // Of this start; 0 while stopped.
};

// Ticks the timers for the time that has passed, catching up on a few seconds at most.
void RunPeriodicTimers();
// Stops every timer.
void ResetIntervalTimers();
