// The part of the text screen in which drivers' power-on messages appear. They collect unseen until
// the power-on text screen is first drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/screen/text_screen.h"

struct MessageArea {
  size_t top = 0;
  size_t left = 0;
  size_t bottom_limit = kMaxScreenRows;
  size_t width_limit = kMaxScreenColumns;
  TextPoint cursor = {};
  uint8_t attribute = kDefaultAttribute;
  bool placed = false;  // The area has been moved below the small logo and is visible.
};
inline MessageArea PostMessageArea;

enum class MessagePlacement { kContinue, kNewLine };

void PrintPostMessage(std::u16string_view text, MessagePlacement placement);
// Scrolls the area up by one row.
void AdvanceMessageArea();
// Moves the area below a logo of that many rows (the first time only) and shows it.
void ScrollScreenArea(size_t reserved_rows);
