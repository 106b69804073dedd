#include "toolkit/loop/clock.h"

#include <algorithm>

#include "platform/hardware.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint64_t kMsPerSecond = 1000;
constexpr size_t kMicrosecondsPerMs = 1000;

// Whatever interrupts a stall only makes it longer, so the shortest of a few is the truest.
uint64_t MeasureTicksPerMs() {
  constexpr int kTries = 3;
  uint64_t shortest = UINT64_MAX;
  for (int i = 0; i < kTries; ++i) {
    const uint64_t start = hw::ReadTimeStampCounter();
    gBS->Stall(kMicrosecondsPerMs);
    shortest = std::min(shortest, hw::ReadTimeStampCounter() - start);
  }
  return std::max<uint64_t>(shortest, 1);
}

}  // namespace

uint64_t GetTscFrequency() {
  static const uint64_t frequency = MeasureTicksPerMs() * kMsPerSecond;
  return frequency;
}

uint64_t GetTickMs(uint64_t counter) { return counter / (GetTscFrequency() / kMsPerSecond); }

uint64_t GetTickMs() { return GetTickMs(hw::ReadTimeStampCounter()); }
