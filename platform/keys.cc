#include "platform/keys.h"

#include "platform/firmware.h"
#include "platform/uefi/console.h"

namespace {

struct KEY_ACTION_ENTRY {
  KEY_ACTION action;
  char16_t character = 0;
  uint16_t scan_code = SCAN_NULL;
  uint32_t shift_state = kNoModifier;
};

constexpr KEY_ACTION_ENTRY kKeyMap[] = {
    {.action = KEY_ACTION::kSelect, .character = u'\r'},
    {.action = KEY_ACTION::kTab, .character = u'\t'},
    {.action = KEY_ACTION::kShiftTab, .character = u'\t', .shift_state = kEitherShift},
    {.action = KEY_ACTION::kBackspace, .character = u'\b'},
    {.action = KEY_ACTION::kMinus, .character = u'-'},
    {.action = KEY_ACTION::kSpace, .character = u' '},
    {.action = KEY_ACTION::kPlus, .character = u'+'},
    {.action = KEY_ACTION::kLeft, .scan_code = SCAN_LEFT},
    {.action = KEY_ACTION::kRight, .scan_code = SCAN_RIGHT},
    {.action = KEY_ACTION::kUp, .scan_code = SCAN_UP},
    {.action = KEY_ACTION::kDown, .scan_code = SCAN_DOWN},
    {.action = KEY_ACTION::kEscape, .scan_code = SCAN_ESC},
    {.action = KEY_ACTION::kPageUp, .scan_code = SCAN_PAGE_UP},
    {.action = KEY_ACTION::kPageDown, .scan_code = SCAN_PAGE_DOWN},
    {.action = KEY_ACTION::kHelpUp, .character = u'k'},
    {.action = KEY_ACTION::kHelpDown, .character = u'm'},
    {.action = KEY_ACTION::kHome, .scan_code = SCAN_HOME},
    {.action = KEY_ACTION::kEnd, .scan_code = SCAN_END},
};

}  // namespace

bool ShiftStateMatches(uint32_t actual, uint32_t wanted) {
  actual &= ~EFI_SHIFT_STATE_VALID;
  wanted &= ~EFI_SHIFT_STATE_VALID;
  for (const uint32_t pair : {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo}) {
    if ((wanted & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return actual == wanted;
}

KEY_ACTION MapKeyToAction(KEY_RECORD key) {
  for (const KEY_ACTION_ENTRY& entry : kKeyMap) {
    if (KeyMatches(key, entry)) return entry.action;
  }
  const auto within = [&](char16_t first, char16_t last) {
    return key.character >= first && key.character <= last;
  };
  if (within(u'a', u'z') || within(u'A', u'Z')) return KEY_ACTION::kLetter;
  return within(u'0', u'9') ? KEY_ACTION::kDigit : KEY_ACTION::kNone;
}

KEY_ACTION MapMouseEventToAction(const TextPointerEvent& event) {
  switch (event.type) {
    case TextPointerEvent::Type::kRightClick:
      return KEY_ACTION::kEscape;
    case TextPointerEvent::Type::kLeftClick:
      return KEY_ACTION::kPointerClick;
    case TextPointerEvent::Type::kDoubleClick:
      return KEY_ACTION::kSelect;
    case TextPointerEvent::Type::kLeftDown:
      return KEY_ACTION::kPointerDown;
    case TextPointerEvent::Type::kLeftUp:
      return KEY_ACTION::kPointerUp;
    default:
      return KEY_ACTION::kNone;
  }
}

KEY_CODE_PROTOCOL* FindKeyboard() {
  return HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle);
}

std::optional<KEY_RECORD> PollKey() {
  KEY_CODE_PROTOCOL* keyboard = FindKeyboard();
  KEY_RECORD key;
  if (keyboard == nullptr || EFI_ERROR(keyboard->ReadKey(keyboard, &key))) return std::nullopt;
  return key;
}

KEY_RECORD WaitForKeyRecord() {
  constexpr size_t kPollMicroseconds = 2000;
  while (true) {
    if (const std::optional<KEY_RECORD> key = PollKey()) return *key;
    gBS->Stall(kPollMicroseconds);
  }
}

void ResetTextInput() {
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, false);
}
