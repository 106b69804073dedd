// A RESET_BUTTON: it applies one default store to its page.
#pragma once

#include "forms/page_values.h"
#include "forms/text/control.h"

class TuiDefaultsButton : public TuiControl {
 public:
  bool OnAction(const TUI_ACTION& action) override {
    if (MeaningHere(action) != KEY_ACTION::kSelect ||
        !control_.opcode.Is(EFI_IFR_RESET_BUTTON_OP)) {
      return false;
    }
    ApplyDefaultStoreToPage(control_, control_.opcode.As<EFI_IFR_RESET_BUTTON>().DefaultId);
    return true;
  }
};
