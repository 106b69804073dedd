// Turns counts of the time-stamp counter, which starts at power-on, into time.
#pragma once

#include <algorithm>

#include "platform/hardware.h"
#include "platform/uefi/services.h"

class GuestClock {
 public:
  // Whatever interrupts a stall only makes it longer, so the shortest is the truest.
  GuestClock() {
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
      const uint64_t start = hw::ReadTimeStampCounter();
      gBS->Stall(kStallMicroseconds);
      counts_per_stall_ = std::min(counts_per_stall_, hw::ReadTimeStampCounter() - start);
    }
  }

  uint64_t Microseconds(uint64_t counts) const {
    return counts * kStallMicroseconds / counts_per_stall_;
  }

 private:
  static constexpr uint64_t kStallMicroseconds = 2000;

  uint64_t counts_per_stall_ = UINT64_MAX;
};
