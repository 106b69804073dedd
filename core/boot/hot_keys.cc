#include "core/boot/hot_keys.h"

#include <optional>

#include "core/boot/variable_names.h"
#include "core/hii_strings.h"
#include "platform/firmware.h"
#include "platform/keys.h"
#include "platform/uefi/console.h"
#include "platform/variable.h"

std::vector<BOOT_HOT_KEY> BootHotKeys;

namespace {

constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_KEY = 0x1;
constexpr unsigned kKeyCountShift = 30;

// A modifier bit of KeyData, and the shift state that either key of its pair gives.
constexpr struct {
  uint32_t key_data_bit;
  uint32_t shift_state;
} kModifiers[] = {
    {1u << 8, kEitherShift}, {1u << 9, kEitherControl},        {1u << 10, kEitherAlt},
    {1u << 11, kEitherLogo}, {1u << 12, EFI_MENU_KEY_PRESSED}, {1u << 13, EFI_SYS_REQ_PRESSED},
};

bool OptionHasCrc(uint16_t number, uint32_t expected) {
  const Buffer option =
      ReadVariableToBuffer(BootOptionVariableName(number).c_str(), kGlobalVariableGuid);
  uint32_t crc = 0;
  if (!option.empty()) gBS->CalculateCrc32(option.data(), option.size(), &crc);
  return crc != 0 && crc == expected;
}

std::optional<BOOT_HOT_KEY> ParseKeyOption(ByteSpan bytes) {
  ByteReader in(bytes);
  const uint32_t key_data = in.U32();
  const uint32_t option_crc = in.U32();
  BOOT_HOT_KEY key = {.shift_state = EFI_SHIFT_STATE_VALID, .boot_option = in.U16()};
  // Several keys merge into one stroke, such as a scan code from one and a character from another.
  for (uint32_t count = key_data >> kKeyCountShift; count > 0; --count) {
    key.scan_code |= in.U16();
    key.character |= in.U16();
  }
  for (const auto& modifier : kModifiers) {
    if (key_data & modifier.key_data_bit) key.shift_state |= modifier.shift_state;
  }
  if (!in.ok() || !OptionHasCrc(key.boot_option, option_crc)) return std::nullopt;
  return key;
}

void AnnounceHotKeySupport() {
  constexpr char16_t kName[] = u"BootOptionSupport";
  uint32_t attributes = 0;
  const Buffer stored = ReadVariableToBuffer(kName, kGlobalVariableGuid, &attributes);
  const uint32_t support = ByteReader(stored.bytes()).U32() | EFI_BOOT_OPTION_SUPPORT_KEY;
  WriteVariable(kName, kGlobalVariableGuid, stored ? attributes : kVolatileRuntime,
                AsBytes(support));
}

}  // namespace

void RegisterBootHotKeys() {
  ClearBootHotKeys();
  AnnounceHotKeySupport();
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return;
  for (const std::u16string& name : ListGlobalVariables().names) {
    if (NumberInVariableName(*collation, name, u"Key")) AddBootHotKey(name);
  }
}

void AddBootHotKey(const std::u16string& variable_name) {
  const Buffer value = ReadVariableToBuffer(variable_name.c_str(), kGlobalVariableGuid);
  if (const std::optional<BOOT_HOT_KEY> key = ParseKeyOption(value.bytes())) {
    const ScopedTpl keep_timer_out(TPL_NOTIFY);
    BootHotKeys.push_back(*key);
  }
}

void ClearBootHotKeys() {
  const ScopedTpl keep_timer_out(TPL_NOTIFY);
  BootHotKeys.clear();
}
