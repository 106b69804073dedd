// Key#### variables: key strokes that boot an option from the power-on screen.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/base.h"

struct BOOT_HOT_KEY {
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;  // The wanted state, for ShiftStateMatches.
  uint16_t boot_option = 0;
};

// Read by the hot-key timer, which is held off while the list changes.
extern std::vector<BOOT_HOT_KEY> BootHotKeys;

// Rebuilds the list from all Key#### variables and announces the support in "BootOptionSupport".
void RegisterBootHotKeys();

// Appends the named variable's key, unless its option has changed since the key was bound.
void AddBootHotKey(const std::u16string& variable_name);

void ClearBootHotKeys();
