// The parts of the screen that the next present composes and copies.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "graphics/geometry.h"

class DirtyList {
 public:
  static constexpr size_t kCapacity = 40;

  // Merges the area with those it overlaps. One too many turns the list into the whole screen.
  void Add(const gfx::IRect& area, const gfx::IRect& screen);
  void Clear() { count_ = 0; }

  // Some may be empty, and some may overlap.
  std::span<const gfx::IRect> areas() const { return std::span(areas_).first(count_); }

 private:
  std::array<gfx::IRect, kCapacity> areas_;
  size_t count_ = 0;
};
