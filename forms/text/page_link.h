// A REF question: it opens another page.
#pragma once

#include "forms/text/control.h"

class TuiPageLink : public TuiControl {
 public:
  bool OnAction(const TUI_ACTION& action) override;

 private:
  void Draw() override;
  void Follow();
};
