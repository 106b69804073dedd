// What the standard's range algorithms lack before C++23.
#pragma once

#include <algorithm>

constexpr bool Contains(const std::ranges::range auto& range, const auto& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}
