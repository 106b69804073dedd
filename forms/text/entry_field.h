// The base of a control whose value is typed in place.
#pragma once

#include "forms/text/control.h"

class TuiEntryField : public TuiControl {
 public:
  size_t MeasureHeight() override { return CountPromptLines(); }

 protected:
  void Draw() override;
  // Takes backspace and characters. The first character of an edit replaces the text.
  bool HandleEntryKey(const TUI_ACTION& action);
  // Ends the edit with the text that it began with.
  void UndoEdit();

  std::u16string text_;
  size_t max_length_ = 0;

 private:
  void BeginEdit();

  std::u16string undo_copy_;
};
