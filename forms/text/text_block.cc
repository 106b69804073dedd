#include "forms/text/text_block.h"

#include "core/screen/text_layout.h"
#include "platform/uefi/console.h"

TuiTextBlock::TuiTextBlock() {
  foreground_ = EFI_BLACK;
  background_ = colors_.page_background;
}

void TuiTextBlock::SetText(std::u16string text) {
  if (text != Prompt()) first_line_ = 0;
  SetPrompt(std::move(text));
}

bool TuiTextBlock::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return CountRefreshTick();
  const KEY_ACTION meaning = action.Meaning();
  if (scrolls_ && (meaning == KEY_ACTION::kHelpUp || meaning == KEY_ACTION::kHelpDown)) {
    first_line_ = meaning == KEY_ACTION::kHelpUp ? Remaining(first_line_, 1) : first_line_ + 1;
    Paint();
    FlushScreen();
  }
  return false;
}

void TuiTextBlock::Draw() {
  const uint8_t attribute = Attribute(foreground_, background_);
  const std::vector<std::u16string> lines = WrapText(Prompt(), area_.width);
  first_line_ = std::min(first_line_, Remaining(lines.size(), area_.height));

  BlankCells(area_, attribute);
  for (size_t i = 0; i < std::min(lines.size(), area_.height); ++i) {
    DrawAlignedString(area_.column, area_.column + area_.width, area_.row + i, alignment_,
                      lines[first_line_ + i], attribute);
  }
  if (!scrolls_) return;
  const TextRect bar = {area_.column + area_.width, area_.row, 1, area_.height};
  BlankCells(bar, attribute);
  DrawScrollBar(bar, first_line_, area_.height, lines.size(), attribute);
}
