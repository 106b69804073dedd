#include "core/post/message_area.h"

#include <algorithm>

#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"

namespace {

// Takes as much of the current line as fits between the column and the limit.
std::u16string_view TakePiece(std::u16string_view& text, size_t column, size_t limit) {
  const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
  size_t length = FitStringToWidth(line, limit > column ? limit - column : 0);
  if (column == 0) length = std::max<size_t>(length, 1);  // A fresh row always makes progress.
  const std::u16string_view piece = line.substr(0, length);
  text.remove_prefix(piece.size());
  return piece;
}

// Takes the line end that follows a piece, if any. False for a lone CR, which stays in its row.
bool TakeLineEnd(std::u16string_view& text) {
  const bool carriage_return = text.starts_with(u'\r');
  if (carriage_return) text.remove_prefix(1);
  const bool line_feed = text.starts_with(u'\n');
  if (line_feed) text.remove_prefix(1);
  return line_feed || !carriage_return;
}

void ScrollWhenBelowArea(TextPoint& cursor) {
  if (cursor.row <= PostMessageArea.bottom_limit) return;
  AdvanceMessageArea();
  cursor.row = PostMessageArea.bottom_limit;
}

// Both return the last row that they wrote.
size_t PrintOnNewLine(std::u16string_view text) {
  MessageArea& area = PostMessageArea;
  if (area.cursor.row > area.bottom_limit) area.cursor.column = area.left;
  ScrollWhenBelowArea(area.cursor);

  TextPoint at = area.cursor;
  size_t last_row = 0;
  do {
    if (at.row >= ScreenGeometry.rows) {
      AdvanceMessageArea();
      at.row = ScreenGeometry.rows - 1;
    }
    const size_t limit = std::min(area.width_limit, ScreenGeometry.columns);
    DrawStringAt(at.column, at.row, TakePiece(text, at.column, limit), area.attribute);
    last_row = at.row;
    at = {0, TakeLineEnd(text) ? at.row + 1 : at.row};
  } while (!text.empty());

  area.cursor = {area.left, last_row + 1};
  return last_row;
}

size_t PrintAtCursor(std::u16string_view text) {
  TextPoint& at = PostMessageArea.cursor;
  while (true) {
    const std::u16string_view piece = TakePiece(text, at.column, ScreenGeometry.columns);
    DrawStringAt(at.column, at.row, piece, PostMessageArea.attribute);
    at.column += StringCells(piece);
    if (text.empty()) break;
    at = {0, TakeLineEnd(text) ? at.row + 1 : at.row};
  }
  const size_t last_row = at.row;
  ScrollWhenBelowArea(at);
  return last_row;
}

// Includes the cursor's row when a message was left unfinished there.
size_t RowsInUse() {
  const MessageArea& area = PostMessageArea;
  const size_t end = area.cursor.row + (area.cursor.column > area.left ? 1 : 0);
  return std::clamp(end, area.top, std::max(ScreenGeometry.rows, area.top)) - area.top;
}

// The oldest messages give way when not all of them fit below the new top.
void MoveAreaTo(size_t top) {
  MessageArea& area = PostMessageArea;
  const size_t used = RowsInUse();
  const size_t kept = std::min(used, ScreenGeometry.rows - top);
  const size_t dropped = used - kept;

  SCREEN_BUFFER& screen = ActiveScreen();
  screen.Move(ScreenGeometry.IndexOf(0, area.top + dropped), ScreenGeometry.IndexOf(0, top),
              kept * ScreenGeometry.columns);
  screen.Blank(0, ScreenGeometry.IndexOf(0, top));
  area.cursor.row = top + (std::max(area.cursor.row, area.top + dropped) - area.top - dropped);
  area.top = top;
}

}  // namespace

void PrintPostMessage(std::u16string_view text, MessagePlacement placement) {
  const size_t last_row =
      placement == MessagePlacement::kNewLine ? PrintOnNewLine(text) : PrintAtCursor(text);
  if (!PostMessageArea.placed) return;
  MarkRowsDirty(PostMessageArea.top, last_row);
  FlushScreen();
}

void AdvanceMessageArea() {
  const MessageArea& area = PostMessageArea;
  const size_t bottom = std::min(area.bottom_limit, ScreenGeometry.rows - 1);
  const size_t right = std::min(area.width_limit, ScreenGeometry.columns);
  if (area.top >= bottom || area.left >= right) return;

  SCREEN_BUFFER& screen = ActiveScreen();
  const size_t width = right - area.left;
  for (size_t row = area.top; row < bottom; ++row) {
    screen.Move(ScreenGeometry.IndexOf(area.left, row + 1), ScreenGeometry.IndexOf(area.left, row),
                width);
  }
  std::fill_n(&screen.characters[ScreenGeometry.IndexOf(area.left, bottom)], width, u' ');
}

void ScrollScreenArea(size_t reserved_rows) {
  MessageArea& area = PostMessageArea;
  if (!area.placed) {
    MoveAreaTo(std::min(reserved_rows, ScreenGeometry.rows - 1));
    area.bottom_limit = std::min(area.bottom_limit, ScreenGeometry.rows);
    area.width_limit = std::min(area.width_limit, ScreenGeometry.columns);
    area.placed = true;
  }
  if (const size_t rows = RowsInUse(); rows > 0) {
    MarkRowsDirty(area.top, area.top + rows - 1);
    FlushScreen();
  }
}
