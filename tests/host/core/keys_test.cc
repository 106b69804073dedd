#include "platform/keys.h"

#include <gtest/gtest.h>

#include <array>

#include "core/hooks.h"
#include "platform/uefi/console.h"

namespace {

// A table as the engine's lists them: a hook with an empty chain, and one with a function.
void (*const kNothing[1])() = {};
uint64_t (*const kZero[])(void*) = {ReturnZero};
const std::array kTable = {HookRow{HOOK_SPARE_27.id, kNothing, 0},
                           HookRow{HOOK_SPARE_10.id, kZero, 1}};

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

TEST(Hooks, TheFallbackRunsOnlyForAHookThatTheTableLacks) {
  InstallHookTable(kTable);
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
