// The board's keyboard service, on the console-in handle: keys together with their modifiers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

struct KEY_RECORD {
  // Toggle bit of a record that may report a change of the modifiers and no key.
  static constexpr uint8_t kStateExposed = 0x40;

  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;
  uint8_t toggle_state = 0;
  uint8_t keyboard_data[11] = {};

  constexpr bool IsEmpty() const { return scan_code == 0 && character == 0; }
  constexpr bool IsStateOnly() const { return (toggle_state & kStateExposed) != 0 && IsEmpty(); }
};
static_assert(sizeof(KEY_RECORD) == 20 && offsetof(KEY_RECORD, toggle_state) == 8);

struct KEY_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0ADFB62D-FF74-484C-8944-F85C4BEA87A8");

  EFI_STATUS (*Reset)(KEY_CODE_PROTOCOL* self, bool extended_verification);
  // EFI_NOT_READY when no key is waiting. A character that Shift produced comes without shift bits.
  EFI_STATUS (*ReadKey)(KEY_CODE_PROTOCOL* self, KEY_RECORD* key);
  EFI_EVENT WaitForKey;
};
static_assert(offsetof(KEY_CODE_PROTOCOL, ReadKey) == 8);
