#include "forms/text/cells.h"

#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"

std::u16string_view CutToCells(std::u16string_view text, size_t cells) {
  return text.substr(0, FitStringToWidth(text, cells));
}

std::u16string ShortenToCells(std::u16string_view text, size_t cells) {
  if (StringCells(text) <= cells) return std::u16string(text);
  const std::u16string_view ellipsis = CutToCells(u"...", cells);
  return std::u16string(CutToCells(text, cells - ellipsis.size())).append(ellipsis);
}

size_t WidestLine(std::u16string_view text) {
  size_t widest = 0;
  for (const std::u16string& line : WrapText(text, SIZE_MAX)) {
    widest = std::max(widest, StringCells(line));
  }
  return widest;
}

void BlankCells(TextRect area, uint8_t attribute) {
  const size_t width = std::min(area.width, Remaining(ScreenGeometry.columns, area.column));
  const std::u16string blanks(width, u' ');
  for (size_t i = 0; i < area.height; ++i)
    DrawStringAt(area.column, area.row + i, blanks, attribute);
}

void DrawTextIn(TextRect area, std::u16string_view text, uint8_t attribute) {
  if (area.height > 1) return DrawWrappedText(area, text, attribute);
  const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
  DrawStringAt(area.column, area.row, ShortenToCells(line, area.width), attribute);
}

void DrawScrollBar(TextRect area, size_t first, size_t shown, size_t total, uint8_t attribute) {
  constexpr size_t kArrows = 2;
  if (area.height <= kArrows || shown >= total) return;
  const size_t track = area.height - kArrows;
  const size_t length = std::max<size_t>(track * shown / total, 1);
  const size_t thumb = (track - length) * std::min(first, total - shown) / (total - shown);

  DrawStringAt(area.column, area.row, u"▲", attribute);
  for (size_t i = 0; i < track; ++i) {
    const bool on_thumb = i >= thumb && i < thumb + length;
    DrawStringAt(area.column, area.row + 1 + i, on_thumb ? u"█" : u"░", attribute);
  }
  DrawStringAt(area.column, area.row + area.height - 1, u"▼", attribute);
}
