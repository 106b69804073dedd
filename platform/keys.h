// Reading keys, and turning them into the actions that every key handler understands. The board's
// key hooks answer with these actions too.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"

enum class KEY_ACTION : uint32_t {
  kNone = 0,
  kLeft = 1,
  kRight = 2,
  kUp = 3,
  kDown = 4,
  kPageUp = 5,
  kPageDown = 6,
  kTab = 7,
  kShiftTab = 8,
  kSelect = 9,
  kPlus = 10,
  kMinus = 11,
  kBackspace = 12,
  kEscape = 13,
  kLetter = 14,
  kDigit = 15,
  kHelpUp = 16,    // The letter k.
  kHelpDown = 17,  // The letter m.
  kHome = 18,
  kEnd = 19,
  kPointerClick = 20,
  kPointerDown = 21,
  kPointerUp = 22,
  kSpace = 24,
};

// A pointer event on the text screen.
struct TextPointerEvent {
  enum class Type : uint32_t {
    kNone = 0,
    kRightClick = 1,
    kLeftClick = 2,
    kDoubleClick = 4,
    kLeftDown = 6,
    kLeftUp = 9,
  };

  uint32_t row = 0;
  uint32_t column = 0;
  Type type = Type::kNone;
};

// A function key and what it does; the setup keeps a table of them.
struct HOT_KEY_ENTRY {
  uint16_t scan_code;
  char16_t character;
  uint32_t shift_state;
  void (*handler)();
  uint64_t flag;  // Copied into the text-mode key binding.
};

inline constexpr uint32_t kNoModifier = 0;
inline constexpr uint32_t kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
inline constexpr uint32_t kEitherControl = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;
inline constexpr uint32_t kEitherAlt = EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED;
inline constexpr uint32_t kEitherLogo = EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED;

// A wanted state with both the left and the right bit of a modifier accepts either key.
bool ShiftStateMatches(uint32_t actual, uint32_t wanted);

// Compares a key with any table row that has a scan code, a character and a wanted shift state.
bool KeyMatches(const KEY_RECORD& key, const auto& row) {
  return key.scan_code == row.scan_code && key.character == row.character &&
         ShiftStateMatches(key.shift_state, row.shift_state);
}

// The default maps. Key handlers use RunKeyActionHook and RunMouseActionHook instead.
KEY_ACTION MapKeyToAction(KEY_RECORD key);
KEY_ACTION MapMouseEventToAction(const TextPointerEvent& event);

// The keyboard on the console-in handle; null while there is none.
KEY_CODE_PROTOCOL* FindKeyboard();
// The next record that is waiting, if any. Never blocks, so it may run at TPL_CALLBACK.
std::optional<KEY_RECORD> PollKey();
// Polls until a record comes, however long it takes for a keyboard to appear.
KEY_RECORD WaitForKeyRecord();
// Drops the keys typed so far.
void ResetTextInput();
