// A STRING question. Its text is edited in an input popup.
#pragma once

#include "forms/text/control.h"
#include "platform/secret.h"

class TuiStringField : public TuiControl {
 public:
  size_t MeasureHeight() override;
  bool OnAction(const TUI_ACTION& action) override;

 private:
  void Draw() override;
  std::optional<Secret> AskStringText() const;
};
