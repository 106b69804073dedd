// The limits of a typed number. All arithmetic is on the full 64 bits and never wraps.
#pragma once

#include "toolkit/control/bound_value.h"

class NumberRange {
 public:
  NumberRange(const NUMERIC_RANGE_SOURCE& limits, bool is_signed)
      : limits_(limits), is_signed_(is_signed) {}

  NumberFormat format() const { return limits_.format; }
  bool HasNegatives() const;
  // How few and how many characters a value of the range may be typed with.
  TEXT_LIMITS_SOURCE TextLimits() const;

  bool IsValueInRange(uint64_t value) const;
  // Down to the grid of steps that starts at the minimum. The value must be in range.
  uint64_t SnapValueToStep(uint64_t value) const;
  // One step up or down; the same value where that would leave the range.
  uint64_t StepValue(uint64_t value, bool up) const;

 private:
  uint64_t Rank(uint64_t value) const;

  NUMERIC_RANGE_SOURCE limits_;
  bool is_signed_;
};
