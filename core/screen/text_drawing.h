// Drawing into the screen buffer. Whatever falls outside the screen is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/screen/text_screen.h"

enum class TextAlignment : uint8_t { kCenter = 0, kLeft = 1, kRight = 2 };

// As the attribute of a text: the cells keep the colours they have.
inline constexpr uint8_t kKeepAttribute = 0;

// Follows colour escapes. A text longer than the row continues in the next one.
void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
void DrawAlignedString(size_t start_column, size_t end_column, size_t row, TextAlignment alignment,
                       std::u16string_view text, uint8_t attribute);
// Wraps to the area's width and draws as many lines as the area is high.
void DrawWrappedText(TextRect area, std::u16string_view text, uint8_t attribute);
// In white on black.
void PutCharAt(char16_t character, size_t cell);

// Blanks the area, short of the screen's last column and row.
void FillRect(TextRect area, uint8_t attribute);
// The frame keeps the attributes of its cells.
void DrawBoxFrame(TextRect area);

struct BoxStyle {
  bool frame = true;
  bool shadow = false;
};
void DrawBox(TextRect area, uint8_t attribute, BoxStyle style = {});
