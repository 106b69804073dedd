#include "toolkit/render/dirty_list.h"

#include <algorithm>
#include <utility>

void DirtyList::Add(const gfx::IRect& area, const gfx::IRect& screen) {
  const gfx::IRect visible = area.Intersect(screen);
  if (visible.empty()) return;

  const std::span<gfx::IRect> used = std::span(areas_).first(count_);
  const auto merged = std::find_if(
      used.begin(), used.end(), [&](const gfx::IRect& entry) { return entry.Overlaps(visible); });
  if (merged != used.end()) {
    *merged = merged->Join(visible);
    for (auto later = merged + 1; later != used.end(); ++later) {
      if (later->Overlaps(*merged)) *merged = merged->Join(std::exchange(*later, {}));
    }
  } else if (count_ == kCapacity) {
    areas_[0] = screen;
    count_ = 1;
  } else {
    areas_[count_++] = visible;
  }
}
