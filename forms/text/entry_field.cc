#include "forms/text/entry_field.h"

#include "core/screen/text_drawing.h"

void TuiEntryField::Draw() {
  const uint8_t focused_foreground =
      editing_ ? colors_.edit_foreground : colors_.focused_foreground;
  const uint8_t attribute =
      focused_ ? Attribute(focused_foreground, colors_.edit_background) : ValueAttribute(false);
  const TextRect value = ValueArea();
  DrawPromptColumn();
  BlankCells({value.column, value.row, std::min(max_length_, value.width), 1}, attribute);
  DrawStringAt(value.column, value.row, CutToCells(text_, value.width), attribute);
}

bool TuiEntryField::HandleEntryKey(const TUI_ACTION& action) {
  if (action.Meaning() == KEY_ACTION::kBackspace) {
    if (text_.empty()) return false;
    BeginEdit();
    text_.pop_back();
    return true;
  }
  if (!editing_) {
    BeginEdit();
    text_.clear();
  }
  if (text_.size() >= max_length_) return false;
  text_ += action.key.character;
  return true;
}

void TuiEntryField::BeginEdit() {
  if (!std::exchange(editing_, true)) undo_copy_ = text_;
}

void TuiEntryField::UndoEdit() {
  if (std::exchange(editing_, false)) text_ = undo_copy_;
}
