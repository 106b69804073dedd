/*
 * Checks, snaps and steps 64-bit numbers that may be signed or unsigned. Order is judged through
 * Rank, while sums and differences use the raw bits.
 */
#include "toolkit/widgets/number_range.h"

#include <algorithm>

// Flipping the sign bit gives signed numbers the order of unsigned ones, and keeps their distances.
uint64_t NumberRange::Rank(uint64_t value) const {
  constexpr uint64_t kSignBit = uint64_t{1} << 63;
  return is_signed_ ? value ^ kSignBit : value;
}

bool NumberRange::HasNegatives() const { return Rank(limits_.minimum) < Rank(0); }

TEXT_LIMITS_SOURCE NumberRange::TextLimits() const {
  const size_t of_minimum = CountBoundValueDigits(limits_.minimum, limits_.format);
  const size_t of_maximum = CountBoundValueDigits(limits_.maximum, limits_.format);
  // A range from -100 to 50 also holds 0, which is shorter than either limit, so the least length
  // is 1.
  if (HasNegatives()) return {1, std::max(of_minimum, of_maximum)};
  return {of_minimum, of_maximum};
}

bool NumberRange::IsValueInRange(uint64_t value) const {
  return Rank(limits_.minimum) <= Rank(value) && Rank(value) <= Rank(limits_.maximum);
}

uint64_t NumberRange::SnapValueToStep(uint64_t value) const {
  // With minimum 3 and step 5, 14 becomes 14 - 11 % 5 = 13.
  return limits_.step == 0 ? value : value - (value - limits_.minimum) % limits_.step;
}

uint64_t NumberRange::StepValue(uint64_t value, bool up) const {
  const uint64_t stepped = up ? value + limits_.step : value - limits_.step;
  // Going up from the highest number comes out at a lower rank, which gives the wrap away.
  const bool wrapped = up ? Rank(stepped) < Rank(value) : Rank(stepped) > Rank(value);
  return !wrapped && IsValueInRange(stepped) ? stepped : value;
}
