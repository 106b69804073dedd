// The one edit that setup makes to an order: giving a place another entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Puts `entry` at `position` (which must lie in the order) without listing anything twice:
//  - the marker disables the place's entry, and the ones behind it move up;
//  - an entry given to a disabled place becomes the last enabled one;
//  - otherwise the two entries change places.
void PlaceInOrder(std::span<uint16_t> order, size_t position, uint16_t entry,
                  uint16_t disabled_marker);
