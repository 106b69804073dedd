// What the text-mode setup is given by whoever makes it, from the layers above: the setup's
// function keys, and what a special control does when it is activated, which is the engine's.
#pragma once

#include <span>

#include "platform/keys.h"

struct FORM_CONTROL;

struct TextSetupCalls {
  std::span<const HOT_KEY_ENTRY> hot_keys;
  // The whole activation on the text screen. Returns true when it booted, ran an exit action, or
  // saved and left instead of booting.
  bool (*activate_special_control)(FORM_CONTROL& control);
};

// Those of the application that was made last; before one is made, no keys and no activation.
const TextSetupCalls& TextSetupCallsInUse();
