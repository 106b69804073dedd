// An ACTION question: it sends its configuration string and calls its driver.
#pragma once

#include "forms/text/control.h"

class TuiActionItem : public TuiControl {
 public:
  bool OnAction(const TUI_ACTION& action) override;

 private:
  bool OnTick();
};
