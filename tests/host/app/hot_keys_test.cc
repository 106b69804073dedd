/*
 * Holds three key presses against the setup hot keys and collects the matching handlers: shifted
 * F5 and plain F4 find none, plain F10 finds just ConfirmSaveAndExitKey.
 */
#include "app/session/hot_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Keys, ASetupHotKeyNeedsItsKeyWithoutModifiers) {
  std::vector<void (*)()> handlers;
  for (const KEY_RECORD key :
       {KEY_RECORD{SCAN_F5, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED},
        KEY_RECORD{SCAN_F4, 0, EFI_SHIFT_STATE_VALID},
        KEY_RECORD{SCAN_F10, 0, EFI_SHIFT_STATE_VALID}}) {
    for (const HOT_KEY_ENTRY& entry : SetupHotKeys()) {
      if (KeyMatches(key, entry)) handlers.push_back(entry.handler);
    }
  }
  EXPECT_EQ(handlers, std::vector<void (*)()>{ConfirmSaveAndExitKey});
}

}  // namespace
