// One line of text that can take the focus and be selected.
#pragma once

#include "forms/text/control.h"

class TuiPromptLine : public TuiControl {
 public:
  bool OnAction(const TUI_ACTION& action) override {
    if (!action.IsKey() || action.Meaning() != KEY_ACTION::kSelect) return false;
    Notify({});
    return true;
  }
};
