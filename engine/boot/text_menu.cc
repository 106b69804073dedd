// The boot menu on the text screen, for boards that put it on HOOK_BOOT_MENU.

#include <algorithm>

#include "core/boot/menu.h"
#include "core/hooks.h"
#include "core/screen/graphics_screen.h"
#include "core/screen/text_drawing.h"
#include "engine/boot/boot_menu.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

namespace {

constexpr TextRect kTitleFrame = {.column = 17, .row = 7, .width = 35, .height = 3};
constexpr TextPoint kTitle = {.column = 30, .row = 8};
constexpr TextPoint kFirstEntry = {.column = 20, .row = 10};
constexpr size_t kListFrameRow = kFirstEntry.row - 1;
constexpr size_t kRightEdge = kTitleFrame.column + kTitleFrame.width - 1;
constexpr size_t kArrowColumn = kRightEdge - 1;
constexpr size_t kMaxVisibleRows = 8;
constexpr size_t kMaxNameLength = 28;

// Kept from one showing of the menu to the next.
struct {
  size_t current = 0;
  size_t top = 0;
} position;

std::u16string Shortened(std::u16string_view name) {
  constexpr std::u16string_view kEllipsis = u"...";
  if (name.size() <= kMaxNameLength) return std::u16string(name);
  return std::u16string(name.substr(0, kMaxNameLength - kEllipsis.size())).append(kEllipsis);
}

void PutChar(char16_t character, size_t column, size_t row) {
  PutCharAt(character, ScreenGeometry.IndexOf(column, row));
}

EFI_INPUT_KEY WaitForFreshKey(EFI_SIMPLE_TEXT_INPUT_PROTOCOL& in) {
  EFI_INPUT_KEY key = {};
  while (!EFI_ERROR(in.ReadKeyStroke(&in, &key))) {
  }
  do {
    size_t index = 0;
    gBS->WaitForEvent(1, &in.WaitForKey, &index);
  } while (EFI_ERROR(in.ReadKeyStroke(&in, &key)));
  return key;
}

class TextBootMenu {
 public:
  TextBootMenu() : entries_(ListOfferedBootMenuEntries()) {
    if (position.current >= entries_.size() || position.top + rows() > entries_.size()) {
      position = {};
    }
  }

  // The entry chosen; nothing after Escape.
  std::optional<uint16_t> Run(EFI_SIMPLE_TEXT_INPUT_PROTOCOL& in) {
    while (true) {
      Paint();
      const EFI_INPUT_KEY key = WaitForFreshKey(in);
      if (key.ScanCode == SCAN_ESC) return std::nullopt;
      if (key.UnicodeChar == u'\r' && !entries_.empty()) return entries_[position.current];
      if (key.ScanCode == SCAN_UP && position.current > 0) MoveTo(position.current - 1);
      if (key.ScanCode == SCAN_DOWN && position.current + 1 < entries_.size()) {
        MoveTo(position.current + 1);
      }
    }
  }

 private:
  size_t rows() const { return std::min(entries_.size(), kMaxVisibleRows); }

  void MoveTo(size_t index) {
    position.current = index;
    position.top = std::min(position.top, index);
    if (index >= position.top + rows()) position.top = index + 1 - rows();
  }

  void Paint() const {
    const TextRect list = {kTitleFrame.column, kListFrameRow, kTitleFrame.width, rows() + 2};
    FillRect(list, kDefaultAttribute);
    DrawStringAt(kTitle.column, kTitle.row, u"BBS MENU", kBrightAttribute);
    DrawBoxFrame(kTitleFrame);
    DrawBoxFrame(list);
    PutChar(u'├', kTitleFrame.column, kListFrameRow);
    PutChar(u'┤', kRightEdge, kListFrameRow);

    for (size_t row = 0; row < rows(); ++row) {
      const size_t index = position.top + row;
      DrawStringAt(kFirstEntry.column, kFirstEntry.row + row,
                   Shortened(GetBootMenuEntryName(entries_[index])),
                   index == position.current ? kBrightAttribute : kDefaultAttribute);
    }
    if (position.top > 0) PutChar(u'▲', kArrowColumn, kFirstEntry.row);
    if (position.top + rows() < entries_.size()) {
      PutChar(u'▼', kArrowColumn, kFirstEntry.row + rows() - 1);
    }
    MarkAllRowsDirty();
    FlushScreen();
  }

  std::vector<uint16_t> entries_;  // Those that are offered.
};

}  // namespace

void ShowTextBootMenu() {
  if (!gST->ConOut || !gST->ConIn) return;
  SelectTextModeForGeometry();
  ClearGraphicsScreen();
  ClearTextScreen();

  const std::optional<uint16_t> choice = TextBootMenu().Run(*gST->ConIn);
  SelectedBootMenuIndex = choice.value_or(0);
  if (!choice) RunHook(HOOK_BEFORE_BOOT);
}
