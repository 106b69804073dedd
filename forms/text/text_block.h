// A text of several lines: a subtitle, the help, the body of a message box. The text is the prompt.
#pragma once

#include "core/screen/text_drawing.h"
#include "forms/text/control.h"

class TuiTextBlock : public TuiControl {
 public:
  TuiTextBlock();

  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  // The k and m keys then scroll a text that does not fit. The column to the right of the block
  // shows the scroll bar.
  void EnableScrolling() { scrolls_ = true; }
  // Another text starts from its first line.
  void SetText(std::u16string text);

  bool SetFocused(bool focused) override { return !focused; }
  bool OnAction(const TUI_ACTION& action) override;

 private:
  void Draw() override;

  TextAlignment alignment_ = TextAlignment::kLeft;
  bool scrolls_ = false;
  size_t first_line_ = 0;
};
