#include "forms/text/input_popup.h"

#include "core/hooks.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "platform/text.h"
#include "platform/uefi/console.h"

namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr char16_t kLastPrintableAscii = u'~';
constexpr size_t kTitleIndent = 2;

}  // namespace

TuiInputPopup::TuiInputPopup(std::u16string_view title, size_t max_length)
    : TuiPopupWindow(StripColorEscapes(title)), max_length_(max_length) {
  const size_t widest = std::max(Remaining(ScreenGeometry.columns, kScreenMargin), kSidePadding);
  area_.width = std::min(std::max(StringCells(title_), max_length) + kSidePadding, widest);
  // The caret needs a cell after the last character.
  const size_t edit_rows = max_length / (area_.width - kFrameSize) + 1;
  // The title starts on the frame's top line.
  area_.height = CountTitleLines() + edit_rows + 1;
}

size_t TuiInputPopup::CountTitleLines() const {
  return WrapText(title_, area_.width - kSidePadding).size();
}

void TuiInputPopup::DrawTitle(size_t row) const {
  DrawWrappedText({area_.column + kTitleIndent, row, area_.width - kSidePadding,
                   Remaining(area_.height, kFrameSize)},
                  title_, kKeepAttribute);
}

std::u16string TuiInputPopup::ShownText() const {
  return password_mode_ ? std::u16string(text_.size(), kMaskCharacter)
                        : std::u16string(text_.view());
}

void TuiInputPopup::Paint() {
  KeepScreen();
  TuiPopupWindow::Paint();

  const size_t width = area_.width - kFrameSize;
  const size_t last_row = area_.row + Remaining(area_.height, kFrameSize);
  const std::u16string shown = ShownText();
  std::u16string_view rest = shown;
  for (size_t row = std::min(area_.row + CountTitleLines(), last_row); row <= last_row; ++row) {
    const std::u16string_view line = CutToCells(rest, width);
    rest.remove_prefix(line.size());
    DrawStringAt(area_.column + 1, row, line, attribute());
    caret_ = {area_.column + 1 + StringCells(line), row};
    if (rest.empty() && StringCells(line) < width) break;
  }
}

void TuiInputPopup::PlaceCursor() const {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (console == nullptr) return;
  console->SetAttribute(console, attribute());
  console->SetCursorPosition(console, caret_.column, caret_.row);
  console->EnableCursor(console, true);
}

bool TuiInputPopup::OnAction(const TUI_ACTION& action) {
  if (!action.IsKey() && !action.IsPointer()) return false;
  KEY_ACTION meaning = action.Meaning();
  const bool is_click = meaning == KEY_ACTION::kPointerClick || meaning == KEY_ACTION::kSelect;
  if (action.IsPointer() && is_click && !IsHit(action)) meaning = KEY_ACTION::kEscape;

  switch (meaning) {
    case KEY_ACTION::kLeft:
    case KEY_ACTION::kRight:
    case KEY_ACTION::kUp:
    case KEY_ACTION::kDown:
    case KEY_ACTION::kTab:
      break;
    case KEY_ACTION::kSelect:
      End(Outcome::kAccepted);
      break;
    case KEY_ACTION::kEscape:
      if (editing_) text_.Assign(undo_copy_.view());
      End(Outcome::kCancelled);
      break;
    case KEY_ACTION::kBackspace:
      BeginEdit();
      text_.Truncate(Remaining(text_.size(), 1));
      break;
    default:
      if (action.IsKey() && !action.IsModifierKey()) Type(action);
  }
  return true;
}

void TuiInputPopup::Type(const TUI_ACTION& action) {
  const char16_t character = action.key.character;
  if (character < u' ' || (password_mode_ && character > kLastPrintableAscii) ||
      text_.size() >= max_length_) {
    return RunHook(HOOK_INPUT_REJECTED);
  }
  BeginEdit();
  text_.Append(character);
}

void TuiInputPopup::BeginEdit() {
  if (!std::exchange(editing_, true)) undo_copy_.Assign(text_.view());
}

void TuiInputPopup::End(Outcome outcome) {
  outcome_ = outcome;
  editing_ = false;
  undo_copy_.Clear();
}

std::optional<Secret> TuiInputPopup::Ask() {
  const ScopedCursorVisibility cursor;
  TuiActionSource source;
  outcome_ = Outcome::kOpen;
  while (outcome_ == Outcome::kOpen) RunUntilKey(source);
  RestoreScreen();
  FlushScreen();
  return outcome_ == Outcome::kAccepted ? std::optional(text_) : std::nullopt;
}

ScopedCursorVisibility::ScopedCursorVisibility()
    : visible_(gST->ConOut != nullptr && gST->ConOut->Mode->CursorVisible) {}

ScopedCursorVisibility::~ScopedCursorVisibility() {
  if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, visible_);
}
