#include "core/screen/text_screen.h"

#include <cstring>
#include <utility>

#include "core/screen/text_layout.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"

namespace {

// Sending this many unchanged cells costs about as much as moving the cursor past them.
constexpr size_t kShortRun = 10;

SCREEN_BUFFER active;
// What the console shows. It starts out as zeros, which no drawn cell equals.
SCREEN_BUFFER shadow = [] {
  SCREEN_BUFFER unknown;
  unknown.characters.fill(0);
  return unknown;
}();

struct RowRange {
  size_t first;
  size_t last;
};
std::optional<RowRange> dirty_rows;

bool CharacterChanged(size_t cell) { return active.characters[cell] != shadow.characters[cell]; }
bool AttributeChanged(size_t cell) { return active.attributes[cell] != shadow.attributes[cell]; }

size_t FindCell(size_t begin, size_t end, auto predicate) {
  while (begin < end && !predicate(begin)) ++begin;
  return begin;
}

// Sends the changed cells of some rows, with as few cursor and colour commands as it can.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) : console_(console) {}

  void FlushRow(size_t row) {
    size_t cell = ScreenGeometry.IndexOf(0, row);
    // Writing the very last cell would make the console scroll.
    const size_t end = std::min(cell + ScreenGeometry.columns, ScreenGeometry.cells() - 1);
    if (FindCell(cell, end, CharacterChanged) == end &&
        FindCell(cell, end, AttributeChanged) == end) {
      return;
    }

    console_->EnableCursor(console_, false);
    console_->SetCursorPosition(console_, 0, row);
    cursor_ = cell;
    while (cell < end) {
      const uint8_t attribute = active.attributes[cell];
      const size_t run_end =
          FindCell(cell, end, [=](size_t next) { return active.attributes[next] != attribute; });
      cell = FlushRun(cell, run_end, end);
    }
  }

 private:
  // Deals with the start of a run of one attribute, and returns where the next run begins.
  size_t FlushRun(size_t begin, size_t end, size_t row_end) {
    if (end - begin <= kShortRun || FindCell(begin, end, AttributeChanged) != end) {
      return Write(begin, end, row_end);
    }
    const size_t first_change = FindCell(begin, end, CharacterChanged);
    if (first_change == end || first_change - begin > kShortRun) return first_change;

    size_t changes_end = end;
    while (!CharacterChanged(changes_end - 1)) --changes_end;
    return Write(begin, end - changes_end >= kShortRun ? changes_end : end, row_end);
  }

  // Returns the cell after the last one covered: a wide character may reach past `end`.
  size_t Write(size_t begin, size_t end, size_t row_end) {
    std::array<char16_t, kMaxScreenColumns + 1> text{};
    size_t length = 0;
    size_t cell = begin;
    while (cell < end) {
      const char16_t character = active.characters[cell];
      const size_t width = IsWideChar(character) ? 2 : 1;
      const bool fits = cell + width <= row_end;
      text[length++] = fits ? character : u' ';
      cell += fits ? width : 1;
    }

    if (attribute_ != active.attributes[begin]) {
      attribute_ = active.attributes[begin];
      console_->SetAttribute(console_, attribute_);
    }
    if (cursor_ != begin) {
      console_->SetCursorPosition(console_, begin % ScreenGeometry.columns,
                                  begin / ScreenGeometry.columns);
    }
    console_->OutputString(console_, text.data());
    cursor_ = cell;
    return cell;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_;
  int attribute_ = -1;  // The last one set, if any.
  size_t cursor_ = 0;
};

std::optional<TextGeometry> QueryTextMode(size_t mode) {
  TextGeometry geometry;
  if (EFI_ERROR(gST->ConOut->QueryMode(gST->ConOut, mode, &geometry.columns, &geometry.rows)) ||
      geometry.cells() == 0) {
    return std::nullopt;
  }
  return geometry;
}

std::optional<size_t> FindTextMode(TextGeometry wanted) {
  for (int32_t mode = 0; mode < gST->ConOut->Mode->MaxMode; ++mode) {
    if (QueryTextMode(mode) == wanted) return mode;
  }
  return std::nullopt;
}

}  // namespace

void SCREEN_BUFFER::Move(size_t from, size_t to, size_t count) {
  std::memmove(attributes.data() + to, attributes.data() + from, count);
  std::memmove(characters.data() + to, characters.data() + from, count * sizeof(char16_t));
}

SCREEN_BUFFER& ActiveScreen() { return active; }

void ResetScreenBuffer() { active.Blank(0, kScreenCells); }

void ClearTextScreen() {
  ResetScreenBuffer();
  ClearConsole();
  MarkAllRowsDirty();
}

void ClearConsole(uint8_t attribute) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (console == nullptr) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, attribute);
  console->ClearScreen(console);
  shadow.Blank(0, kScreenCells);
}

void ResetConsole() {
  if (gST->ConOut == nullptr) return;
  gST->ConOut->Reset(gST->ConOut, false);
  shadow.Blank(0, kScreenCells);
}

void InvalidateScreenShadow() { shadow.characters.fill(0); }

void AssumeScreenShown() { shadow = active; }

std::unique_ptr<SCREEN_BUFFER> SaveScreenBuffer() {
  return std::make_unique<SCREEN_BUFFER>(active);
}

void RestoreScreenBuffer(std::unique_ptr<SCREEN_BUFFER> copy) {
  if (!copy) return;
  active = *copy;
  InvalidateScreenShadow();
  MarkAllRowsDirty();
  FlushScreen();
}

void MarkRowsDirty(size_t first, size_t last) {
  if (first > last) std::swap(first, last);
  const RowRange before = dirty_rows.value_or(RowRange{first, last});
  dirty_rows = RowRange{std::min(before.first, first), std::max(before.last, last)};
}

void MarkAllRowsDirty() { MarkRowsDirty(0, ScreenGeometry.rows - 1); }

void FlushScreen() {
  if (!dirty_rows || gST->ConOut == nullptr) return;
  const RowRange rows = *std::exchange(dirty_rows, std::nullopt);

  ConsoleWriter writer(gST->ConOut);
  for (size_t row = rows.first; row <= rows.last && row < ScreenGeometry.rows; ++row) {
    writer.FlushRow(row);
    const size_t start = ScreenGeometry.IndexOf(0, row);
    std::copy_n(&active.attributes[start], ScreenGeometry.columns, &shadow.attributes[start]);
    std::copy_n(&active.characters[start], ScreenGeometry.columns, &shadow.characters[start]);
  }
}

void ResizeScreenColumns(size_t columns, size_t used_rows) {
  if (columns >= ScreenGeometry.columns) return;
  used_rows = std::min(used_rows, ScreenGeometry.rows);
  for (size_t row = 1; row < used_rows; ++row) {
    active.Move(ScreenGeometry.IndexOf(0, row), row * columns, columns);
  }
  active.Blank(used_rows * columns, kScreenCells - used_rows * columns);
}

EFI_STATUS SelectTextModeForGeometry() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (console == nullptr) return EFI_NOT_READY;
  ResetConsole();

  const std::optional<size_t> mode = FindTextMode(ScreenGeometry);
  if (mode && !EFI_ERROR(console->SetMode(console, *mode))) return EFI_SUCCESS;
  ScreenGeometry = kFallbackGeometry;
  return console->SetMode(console, 0);
}

std::optional<TextGeometry> QueryConsoleGeometry() {
  if (gST->ConOut == nullptr) return std::nullopt;
  return QueryTextMode(gST->ConOut->Mode->Mode);
}

void AdoptConsoleGeometry() {
  const TextGeometry console = QueryConsoleGeometry().value_or(kFallbackGeometry);
  ScreenGeometry = {std::min(console.columns, kMaxScreenColumns),
                    std::min(console.rows, kMaxScreenRows)};
}
