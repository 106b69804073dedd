// A TEXT statement: a prompt and a second text, neither of which can be changed.
#pragma once

#include "forms/text/control.h"

class TuiInfoLine : public TuiControl {
 public:
  bool SetFocused(bool focused) override { return !focused; }
  size_t MeasureHeight() override;
  bool OnAction(const TUI_ACTION& action) override;

 private:
  void Draw() override;
  std::u16string SecondText() const;
};
