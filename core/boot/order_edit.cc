#include "core/boot/order_edit.h"

#include <algorithm>

void PlaceInOrder(std::span<uint16_t> order, size_t position, uint16_t entry,
                  uint16_t disabled_marker) {
  const auto place = order.begin() + position;
  if (*place == entry) return;

  if (entry == disabled_marker) {
    *place = disabled_marker;
    std::rotate(place, place + 1, order.end());
    return;
  }

  const auto old_place = std::ranges::find(order, entry);
  if (*place != disabled_marker) {
    if (old_place != order.end()) *old_place = *place;
    *place = entry;
  } else if (old_place == order.end()) {
    *std::ranges::find(order, disabled_marker) = entry;
  } else {
    std::rotate(old_place, old_place + 1, std::find(old_place, order.end(), disabled_marker));
  }
}
