// The record that names one engine variable. The setup data stores it in this form, and board
// drivers see it through SETUP_DATA_ACCESS_PROTOCOL.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/variables/numbers.h"
#include "platform/uefi/base.h"

enum VARIABLE_FLAGS : uint32_t {
  VAR_NO_WRITE = 0x2,       // Never written back.
  VAR_CACHE_ONLY = 0x4,     // Has no store to be read from.
  VAR_EFI = 0x1000,         // A plain UEFI variable, whatever its number.
  VAR_NAME_VALUE = 0x2000,  // One question of a name/value storage.
  VAR_PRIVATE = 0x4000,  // The value of one question without storage; also NO_WRITE and CACHE_ONLY.
};

struct FORM_VARIABLE {
  static constexpr size_t kNameCapacity = 40;  // With the terminator.

  EFI_GUID guid = {};
  char16_t name[kNameCapacity] = {};
  uint32_t attributes = 0;
  uint32_t varstore_id = 0;
  uint32_t flags = 0;  // VARIABLE_FLAGS.
  uint16_t name_string_id = 0;
  uint16_t reserved = 0;
  void* hii_handle = nullptr;  // The package list that owns the storage; null while unbound.
  uint16_t size = 0;

  std::u16string_view Name() const { return {name, std::find(name, name + kNameCapacity, u'\0')}; }

  // Refuses a name that does not fit: a cut name would be some other variable's.
  bool SetName(std::u16string_view text) {
    if (text.size() >= kNameCapacity) return false;
    std::fill(std::copy(text.begin(), text.end(), name), name + kNameCapacity, u'\0');
    return true;
  }
};
static_assert(sizeof(FORM_VARIABLE) == 128);
static_assert(offsetof(FORM_VARIABLE, attributes) == 96);
static_assert(offsetof(FORM_VARIABLE, flags) == 104);
static_assert(offsetof(FORM_VARIABLE, hii_handle) == 112);
static_assert(offsetof(FORM_VARIABLE, size) == 120);

// Whether the engine uses GetVariable and SetVariable rather than configuration routing.
bool IsDirectNvramVariable(VariableNumber number, const FORM_VARIABLE& variable);

// The boot, driver and legacy orders, whose cached form differs from the stored one.
bool IsOrderVariable(VariableNumber number);
