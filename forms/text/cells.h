// Measuring and drawing helpers that the text-mode classes share. All measures are in cells.
#pragma once

#include <string>
#include <string_view>

#include "core/screen/text_screen.h"

// The two columns or the two rows that a frame takes.
inline constexpr size_t kFrameSize = 2;

// What is left of `size` after `taken`; never below zero.
constexpr size_t Remaining(size_t size, size_t taken) { return size > taken ? size - taken : 0; }

constexpr bool Contains(TextRect area, size_t column, size_t row) {
  return column >= area.column && column - area.column < area.width && row >= area.row &&
         row - area.row < area.height;
}

// As much of the text as fits.
std::u16string_view CutToCells(std::u16string_view text, size_t cells);
// The text, or its start and "..." when it does not fit.
std::u16string ShortenToCells(std::u16string_view text, size_t cells);
size_t WidestLine(std::u16string_view text);

// Unlike FillRect, this reaches the screen's last column and row.
void BlankCells(TextRect area, uint8_t attribute);
// Wrapped over the area's rows; on a single row, shortened.
void DrawTextIn(TextRect area, std::u16string_view text, uint8_t attribute);
// A column of arrows, track and thumb for a window of `shown` lines from `first` of `total`.
void DrawScrollBar(TextRect area, size_t first, size_t shown, size_t total, uint8_t attribute);
