#include "core/keys.h"

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "platform/uefi/console.h"
#include "tests/host/engine/fake_setup.h"

namespace {

TEST(Keys, MapToActionsByCharacterScanCodeAndModifiers) {
  using enum KEY_ACTION;
  const std::pair<KEY_RECORD, KEY_ACTION> cases[] = {
      {{0, u'\t', EFI_SHIFT_STATE_VALID}, kTab},
      {{0, u'\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED}, kShiftTab},
      {{0, u'\t', EFI_RIGHT_SHIFT_PRESSED}, kShiftTab},
      {{0, u'\t', EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED}, kNone},
      {{0, u'\t', EFI_LEFT_CONTROL_PRESSED}, kNone},
      {{SCAN_ESC}, kEscape},
      {{0, u'k'}, kHelpUp},
      {{0, u'K'}, kLetter},
      {{0, u'7'}, kDigit},
      {{0, u'?'}, kNone},
  };
  for (const auto& [key, action] : cases) {
    EXPECT_EQ(RunKeyActionHook(key), action) << +key.character << " " << key.shift_state;
  }
}

TEST(Keys, ASetupHotKeyNeedsItsKeyWithoutModifiers) {
  DispatchGuiHotKey({SCAN_F5, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED});
  DispatchGuiHotKey({SCAN_F4, 0, EFI_SHIFT_STATE_VALID});
  DispatchGuiHotKey({SCAN_F10, 0, EFI_SHIFT_STATE_VALID});
  EXPECT_EQ(fake_setup.calls, std::vector<std::string>{"ConfirmSaveAndExitKey"});
}

TEST(Hooks, TheFallbackRunsOnlyForAHookThatTheTableLacks) {
  static int calls = 0;
  RunHook(HOOK_SPARE_27, [] { ++calls; });
  EXPECT_EQ(calls, 0);
  RunHook(PlainHook{0xFFFF0099}, [] { ++calls; });
  EXPECT_EQ(calls, 1);

  const auto seven = [](void*) { return uint64_t{7}; };
  EXPECT_EQ(RunHookWithObject(HOOK_SPARE_10, seven, nullptr), 0u);
  EXPECT_EQ(RunHookWithObject(ObjectHook{0xFFFF0099}, seven, nullptr), 7u);
}

}  // namespace
