#include "core/screen/text_drawing.h"

#include <algorithm>
#include <iterator>

#include "core/screen/text_layout.h"

namespace {

constexpr uint8_t kShadowAttribute = 0x00;
constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBackgroundMask = 0xF0;
constexpr int kBackgroundShift = 4;

// The escape's numbers for black, blue, green, cyan, red, magenta, brown and light grey.
constexpr uint8_t kForegroundCodes[] = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr uint8_t kBackgroundCodes[] = {40, 44, 42, 46, 41, 45, 43, 47};

uint8_t ConsoleColor(const uint8_t (&codes)[8], uint8_t code) {
  const uint8_t* found = std::find(std::begin(codes), std::end(codes), code);
  return found == std::end(codes) ? 0 : static_cast<uint8_t>(found - codes);
}

// Follows the escapes of one text: what an escape leaves out stays as the previous one set it.
class EscapeColors {
 public:
  explicit EscapeColors(uint8_t attribute) : plain_background_(attribute & kBackgroundMask) {}

  uint8_t Apply(const ColorEscape& escape) {
    if (escape.intensity) bright_ = (*escape.intensity & 1) != 0;
    if (escape.foreground) foreground_ = ConsoleColor(kForegroundCodes, *escape.foreground);
    const int background = escape.background ? ConsoleColor(kBackgroundCodes, *escape.background)
                                                   << kBackgroundShift
                                             : plain_background_;
    return static_cast<uint8_t>(background | foreground_ | (bright_ ? kBright : 0));
  }

 private:
  uint8_t plain_background_;
  uint8_t foreground_ = 0;
  bool bright_ = false;
};

void SetCell(size_t cell, char16_t character, uint8_t attribute) {
  if (cell >= ScreenGeometry.cells()) return;
  ActiveScreen().characters[cell] = character;
  if (attribute != kKeepAttribute) ActiveScreen().attributes[cell] = attribute;
}

// How much of `length` from `start` lies below `limit`.
size_t Clip(size_t start, size_t length, size_t limit) {
  return start >= limit ? 0 : std::min(length, limit - start);
}

void DrawFrameRow(size_t column, size_t row, size_t width, std::u16string_view left_fill_right) {
  const size_t start = ScreenGeometry.IndexOf(column, row);
  for (size_t i = 0; i < Clip(column, width, ScreenGeometry.columns); ++i) {
    const char16_t character = left_fill_right[i == 0 ? 0 : i + 1 < width ? 1 : 2];
    if (character != u' ') SetCell(start + i, character, kKeepAttribute);
  }
}

}  // namespace

void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  if (row >= ScreenGeometry.rows || column >= ScreenGeometry.cells()) return;

  EscapeColors colors(attribute);
  size_t cell = ScreenGeometry.IndexOf(column, row);
  for (size_t i = 0; i < text.size() && cell < ScreenGeometry.cells(); ++i) {
    if (const std::optional<ColorEscape> escape = ParseColorEscape(text.substr(i))) {
      attribute = colors.Apply(*escape);
      i += escape->end;
    } else if (!IsWidthMark(text[i])) {
      SetCell(cell++, text[i], attribute);
      if (IsWideChar(text[i])) SetCell(cell++, u' ', attribute);
    }
  }
}

void DrawAlignedString(size_t start_column, size_t end_column, size_t row, TextAlignment alignment,
                       std::u16string_view text, uint8_t attribute) {
  const size_t room = end_column > start_column ? end_column - start_column : 0;
  const size_t width = StringCells(text);
  size_t column = start_column;
  if (alignment == TextAlignment::kRight && width <= room) {
    column = end_column - width;
  } else if (alignment == TextAlignment::kCenter && width <= room) {
    column += (room - width) / 2;
  } else if (alignment == TextAlignment::kCenter) {
    text = text.substr(0, FitStringToWidth(text, room));
  }
  DrawStringAt(column, row, text, attribute);
}

void DrawWrappedText(TextRect area, std::u16string_view text, uint8_t attribute) {
  const std::vector<std::u16string> lines = WrapText(text, area.width);
  const size_t count = Clip(area.row, std::min(lines.size(), area.height), ScreenGeometry.rows);
  for (size_t i = 0; i < count; ++i) DrawStringAt(area.column, area.row + i, lines[i], attribute);
}

void PutCharAt(char16_t character, size_t cell) { SetCell(cell, character, kBrightAttribute); }

void FillRect(TextRect area, uint8_t attribute) {
  const size_t width = Clip(area.column, area.width, ScreenGeometry.columns - 1);
  const size_t height = Clip(area.row, area.height, ScreenGeometry.rows - 1);
  if (width == 0) return;

  SCREEN_BUFFER& screen = ActiveScreen();
  for (size_t row = area.row; row < area.row + height; ++row) {
    const size_t start = ScreenGeometry.IndexOf(area.column, row);
    // Half of a wide character cannot be shown.
    if (area.column > 0 && IsWideChar(screen.characters[start - 1])) {
      screen.characters[start - 1] = u' ';
    }
    std::fill_n(&screen.characters[start], width, u' ');
    std::fill_n(&screen.attributes[start], width, attribute);
  }
}

void DrawBoxFrame(TextRect area) {
  for (size_t i = 0; i < Clip(area.row, area.height, ScreenGeometry.rows); ++i) {
    const char16_t* parts = i == 0 ? u"┌─┐" : i + 1 < area.height ? u"│ │" : u"└─┘";
    DrawFrameRow(area.column, area.row + i, area.width, parts);
  }
}

void DrawBox(TextRect area, uint8_t attribute, BoxStyle style) {
  if (style.shadow) {
    FillRect({area.column + 2, area.row + 1, area.width, area.height}, kShadowAttribute);
  }
  FillRect(area, attribute);
  if (style.frame) DrawBoxFrame(area);
}
