// One function key of the text-mode setup.
#pragma once

#include "forms/text/object.h"
#include "platform/keys.h"

class TuiKeyBinding : public TuiObject {
 public:
  explicit TuiKeyBinding(const HOT_KEY_ENTRY& entry) : entry_(entry) {}

  bool OnAction(const TUI_ACTION& action) override {
    if (!action.IsKey() || !KeyMatches(action.key, entry_)) return false;
    entry_.handler();
    return true;
  }

 private:
  const HOT_KEY_ENTRY entry_;
};
