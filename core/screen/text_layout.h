// Measuring and wrapping texts in character cells, and the colour escapes that they may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// StringDisplayWidth counts this much for each cell.
inline constexpr size_t kWidthUnitsPerCell = 19;

// The width of a text in the firmware's font.
size_t StringDisplayWidth(std::u16string_view text);
// Forgets the glyph widths measured so far.
void FreeGlyphWidthTable();

// The cells that DrawStringAt covers: escapes and width marks take none.
size_t StringCells(std::u16string_view text);
bool IsWideChar(char16_t character);
// Whether the firmware's font can draw the character.
bool HasConsoleGlyph(char16_t character);
// Width marks tell a console that narrow or wide glyphs follow. They are never drawn.
constexpr bool IsWidthMark(char16_t character) {
  return character == 0xFFF0 || character == 0xFFF1;
}
// How many characters from the start of the text fit into that many cells.
size_t FitStringToWidth(std::u16string_view text, size_t cells);

// Breaks at line ends, and at the last blank that fits. A colour escape carries over to the next
// line. Every line takes at least one character, however small the width.
std::vector<std::u16string> WrapText(std::u16string_view text, size_t width);

// ESC [ intensity ; foreground ; background m
struct ColorEscape {
  size_t end = 0;  // Index of the closing 'm'.
  std::optional<uint8_t> intensity;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;
};
// The escape at the very start of the text, if there is one.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);
// The last escape of the text; empty when it has none.
std::u16string_view ExtractColorEscape(std::u16string_view text);
